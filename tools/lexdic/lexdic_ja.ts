<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>lexdic</name>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 には値を付けられません</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>知らないオプションです: %1</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 が二度指定されています</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 には値が必要です</translation>
    </message>
    <message>
        <source>out of memory: the input is too large for the memory available</source>
        <translation>メモリが足りません: 入力が大きすぎます</translation>
    </message>
    <message>
        <source>no command given (lexdic --help lists the commands)</source>
        <translation>コマンドがありません (lexdic --help でコマンドの一覧を表示します)</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (lexdic --help lists the commands)</source>
        <translation>知らないコマンドです: &quot;%1&quot; (lexdic --help でコマンドの一覧を表示します)</translation>
    </message>
    <message>
        <source>build: %1</source>
        <translation>build: %1</translation>
    </message>
    <message>
        <source>build: give exactly one table (lexdic build TABLE -o NAME.dic --title TITLE)</source>
        <translation>build: 表をひとつだけ指定してください (lexdic build 表 -o 名前.dic --title タイトル)</translation>
    </message>
    <message>
        <source>build: -o NAME.dic is missing</source>
        <translation>build: -o 名前.dic がありません</translation>
    </message>
    <message>
        <source>build: --title TITLE is missing</source>
        <translation>build: --title タイトル がありません</translation>
    </message>
    <message>
        <source>%1: no such table</source>
        <translation>%1: その表はありません</translation>
    </message>
    <message>
        <source>%1: cannot open the table: %2</source>
        <translation>%1: 表を開けません: %2</translation>
    </message>
    <message>
        <source>lexdic: %1: note: the table is not UTF-8; read as Japanese Shift_JIS (code page 932)
</source>
        <translation>lexdic: %1: 注意: 表が UTF-8 ではないので、シフトJIS (コードページ 932) として読みました
</translation>
    </message>
    <message>
        <source>lexdic: %1: note: the column &quot;%2&quot; is not a dictionary column; not read
</source>
        <translation>lexdic: %1: 注意: 列 &quot;%2&quot; は辞書の列ではないので読みません
</translation>
    </message>
    <message>
        <source>%1: the title is %2 characters long; the header holds at most %3</source>
        <translation>%1: タイトルが %2 文字あります。タイトルは %3 文字までです</translation>
    </message>
    <message>
        <source>%1: the title holds a NUL character</source>
        <translation>%1: タイトルに NUL 文字が含まれています</translation>
    </message>
    <message>
        <source>%1: cannot load the decoding library %2 (%3)</source>
        <translation>%1: 復号ライブラリ %2 を読み込めません (%3)</translation>
    </message>
    <message>
        <source>%1: cannot write the dictionary: %2</source>
        <translation>%1: 辞書を書き込めません: %2</translation>
    </message>
    <message>
        <source>lexdic: %1:%2: warning: word number %3 is outside 0 to %4; answers to this word cannot be recorded in test records
</source>
        <translation>lexdic: %1:%2: 警告: 単語番号 %3 が 0 から %4 の範囲外です。この単語の解答は成績ファイルに記録できません
</translation>
    </message>
    <message>
        <source>lexdic: %1: %2 rows skipped, %3 taken
</source>
        <translation>lexdic: %1: %2 行を飛ばし、%3 語を取り込みました
</translation>
    </message>
    <message>
        <source>build: the dictionary made from %1 does not load back as written (result %2%3); nothing was written</source>
        <translation>build: %1 から作った辞書が書いたとおりに読み戻せません (結果 %2%3)。何も書き込んでいません</translation>
    </message>
    <message>
        <source>%1: %2 words, %3
</source>
        <translation>%1: %2 語, %3
