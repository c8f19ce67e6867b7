/*
 * Checks how CsvWriter turns texts into cells and rows, in its exact mode and in the one that
 * guards formulas. A table of texts is run through both modes, then a small guarded table is
 * compared byte for byte. Last, an exported entry is read back through DictionaryTable to show
 * that texts resembling formulas survive the round trip.
 */
#include "core/authoring/DictionaryTable.h"
#include "core/authoring/TableExport.h"
#include "core/text/CsvWriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

// One writer for every CSV the suite writes: the dictionary export, which lexdic build reads back
// and so keeps every text exactly, and the class report, which guards against formulas.
class CsvWriterTest final : public QObject
{
    Q_OBJECT

private slots:
    void cells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("guarded");
        QTest::addRow("plain") << u"apple"_s << u"apple"_s << u"apple"_s;
        QTest::addRow("empty") << QString() << QString() << QString();
        QTest::addRow("Japanese") << u"りんご"_s << u"りんご"_s << u"りんご"_s;
        QTest::addRow("comma") << u"a,b"_s << u"\"a,b\""_s << u"\"a,b\""_s;
        QTest::addRow("quotes doubled") << u"say \"hi\""_s << u"\"say \"\"hi\"\"\""_s << u"\"say \"\"hi\"\"\""_s;
        QTest::addRow("line break") << u"1\r\n2"_s << u"\"1\r\n2\""_s << u"\"1\r\n2\""_s;
        // A blank at the edge of a cell is quoted although it holds no separator.
        QTest::addRow("blank at an end") << u" a"_s << u"\" a\""_s << u"\" a\""_s;
        QTest::addRow("equals") << u"=1+1"_s << u"=1+1"_s << u"'=1+1"_s;
        QTest::addRow("plus") << u"+81"_s << u"+81"_s << u"'+81"_s;
        QTest::addRow("minus") << u"-x"_s << u"-x"_s << u"'-x"_s;
        QTest::addRow("at") << u"@SUM(A1)"_s << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        // The exact cell is quoted for its leading tab. In the guarded one the apostrophe comes
        // first, the tab is no longer at an edge, and the quotes go.
        QTest::addRow("tab") << u"\tx"_s << u"\"\tx\""_s << u"'\tx"_s;
        // Unlike the tab, a carriage return needs quotes wherever it stands, so the guarded cell
        // has both marks.
        QTest::addRow("carriage return") << u"\rx"_s << u"\"\rx\""_s << u"\"'\rx\""_s;
        // The apostrophe goes inside the quotes, where a reader that strips them finds it as the
        // first character.
        QTest::addRow("formula with quotes") << u"=HYPERLINK(\"u\",\"a\")"_s << u"\"=HYPERLINK(\"\"u\"\",\"\"a\"\")\""_s
                                             << u"\"'=HYPERLINK(\"\"u\"\",\"\"a\"\")\""_s;
        // Only the first character decides about the guard.
        QTest::addRow("sign inside") << u"a=b-c"_s << u"a=b-c"_s << u"a=b-c"_s;
        QTest::addRow("apostrophe first") << u"'tis"_s << u"'tis"_s << u"'tis"_s;
    }
    void cells()
    {
        QFETCH(QString, text);
        QFETCH(QString, exact);
        QFETCH(QString, guarded);
        QCOMPARE(CsvWriter::cellText(text, CsvWriter::Cells::Exact), exact);
        QCOMPARE(CsvWriter::cellText(text, CsvWriter::Cells::GuardFormulas), guarded);
    }

    void aTable()
    {
        CsvWriter csv(CsvWriter::Cells::GuardFormulas);
        csv.addRow({u"名前"_s, u"組"_s});
        csv.addRow({u"=A1"_s, QString()});
        csv.addRow({});
        // The file opens with a UTF-8 byte order mark, and each row ends in CR LF, the last one
        // too. A null cell leaves nothing after its comma, and a row without cells is a bare line
        // end.
        QCOMPARE(csv.toUtf8(), QByteArray("\xEF\xBB\xBF") + u"名前,組\r\n'=A1,\r\n\r\n"_s.toUtf8());
    }

    // The export is read back by lexdic build: a word that looks like a formula stays as it is.
    void theExportKeepsTextThatLooksLikeAFormula()
    {
        // The five texts each start with a different character that the guarded mode would mark.
        WordEntry e;
        e.number = 1;
        e.word = u"=SUM(A1)"_s;
        e.meaning = u"-ing 形"_s;
        e.spareText = u"@home"_s;
        e.example = u"+1 for you"_s;
        e.exampleTranslation = u"\tタブ"_s;
        const QByteArray csv = toCsvTable({e});
        // None of the texts holds an apostrophe, so one in the output could only come from the
        // guard.
        QVERIFY(!csv.contains('\''));
        QList<TableRow> back;
        const auto error = DictionaryTable::read(csv, DictionaryTable::Format::Csv, back);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        // A failed comparison leaves the test here, before front() could be called on an empty
        // list.
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.front().entry.word, e.word);
        QCOMPARE(back.front().entry.meaning, e.meaning);
        QCOMPARE(back.front().entry.spareText, e.spareText);
        QCOMPARE(back.front().entry.example, e.example);
        QCOMPARE(back.front().entry.exampleTranslation, e.exampleTranslation);
    }
};

QTEST_GUILESS_MAIN(CsvWriterTest)
#include "tst_csvwriter.moc"
