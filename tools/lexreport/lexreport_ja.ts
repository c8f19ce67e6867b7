<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>lexreport</name>
    <message>
        <source>a value is missing</source>
        <translation>値がありません</translation>
    </message>
    <message>
        <source>unknown argument %1</source>
        <translation>知らない引数です: %1</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: 書き込めません: %2</translation>
    </message>
    <message>
        <source>%1: cannot write the PDF</source>
        <translation>%1: PDF を書き込めません</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>its length (%1 bytes) is not a multiple of %2 bytes</source>
        <translation>長さ (%1 バイト) が %2 バイトの倍数ではありません</translation>
    </message>
    <message>
        <source>its name is not that of a record file (NAME.dat)</source>
        <translation>名前が記録ファイルの名前 (名前.dat) ではありません</translation>
    </message>
    <message>
        <source>%1: skipped: %2</source>
        <translation>%1: 飛ばしました: %2</translation>
    </message>
    <message>
        <source>%1: too large for a profile (damaged); skipped</source>
        <translation>%1: ユーザーファイルとしては大きすぎます (壊れています)。飛ばしました</translation>
    </message>
    <message>
        <source>%1: cannot read the profile</source>
        <translation>%1: ユーザーファイルを読めません</translation>
    </message>
    <message>
        <source>%1: skipped: the first name &quot;%2&quot; cannot name a record folder</source>
        <translation>%1: 飛ばしました: 名「%2」は記録のフォルダー名になりません</translation>
    </message>
    <message>
        <source>%1: skipped: an earlier record file of the dictionary is reported</source>
        <translation>%1: 飛ばしました: この辞書の記録ファイルは先のものを報告しています</translation>
    </message>
    <message>
        <source>%1: too large for a record file (damaged); skipped</source>
        <translation>%1: 記録ファイルとしては大きすぎます (壊れています)。飛ばしました</translation>
    </message>
    <message>
        <source>%1: cannot read the record file</source>
        <translation>%1: 記録ファイルを読めません</translation>
    </message>
    <message>
        <source>%1: no complete test in the record file; skipped</source>
        <translation>%1: 記録ファイルに完全なテストがありません。飛ばしました</translation>
    </message>
    <message>
        <source>Usage: lexreport [--tree DATAROOT] [--grade GRADE] [--class CLASS] [--csv FILE] [--pdf FILE]
       lexreport --memory --learner KEY --dictionary NAME [--tree DATAROOT] [--at TIME]
  Reads every learner of the data tree (DATAROOT holds Data/ and Dictionary/; default: the tree
  the programs use) and reports, per dictionary, each learner&apos;s tests, answers, accuracy over all
  answers and over the last five tests, the date of the last test, the five words missed most,
  the words due for review and the mean retrievability (FSRS-6), and the class&apos;s ten words
  missed most. --memory lists one learner&apos;s words in review order (lexreport --memory --help).
  --csv writes a UTF-8 CSV table, --pdf an A4 PDF; without either the CSV goes to standard output.
  Damaged files are reported on standard error and skipped.
Exit codes: 0 done; 64 bad arguments; 73 an output file could not be written.
</source>
        <translation>使い方: lexreport [--tree データルート] [--grade 学年] [--class 組] [--csv ファイル] [--pdf ファイル]
       lexreport --memory --learner キー --dictionary 名前 [--tree データルート] [--at 日時]
  データツリーの全学習者を読み (データルートには Data/ と Dictionary/ があります。既定: 各プログラム
  が使うツリー)、辞書ごとに各学習者のテスト数、解答数、全解答と最近 5 回のテストの正答率、最後の
  テストの日付、最も多く間違えた 5 語、復習が必要な単語数と平均想起率 (FSRS-6)、クラスで最も多く
  間違えた 10 語を報告します。--memory は一人の学習者の単語を復習が必要な順に並べます
  (lexreport --memory --help)。
  --csv は UTF-8 の CSV 表を、--pdf は A4 の PDF を書きます。どちらもなければ CSV を標準出力に書きます。
  壊れたファイルは標準エラーに報告して飛ばします。
終了コード: 0 完了、64 引数の誤り、73 出力ファイルを書き込めない。
</translation>
    </message>
    <message>
        <source>Usage: lexreport --memory --learner KEY --dictionary NAME [--tree DATAROOT] [--at TIME]
  Lists every word of the dictionary in review order, most likely forgotten first, from the
  learner&apos;s record file (FSRS-6): number, word, answers, last answer, stability (days),
  difficulty (1 to 10) and retrievability, tab-separated. KEY names the learner&apos;s profile
  (first_last or first_middle_last); --at computes the retrievability at TIME (ISO 8601)
  instead of now.
Exit codes: 0 done; 64 bad arguments; 66 no such learner or dictionary.
</source>
        <translation>使い方: lexreport --memory --learner キー --dictionary 名前 [--tree データルート] [--at 日時]
  学習者の記録ファイルから (FSRS-6)、辞書の全単語を復習が必要な順 (忘れている見込みの高い順) に
  番号、単語、解答数、最後の解答、安定度 (日)、難易度 (1〜10)、想起率をタブ区切りで並べます。
  キーは学習者のユーザーファイルの名前 (名_姓 または 名_ミドルネーム_姓) です。--at を付けると
  今ではなく その日時 (ISO 8601) の想起率を求めます。
終了コード: 0 完了、64 引数の誤り、66 その学習者または辞書がない。
</translation>
    </message>
    <message>
        <source>%1: no record file; no word has been asked yet</source>
        <translation>%1: 記録ファイルがありません。まだどの単語も出題されていません</translation>
    </message>
    <message>
        <source>a value is missing after %1</source>
        <translation>%1 の後に値がありません</translation>
    </message>
    <message>
        <source>--memory needs --learner and --dictionary</source>
        <translation>--memory には --learner と --dictionary が必要です</translation>
    </message>
    <message>
        <source>--at takes a time in ISO 8601 form, not %1</source>
        <translation>--at には ISO 8601 形式の日時を指定してください (%1 は使えません)</translation>
    </message>
    <message>
        <source>no learner %1 in %2</source>
        <translation>%2 に学習者 %1 はいません</translation>
    </message>
    <message>
        <source>the dictionary %1 cannot be read from %2</source>
        <translation>辞書 %1 を %2 から読めません</translation>
    </message>
</context>
</TS>