</translation>
    </message>
    <message>
        <source>%1: no such dictionary</source>
        <translation>%1: その辞書はありません</translation>
    </message>
    <message>
        <source>%1: the loader refused the dictionary (result %2)</source>
        <translation>%1: 辞書を読み込めませんでした (結果 %2)</translation>
    </message>
    <message>
        <source>dump: %1</source>
        <translation>dump: %1</translation>
    </message>
    <message>
        <source>dump: give exactly one dictionary (lexdic dump NAME.dic)</source>
        <translation>dump: 辞書をひとつだけ指定してください (lexdic dump 名前.dic)</translation>
    </message>
    <message>
        <source>dump: --order takes a number from 1 to 6</source>
        <translation>dump: --order には 1 から 6 の数を指定してください</translation>
    </message>
    <message>
        <source>dump: --frequency takes a number from 0 to 2</source>
        <translation>dump: --frequency には 0 から 2 の数を指定してください</translation>
    </message>
    <message>
        <source>dump: --seed takes a number from 0 to 4294967295</source>
        <translation>dump: --seed には 0 から 4294967295 の数を指定してください</translation>
    </message>
    <message>
        <source>check: %1</source>
        <translation>check: %1</translation>
    </message>
    <message>
        <source>check: give exactly one dictionary (lexdic check NAME.dic)</source>
        <translation>check: 辞書をひとつだけ指定してください (lexdic check 名前.dic)</translation>
    </message>
    <message>
        <source>lexdic: %1: no such file
</source>
        <translation>lexdic: %1: そのファイルはありません
</translation>
    </message>
    <message>
        <source>import: %1</source>
        <translation>import: %1</translation>
    </message>
    <message>
        <source>import: give exactly one word list (lexdic import FILE -o NAME.dic)</source>
        <translation>import: 単語リストをひとつだけ指定してください (lexdic import ファイル -o 名前.dic)</translation>
    </message>
    <message>
        <source>import: -o NAME.dic is missing</source>
        <translation>import: -o 名前.dic がありません</translation>
    </message>
    <message>
        <source>import: --format takes kvtml, anki or table</source>
        <translation>import: --format には kvtml、anki、table のどれかを指定してください</translation>
    </message>
    <message>
        <source>import: %1 takes a field number from 1 or a field&apos;s name</source>
        <translation>import: %1 には 1 からのフィールド番号かフィールド名を指定してください</translation>
    </message>
    <message>
        <source>%1: no such word list</source>
        <translation>%1: その単語リストはありません</translation>
    </message>
    <message>
        <source>import: --word-field and --meaning-field are for Anki text files</source>
        <translation>import: --word-field と --meaning-field は Anki のテキストファイル用です</translation>
    </message>
    <message>
        <source>lexdic: %1: warning: the file is not the UTF-8 it says it is; read as ISO-8859-1
</source>
        <translation>lexdic: %1: 警告: ファイルは UTF-8 と宣言していますが UTF-8 ではないので、ISO-8859-1 として読みました
</translation>
    </message>
    <message>
        <source>import: --word-lang and --meaning-lang are for KVTML files</source>
        <translation>import: --word-lang と --meaning-lang は KVTML ファイル用です</translation>
    </message>
    <message>
        <source>lexdic: %1: %2 entries skipped, %3 taken
</source>
        <translation>lexdic: %1: %2 項目を飛ばし、%3 語を取り込みました
</translation>
    </message>
    <message>
        <source>lexdic: %1: %2 notes skipped, %3 taken
</source>
        <translation>lexdic: %1: %2 ノートを飛ばし、%3 語を取り込みました
</translation>
    </message>
    <message>
        <source>export: %1</source>
        <translation>export: %1</translation>
    </message>
    <message>
        <source>export: give exactly one dictionary (lexdic export NAME.dic -o FILE.csv)</source>
        <translation>export: 辞書をひとつだけ指定してください (lexdic export 名前.dic -o ファイル.csv)</translation>
    </message>
    <message>
        <source>export: -o FILE.csv is missing</source>
        <translation>export: -o ファイル.csv がありません</translation>
    </message>
    <message>
        <source>export: %1: name the file .csv, .kvtml or .txt (Anki), or give --format csv|kvtml|anki</source>
        <translation>export: %1: ファイル名を .csv、.kvtml、.txt (Anki) のどれかにするか、--format csv|kvtml|anki を指定してください</translation>
    </message>
    <message>
        <source>export: --format takes csv, kvtml or anki</source>
        <translation>export: --format には csv、kvtml、anki のどれかを指定してください</translation>
    </message>
    <message>
        <source>%1: cannot write the table: %2</source>
        <translation>%1: 表を書き込めません: %2</translation>
    </message>
    <message>
        <source>%1: %2 words
