/*
 * Checks how parsed test records become the rows, counts and summary line of a results table, and
 * how its columns share a width. Records come from fixed hex text or from small builders, go
 * through buildResultsTable with a word list made for the test, and are compared with literal
 * Japanese text. Time zone set-up runs first, since the expected dates and clock times are local.
 * The summary tests skip the records and set the two counts directly.
 */
#include "core/dictionary/WordList.h"
#include "core/study/ResultsTable.h"

#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Kind picks the text of the last column: 1 gives 閲覧面, 2 gives 外→日, 3 gives 日→外, and 9 stands for
// a value outside the known ones, shown as ？.
ParsedRecord answer(std::uint32_t time, std::int32_t number, std::int32_t result, std::int32_t kind)
{
    return ParsedRecord{time, number, result, kind};
}

// The number kMarkerNumber is what makes a record a marker. Result and kind are 0 in an ordinary
// one; the damaged cases below pass other digits and still expect a date row.
ParsedRecord marker(std::uint32_t time, std::int32_t result = 0, std::int32_t kind = 0)
{
    return ParsedRecord{time, kMarkerNumber, result, kind};
}

// Does not look for an existing entry with the same number, so two calls with one number leave
// both words in the list. The shared-number case relies on that.
void addWord(WordList& list, std::int32_t number, const QString& word)
{
    WordEntry& entry = list.appendEntry();
    entry.number = number;
    entry.word = word;
}

// Leaves the rows empty, so the summary tests show that the text follows from the two counts
// alone.
ResultsTable withCounts(int right, int wrong)
{
    ResultsTable table;
    table.right = right;
    table.wrong = wrong;
    return table;
}

} // namespace

class TestResultsTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Local time is what the dialog shows; fix it to Japan's, which has no daylight time.
        qputenv("TZ", "JST-9");
        // The C library keeps its zone data, so the changed variable has to be read in again
        // before local times are made. In POSIX notation the sign counts westward, so JST-9 means
        // nine hours ahead of UTC.
        tzset();
    }

    // One run, three answers, two right: the end marker's date on top, the answers newest
    // first, the start marker's date at the bottom.
    void oneRunFromTheFile()
    {
        WordList words;
        addWord(words, 7, u"seven"_s);
        addWord(words, 42, u"answer"_s);
        addWord(words, 9, u"nine"_s);
        // A record is 16 hex digits: eight for the time, six for the number, one for the result,
        // one for the kind. So 6B274AEB 00002A 1 2 is word 42 (hex 2A), right, kind 2, and its
        // time is 03:26:35 UTC, shown as 12:26:35. FFFFFF in the number's place marks a start or
        // end.
        const QByteArray file = "6B274ADDFFFFFF00"
                                "6B274AEB00002A12"
                                "6B274AF300000703"
                                "6B274AFB00000912"
                                "6B274B0AFFFFFF00";
        const ResultsTable table = buildResultsTable(parseTestRecords(file), words);

        // The final flag is true for date rows, which come from markers, and false for answers.
        // Rows run in the reverse of the file's order.
        const QList<ResultsRow> rows = {
            {u"2026年12月20日(日)"_s, {}, {}, {}, {}, true},
            {u"12:26:51"_s, u"9"_s, u"nine"_s, u"○"_s, u"外→日"_s, false},
            {u"12:26:43"_s, u"7"_s, u"seven"_s, u"×"_s, u"日→外"_s, false},
            {u"12:26:35"_s, u"42"_s, u"answer"_s, u"○"_s, u"外→日"_s, false},
            {u"2026年12月20日(日)"_s, {}, {}, {}, {}, true},
        };
        QCOMPARE(table.rows, rows);
        QCOMPARE(table.right, 2);
        QCOMPARE(table.wrong, 1);
        // 2 right of 3 answers is 66.66…%, rounded to one decimal. Markers are not part of the
        // divisor.
        QCOMPARE(table.summary(), u"正解数：2個　正解率：66.7%"_s);
    }

    void rows_data()
    {
        QTest::addColumn<ParsedRecord>("record");
        QTest::addColumn<ResultsRow>("row");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");

        QTest::addRow("word missing from the dictionary")
            << answer(0x6B274AEB, 500, 1, 2) << ResultsRow{u"12:26:35"_s, u"500"_s, {}, u"○"_s, u"外→日"_s, false} << 1
            << 0;
        // The list in rows() holds number 3 twice, first as "earlier" and then as "later", so a
        // lookup that stopped at the first match would fail here.
        QTest::addRow("number shared: the later entry's word")
            << answer(0x6B274AEB, 3, 0, 3) << ResultsRow{u"12:26:35"_s, u"3"_s, u"later"_s, u"×"_s, u"日→外"_s, false}
            << 0 << 1;
        QTest::addRow("time-out on the example page")
            << answer(0x6B274AEB, 3, 0, 1) << ResultsRow{u"12:26:35"_s, u"3"_s, u"later"_s, u"×"_s, u"閲覧面"_s, false}
            << 0 << 1;
        QTest::addRow("unknown kind") << answer(0x6B274AEB, 3, 1, 9)
                                      << ResultsRow{u"12:26:35"_s, u"3"_s, u"later"_s, u"○"_s, u"？"_s, false} << 1
                                      << 0;
        QTest::addRow("any non-zero result is right")
            << answer(0x6B274AEB, 3, 0xF, 2) << ResultsRow{u"12:26:35"_s, u"3"_s, u"later"_s, u"○"_s, u"外→日"_s, false}
            << 1 << 0;
        // 0x80000000 is one past the largest signed 32-bit time. Read as signed it would fall in
        // 1901; as unsigned it is 03:14:08 UTC on 19 January 2038.
        QTest::addRow("after January 2038")
            << marker(0x80000000u) << ResultsRow{u"2038年01月19日(火)"_s, {}, {}, {}, {}, true} << 0 << 0;
        QTest::addRow("last second of the field")
            << answer(0xFFFFFFFFu, 3, 1, 2) << ResultsRow{u"15:28:15"_s, u"3"_s, u"later"_s, u"○"_s, u"外→日"_s, false}
            << 1 << 0;
        // A damaged marker still counts neither way.
        QTest::addRow("marker with a result digit")
            << marker(0x6B274ADD, 1, 0) << ResultsRow{u"2026年12月20日(日)"_s, {}, {}, {}, {}, true} << 0 << 0;
        // The kind text is still filled in from the digit, while the mark column stays empty.
        QTest::addRow("marker with a kind digit")
            << marker(0x6B274ADD, 0, 2) << ResultsRow{u"2026年12月20日(日)"_s, {}, {}, {}, u"外→日"_s, true} << 0 << 0;
    }

    void rows()
    {
        QFETCH(ParsedRecord, record);
        QFETCH(ResultsRow, row);
        QFETCH(int, right);
        QFETCH(int, wrong);

        WordList words;
        addWord(words, 3, u"earlier"_s);
        addWord(words, 4, u"four"_s);
        addWord(words, 3, u"later"_s);
        // The table is built from a single record without start or end markers, so a row must not
        // depend on its neighbours.
        const ResultsTable table = buildResultsTable({record}, words);
        QCOMPARE(table.rows, QList<ResultsRow>{row});
        QCOMPARE(table.right, right);
        QCOMPARE(table.wrong, wrong);
    }

    void summary_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("summary");

        // With no answers the divisor would be zero; the rate is expected as 0.0%, not as a NaN
        // text.
        QTest::addRow("no answers") << 0 << 0 << u"正解数：0個　正解率：0.0%"_s;
        QTest::addRow("only wrong") << 0 << 5 << u"正解数：0個　正解率：0.0%"_s;
        QTest::addRow("all right") << 3 << 0 << u"正解数：3個　正解率：100.0%"_s;
        QTest::addRow("one third") << 1 << 2 << u"正解数：1個　正解率：33.3%"_s;
        QTest::addRow("one eighth") << 1 << 7 << u"正解数：1個　正解率：12.5%"_s;
        // Exact halves round as printf rounds them, to even.
        QTest::addRow("0.25 rounds down") << 1 << 399 << u"正解数：1個　正解率：0.2%"_s;
        // 1 of 16 is exactly 6.25, which binary floating point holds without error, so this is a
        // true tie and goes to the even digit 2. Rounding halves up would give 6.3%.
        QTest::addRow("6.25 rounds down") << 1 << 15 << u"正解数：1個　正解率：6.2%"_s;
    }

    void summary()
    {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(QString, summary);
        QCOMPARE(withCounts(right, wrong).summary(), summary);
    }

    void noRecords()
    {
        const ResultsTable table = buildResultsTable({}, WordList());
        QVERIFY(table.rows.isEmpty());
        QCOMPARE(table.summary(), u"正解数：0個　正解率：0.0%"_s);
    }

    void columns()
    {
        QStringList headers;
        QList<int> widths;
        for (const ResultsColumn& column : resultsColumns()) {
            headers.append(column.header);
            widths.append(column.width(450));
        }
        QCOMPARE(headers, (QStringList{u"時間"_s, u"No."_s, u"外国単語"_s, u"正当"_s, u"参考"_s}));
        // The widths add up to 435, so 15 of the 450 given are left over.
        QCOMPARE(widths, (QList<int>{126, 36, 202, 22, 49}));
    }
};

QTEST_GUILESS_MAIN(TestResultsTable)
#include "tst_resultstable.moc"
