<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>lexreport</name>
    <message>
        <source>Usage: lexreport [--tree DATAROOT] [--grade GRADE] [--class CLASS] [--csv FILE] [--pdf FILE]
  Reads every learner of the data tree (DATAROOT holds Data/ and Dictionary/; default: the tree
  the programs use) and reports, per dictionary, each learner&apos;s tests, answers, accuracy over all
  answers and over the last five tests, the date of the last test and the five words missed most.
  --csv writes a UTF-8 CSV table, --pdf an A4 PDF; without either the CSV goes to standard output.
  Damaged files are reported on standard error and skipped.
Exit codes: 0 done; 64 bad arguments; 73 an output file could not be written.
</source>
        <translation>使い方: lexreport [--tree データルート] [--grade 学年] [--class 組] [--csv ファイル] [--pdf ファイル]
  データツリーの全学習者を読み (データルートには Data/ と Dictionary/ があります。既定: 各プログラム
  が使うツリー)、辞書ごとに各学習者のテスト数、解答数、全解答と最近 5 回のテストの正答率、最後の
  テストの日付、最も多く間違えた 5 語を報告します。
  --csv は UTF-8 の CSV 表を、--pdf は A4 の PDF を書きます。どちらもなければ CSV を標準出力に書きます。
  壊れたファイルは標準エラーに報告して飛ばします。
終了コード: 0 完了、64 引数の誤り、73 出力ファイルを書き込めない。
</translation>
    </message>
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
</context>
</TS>