</source>
        <translation>%1: %2 語
</translation>
    </message>
    <message>
        <source>Usage:
</source>
        <translation>使い方:
</translation>
    </message>
    <message>
        <source>  lexdic build TABLE -o NAME.dic --title TITLE [--encode]
      Makes a dictionary from a table (.tsv: TAB-separated with the escapes \t \n \r \\;
      .csv: comma-separated with quotes, as spreadsheets save it), one word a line: either the
      13 columns (number word baseForm meaning wordForm partOfSpeech spareText frequency
      section occurrence example exampleTranslation readingKind) with an optional header line,
      or a header row naming its columns in any order: 英単語 (単語, word), 意味 (日本語,
      meaning), 例文 (example), 訳 (translation) and the others by their names; without a
      number column words are numbered in row order. UTF-8, or code page 932 as Excel saves
      &quot;CSV (コンマ区切り)&quot;. Blank rows are skipped. --encode stores the body encoded through
      the decoding library.
</source>
        <translation>  lexdic build 表 -o 名前.dic --title タイトル [--encode]
      表から辞書を作ります (.tsv: タブ区切り、エスケープ \t \n \r \\ が使えます。
      .csv: 表計算ソフトが保存するカンマ区切り、引用符付き)。1 行に 1 語で、13 列
      (number word baseForm meaning wordForm partOfSpeech spareText frequency section
      occurrence example exampleTranslation readingKind、見出し行は任意) の表か、見出し行で
      列に名前を付けた表 (順序は自由): 英単語 (単語, word)、意味 (日本語, meaning)、例文
      (example)、訳 (translation)、ほかの列はその名前で。番号の列がなければ行の順に番号を
      付けます。UTF-8 のほか、Excel が「CSV (コンマ区切り)」で保存するコードページ 932 も
      読みます。空の行は飛ばします。--encode を付けると本文を復号ライブラリで暗号化して
      保存します。
</translation>
    </message>
    <message>
        <source>  lexdic dump NAME.dic [--order 1..6] [--frequency 0..2] [--seed N]
      Prints the words as a TSV table with a header line, after the primary ordering and then
      the frequency ordering as the menu commands apply them. --seed seeds the generator of the
      random orderings (default: the time).
</source>
        <translation>  lexdic dump 名前.dic [--order 1..6] [--frequency 0..2] [--seed N]
      単語を見出し行付きの TSV 表として表示します。メニューのコマンドと同じく、並べ替えの
      後に頻度の並べ替えをします。--seed はランダムな並べ替えの種です (既定: 現在時刻)。
</translation>
    </message>
    <message>
        <source>  lexdic check NAME.dic
      Runs the study program&apos;s loader on the file, prints each message it shows and then
      &quot;result: N&quot;; the exit code is N.
</source>
        <translation>  lexdic check 名前.dic
      学習プログラムの読み込みをファイルに対して行い、表示されるメッセージと最後に
      &quot;result: N&quot; を表示します。終了コードは N です。
</translation>
    </message>
    <message>
        <source>  lexdic export NAME.dic -o FILE [--format csv|kvtml|anki]
      Writes the dictionary as a UTF-8 CSV table (.csv) that build reads back, as KVTML 2
      (.kvtml) for Parley and KWordQuiz, or as Anki&apos;s &quot;Notes in Plain Text&quot; (.txt).
</source>
        <translation>  lexdic export 名前.dic -o ファイル [--format csv|kvtml|anki]
      辞書を build で読み戻せる UTF-8 の CSV 表 (.csv)、Parley や KWordQuiz 用の KVTML 2
      (.kvtml)、または Anki の「Notes in Plain Text」(.txt) として書き出します。
</translation>
    </message>
    <message>
        <source>Exit codes: 0 done; check and dump: the loader&apos;s result 1 to 3; 64 bad arguments; 65 table or
