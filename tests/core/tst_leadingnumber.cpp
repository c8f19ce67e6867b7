/*
 * Runs one table of texts through three functions that read a whole number from the start of a
 * text. QtTest calls readings_data() first to fill the table, then readings() once for each row,
 * which fetches its text and expected values by column name. The rows pin down where the readings
 * part: the white space they skip, full-width digits, and whether a text without a usable number
 * yields 0, a limit or nothing.
 */
#include "core/text/LeadingNumber.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The three readings side by side: each row gives what the runtime conversion, a form's number
// field and an up-down control's buddy make of one text (-999 stands for "no number").
class LeadingNumberTest final : public QObject
{
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("runtime");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("buddy");
        constexpr int kNone = -999;
        constexpr int kMax = std::numeric_limits<std::int32_t>::max();
        constexpr int kMin = std::numeric_limits<std::int32_t>::min();
        QTest::addRow("plain") << u"123"_s << 123 << 123 << 123;
        QTest::addRow("empty") << u""_s << 0 << 0 << kNone;
        QTest::addRow("letters") << u"abc"_s << 0 << 0 << kNone;
        QTest::addRow("sign alone") << u"-"_s << 0 << 0 << kNone;
        QTest::addRow("plus sign") << u"+17"_s << 17 << 17 << 17;
        QTest::addRow("minus sign") << u"-17"_s << -17 << -17 << -17;
        QTest::addRow("two signs") << u"+-5"_s << 0 << 0 << kNone;
        QTest::addRow("stops at a letter") << u"12ab3"_s << 12 << 12 << 12;
        QTest::addRow("blank and tab before") << u" \t8"_s << 8 << 8 << 8;
        QTest::addRow("line break before") << u"\n8"_s << 8 << 0 << 8;
        QTest::addRow("ideographic space before") << u"\u30008"_s << 8 << 0 << 8;
        QTest::addRow("blank after the sign") << u"- 8"_s << 0 << 0 << kNone;
        QTest::addRow("full-width digits") << u"１２"_s << 12 << 0 << kNone;
        QTest::addRow("largest int") << u"2147483647"_s << kMax << kMax << kMax;
        QTest::addRow("smallest int") << u"-2147483648"_s << kMin << kMin << kMin;
        // One past the largest int: the runtime and field readings clamp 2147483648 to 2147483647,
        // while the buddy refuses it.
        QTest::addRow("above the range") << u"2147483648"_s << kMax << kMax << kNone;
        QTest::addRow("far below the range") << u"-99999999999999999999"_s << kMin << kMin << kNone;
        QTest::addRow("leading zeros") << u"0007"_s << 7 << 7 << 7;
    }

    void readings()
    {
        QFETCH(QString, text);
        QFETCH(int, runtime);
        QFETCH(int, field);
        QFETCH(int, buddy);
        QCOMPARE(runtimeInteger(text), runtime);
        QCOMPARE(fieldInteger(text), field);
        const std::optional<std::int32_t> b = buddyInteger(text);
        // An empty optional is turned into -999 for the comparison, so no row may use -999 as a
        // real number: for the buddy the two would look the same.
        QCOMPARE(b ? *b : -999, buddy);
    }
};

QTEST_GUILESS_MAIN(LeadingNumberTest)
#include "tst_leadingnumber.moc"
