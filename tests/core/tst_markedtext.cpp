/*
 * Checks how MarkedText::parse removes the ^ markers from a text and reports what each pair
 * enclosed as spans. A table of short texts feeds one comparing test, run once per row, and a
 * generated text covers length and number of markers.
 */
#include "core/study/MarkedText.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<MarkedSpan>)

class TestMarkedText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void manyMarkersInALongText();
};

void TestMarkedText::parse_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<MarkedSpan>>("spans");

    using Spans = QList<MarkedSpan>;
    QTest::addRow("no markers") << u"I run every day."_s << u"I run every day."_s << Spans{};
    QTest::addRow("empty") << QString() << QString() << Spans{};
    QTest::addRow("first word marked") << u"^Run^ fast."_s << u"Run fast."_s << Spans{{0, 3}};
    QTest::addRow("two spans") << u"I ^run^ and ^ran^."_s << u"I run and ran."_s << Spans{{2, 5}, {10, 13}};
    // The shown text keeps both characters, but the span counts them once: 9 for "Line one.", 1
    // for the break, 3 for "We " give 13.
    QTest::addRow("CR LF is one position")
        << u"Line one.\r\nWe ^run^."_s << u"Line one.\r\nWe run."_s << Spans{{13, 16}};
    QTest::addRow("two line breaks before the mark") << u"a\r\nb\r\n^c^"_s << u"a\r\nb\r\nc"_s << Spans{{4, 5}};
    // The unpaired last marker still disappears from the shown text.
    QTest::addRow("odd marker colours nothing") << u"^run^ and ^ran"_s << u"run and ran"_s << Spans{{0, 3}};
    QTest::addRow("single marker") << u"a^b"_s << u"ab"_s << Spans{};
    // Nothing between the markers still yields a span, of zero length.
    QTest::addRow("empty pair") << u"a^^b"_s << u"ab"_s << Spans{{1, 1}};
    QTest::addRow("Japanese translation") << u"私は毎日^走る^。"_s << u"私は毎日走る。"_s << Spans{{4, 6}};
    // A character outside the BMP is two UTF-16 units, as the control counts it.
    QTest::addRow("surrogate pair") << u"😀 ^go^"_s << u"😀 go"_s << Spans{{3, 5}};
}

void TestMarkedText::parse()
{
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QFETCH(QList<MarkedSpan>, spans);

    const MarkedText marked = MarkedText::parse(raw);
    QCOMPARE(marked.text, shown);
    QCOMPARE(marked.spans, spans);
}

void TestMarkedText::manyMarkersInALongText()
{
    // Far beyond the 1023 units and 20 markers the old buffers held: every pair still counts.
    QString raw;
    QList<MarkedSpan> expected;
    int position = 0;
    for (int i = 0; i < 300; ++i) {
        raw += u"word ^mark^ "_s;
        expected.append({position + 5, position + 9});
        // Twelve raw units less two markers leave ten shown, so the second mark is at 15 to 19.
        position += 10;
    }
    const MarkedText marked = MarkedText::parse(raw);
    QCOMPARE(marked.text.size(), 3000);
    QVERIFY(!marked.text.contains(u'^'));
    QCOMPARE(marked.spans, expected);
}

QTEST_GUILESS_MAIN(TestMarkedText)
#include "tst_markedtext.moc"