title refused; 66 input missing or unreadable; 69 decoding library missing; 70 the dictionary
built did not load back as written (nothing written); 71 out of memory; 73 output not written.
</source>
        <translation>終了コード: 0 完了、check と dump: 読み込みの結果 1 から 3、64 引数の誤り、65 表または
タイトルの不備、66 入力がないか読めない、69 復号ライブラリがない、70 作った辞書が書いたとおりに
読み戻せない (何も書き込んでいません)、71 メモリ不足、73 出力を書き込めない。
</translation>
    </message>
    <message>
        <source>cannot open the table: %1</source>
        <translation>表を開けません: %1</translation>
    </message>
    <message>
        <source>the word (column 2) is empty</source>
        <translation>単語 (2 列目) が空です</translation>
    </message>
    <message>
        <source>the meaning (column 4) is empty</source>
        <translation>意味 (4 列目) が空です</translation>
    </message>
    <message>
        <source>column %1 (%2)</source>
        <translation>%1 列目 (%2)</translation>
    </message>
    <message>
        <source>%1 holds a TAB, which ends a column in a dictionary</source>
        <translation>%1 にタブが含まれています。タブは辞書では列の区切りです</translation>
    </message>
    <message>
        <source>%1 is %2 characters long; a dictionary column holds at most %3</source>
        <translation>%1 が %2 文字あります。辞書の列は %3 文字までです</translation>
    </message>
    <message>
        <source>the table holds %1 words; a dictionary needs at least %2</source>
        <translation>表には %1 語しかありません。辞書には %2 語以上が必要です</translation>
    </message>
    <message>
        <source>ends with a lone backslash (write \\ for a backslash)</source>
        <translation>が単独のバックスラッシュで終わっています (バックスラッシュは \\ と書いてください)</translation>
    </message>
    <message>
        <source>holds the unknown escape \%1 (only \t, \n, \r and \\ are known)</source>
        <translation>に知らないエスケープ \%1 があります (使えるのは \t、\n、\r、\\ だけです)</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>%1 列目</translation>
    </message>
    <message>
        <source>a quoted cell is not closed before the end of the table</source>
        <translation>引用符で始まるセルが表の終わりまでに閉じていません</translation>
    </message>
    <message>
        <source>unexpected text after the closing quote of a cell in column %1</source>
        <translation>%1 列目のセルの閉じ引用符の後に余分な文字があります</translation>
    </message>
    <message>
        <source>%1 must be a whole number, not &quot;%2&quot;</source>
        <translation>%1 は整数でなければなりません (&quot;%2&quot; ではなく)</translation>
    </message>
    <message>
        <source>cannot read the table: %1</source>
        <translation>表を読めません: %1</translation>
    </message>
    <message>
        <source>the line is longer than %1 bytes, far more than a record holds</source>
        <translation>行が %1 バイトより長く、1 語の記録には長すぎます</translation>
    </message>
    <message>
        <source>the record is longer than %1 bytes, far more than a record holds (is a quote left open?)</source>
        <translation>記録が %1 バイトより長く、1 語の記録には長すぎます (引用符が閉じていないのでは?)</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8 (save the table as UTF-8, e.g. &quot;CSV UTF-8&quot;)</source>
        <translation>文字が正しい UTF-8 ではありません (表を UTF-8 で、例えば「CSV UTF-8」で保存してください)</translation>
    </message>
    <message>
        <source>the header names the column &quot;%1&quot; twice</source>
        <translation>見出し行に列 &quot;%1&quot; が二度あります</translation>
    </message>
    <message>
        <source>the row is blank; skipped</source>
        <translation>空の行なので飛ばしました</translation>
    </message>
    <message>
        <source>the row has no %1 (column &quot;%2&quot;); skipped</source>
        <translation>%1 (列 &quot;%2&quot;) がないので飛ばしました</translation>
    </message>
    <message>
        <source>expected %1 columns, found %2</source>
        <translation>%1 列のはずが %2 列です</translation>
    </message>
    <message>
        <source> (a comma-separated table must be named .csv)</source>
        <translation> (カンマ区切りの表の名前は .csv にしてください)</translation>
    </message>
    <message>
        <source> (or a header row naming the columns, such as 英単語 and 意味)</source>
        <translation> (または 英単語 や 意味 のように列に名前を付ける見出し行が必要です)</translation>
    </message>
    <message>
        <source>the %1 is %2 characters long, more than the %3 a dictionary column holds</source>
        <translation>%1 が %2 文字あり、辞書の列に入る %3 文字を超えています</translation>
    </message>
    <message>
        <source>elements are nested more than %1 deep inside a text</source>
        <translation>テキストの中の要素の入れ子が %1 段より深くなっています</translation>
    </message>
    <message>
        <source>the file names no language (no &lt;identifier&gt;)</source>
        <translation>ファイルに言語がありません (&lt;identifier&gt; がありません)</translation>
    </message>
    <message>
        <source>the file has no language &quot;%1&quot; (it has: %2)</source>
        <translation>ファイルに言語 &quot;%1&quot; はありません (あるのは: %2)</translation>
    </message>
    <message>
        <source>the file has only the language %1, which is the meaning&apos;s</source>
        <translation>ファイルには言語 %1 しかなく、それは意味の言語です</translation>
    </message>
    <message>
        <source>the word and the meaning are the same language</source>
        <translation>単語と意味が同じ言語です</translation>
    </message>
    <message>
        <source>not a KVTML file: </source>
        <translation>KVTML ファイルではありません: </translation>
    </message>
    <message>
        <source>not a KVTML file: the document element is not &lt;kvtml&gt;</source>
        <translation>KVTML ファイルではありません: 文書要素が &lt;kvtml&gt; ではありません</translation>
    </message>
    <message>
        <source>not a well-formed KVTML file: </source>
        <translation>正しい形の KVTML ファイルではありません: </translation>
    </message>
    <message>
        <source>entry %1 has the same id as entry %2, which takes its place; skipped</source>
        <translation>項目 %1 は項目 %2 と同じ ID で、項目 %2 に置き換えられるので飛ばしました</translation>
    </message>
    <message>
        <source>entry %1 has no word (%2); skipped</source>
        <translation>項目 %1 には単語 (%2) がないので飛ばしました</translation>
    </message>
    <message>
        <source>entry %1 (%2) has no comment to take as its meaning; skipped</source>
        <translation>項目 %1 (%2) には意味にするコメントがないので飛ばしました</translation>
    </message>
    <message>
        <source>entry %1 (%2) has no meaning (%3); skipped</source>
        <translation>項目 %1 (%2) には意味 (%3) がないので飛ばしました</translation>
    </message>
    <message>
        <source>entry %1 (%2): %3; skipped</source>
        <translation>項目 %1 (%2): %3。飛ばしました</translation>
    </message>
    <message>
        <source>field numbers start at 1</source>
        <translation>フィールド番号は 1 から始まります</translation>
    </message>
    <message>
        <source>unknown separator &quot;%1&quot;</source>
        <translation>知らない区切り文字です: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the file names no fields (no #columns: line), so the %1 field must be given by number</source>
        <translation>ファイルにフィールド名がない (#columns: 行がない) ので、%1 のフィールドは番号で指定してください</translation>
    </message>
    <message>
        <source>the file has no field &quot;%1&quot; (it has: %2)</source>
        <translation>ファイルにフィールド &quot;%1&quot; はありません (あるのは: %2)</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>引用符で始まるフィールドが閉じていません</translation>
    </message>
    <message>
        <source>the note has no word (field %1); skipped</source>
        <translation>ノートに単語 (フィールド %1) がないので飛ばしました</translation>
    </message>
    <message>
        <source>the note (%1) has no meaning (field %2); skipped</source>
        <translation>ノート (%1) に意味 (フィールド %2) がないので飛ばしました</translation>
    </message>
    <message>
        <source>the note (%1): %2; skipped</source>
        <translation>ノート (%1): %2。飛ばしました</translation>
    </message>
    <message>
        <source>the notes have at most %1 fields; field %2 is asked for</source>
        <translation>ノートのフィールドは多くても %1 個ですが、フィールド %2 が指定されています</translation>
    </message>
    <message>
        <source>the list holds no entries; a dictionary needs at least %1 words</source>
        <translation>リストに項目がありません。辞書には %1 語以上が必要です</translation>
    </message>
    <message>
        <source>a list of one language (%1) without comments: nothing to take as the meaning</source>
        <translation>コメントのない 1 言語 (%1) のリストなので、意味にするものがありません</translation>
    </message>
    <message>
        <source>its comment</source>
        <translation>そのコメント</translation>
    </message>
    <message>
        <source>only %1 of the %2 entries have both a word (%3) and a meaning (%4); a dictionary needs at least %5 (choose the languages with --word-lang and --meaning-lang)</source>
        <translation>%2 項目のうち単語 (%3) と意味 (%4) の両方があるのは %1 項目だけです。辞書には %5 語以上が必要です (言語は --word-lang と --meaning-lang で選べます)</translation>
    </message>
    <message>
        <source>the file holds no notes; a dictionary needs at least %1 words</source>
        <translation>ファイルにノートがありません。辞書には %1 語以上が必要です</translation>
    </message>
    <message>
        <source>the notes have one field only: nothing to take as the meaning</source>
        <translation>ノートのフィールドが 1 つだけなので、意味にするものがありません</translation>
    </message>
    <message>
        <source>only %1 of the %2 notes have both a word (field %3) and a meaning (field %4); a dictionary needs at least %5 (choose the fields with --word-field and --meaning-field)</source>
        <translation>%2 ノートのうち単語 (フィールド %3) と意味 (フィールド %4) の両方があるのは %1 ノートだけです。辞書には %5 語以上が必要です (フィールドは --word-field と --meaning-field で選べます)</translation>
    </message>
    <message>
        <source>  lexdic import FILE -o NAME.dic [--title TITLE] [--encode] [--format kvtml|anki|table]
                [--word-lang L] [--meaning-lang L] [--word-field F] [--meaning-field F]
      Makes a dictionary from another trainer&apos;s word list, its kind found by its content:
      KVTML 1 or 2 (Parley, KWordQuiz, the KDE word lists; languages chosen by locale, name or
      identifier, &quot;en&quot; also finding &quot;en_US&quot;; default the first two, or the first besides the
      meaning&apos;s; a list of one language takes each word&apos;s comment as its meaning) or Anki&apos;s
      &quot;Notes in Plain Text&quot; (its header lines honoured, HTML taken as its text; fields by
      number from 1 or by their #columns: name, default 1 and 2). Words and meanings are
      taken as a learner types them (white space made single). Entries without a word or a
      meaning are skipped and named. The title defaults to the file&apos;s own title or its name.
      A .csv or .tsv table without Anki&apos;s header lines is read as build reads it.
</source>
        <translation>  lexdic import ファイル -o 名前.dic [--title タイトル] [--encode] [--format kvtml|anki|table]
                [--word-lang 言語] [--meaning-lang 言語] [--word-field F] [--meaning-field F]
      ほかの学習ソフトの単語リストから辞書を作ります。種類は内容から判断します:
      KVTML 1 または 2 (Parley、KWordQuiz、KDE の単語リスト。言語はロケール、名前、識別子で
      選び、&quot;en&quot; は &quot;en_US&quot; にも一致します。既定は最初の 2 言語、または意味の言語以外の最初の
      言語。1 言語だけのリストは各単語のコメントを意味にします) か、Anki の「Notes in Plain
      Text」(見出し行に従い、HTML はその文字列として読みます。フィールドは 1 からの番号か
      #columns: の名前で指定、既定は 1 と 2)。単語と意味は学習者が入力する形にします (空白は
      1 つにまとめます)。単語か意味のない項目は飛ばして名前を示します。タイトルの既定は
      ファイル自身のタイトルか、ファイル名です。
      Anki の見出し行のない .csv や .tsv の表は build と同じように読みます。
</translation>
    </message>
</context>
</TS>
