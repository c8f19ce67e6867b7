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
</context>
</TS>
