/*
 * Runs widthsAtLeast over a table of wanted widths, minimums and available room, and checks both
 * the exact widths and the rule that no column ends below its minimum.
 */
#include "gui/HeaderWidths.h"

#include <QTest>

#include <numeric>

class TestHeaderWidths final : public QObject
{
    Q_OBJECT

private slots:
    void widths_data()
    {
        QTest::addColumn<QList<int>>("wanted");
        QTest::addColumn<QList<int>>("minimum");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("expected");

        QTest::addRow("all fit") << QList<int>{50, 30, 20} << QList<int>{10, 10, 10} << 100 << QList<int>{50, 30, 20};
        // The narrow column widens; the others give way in proportion to what they have above
        // their own minimum.
        QTest::addRow("one too narrow") << QList<int>{60, 30, 10} << QList<int>{20, 10, 30} << 100
                                        << QList<int>{46, 24, 30};
        // The last column lacks 25 and the others have 40 and 1 to spare, so they give 24 and 1
        // and the sum stays 100.
        QTest::addRow("a giver stops at its minimum")
            << QList<int>{50, 15, 35} << QList<int>{10, 14, 60} << 100 << QList<int>{26, 14, 60};
        // The minimums win over the room: the result is 130 wide for a room of 100.
        QTest::addRow("minimums beyond the room")
            << QList<int>{50, 50} << QList<int>{70, 60} << 100 << QList<int>{70, 60};
        // The wanted widths use only 45 of 100, so the second column takes its 15 from free room
        // and the first keeps 40.
        QTest::addRow("spare room is used first")
            << QList<int>{40, 5} << QList<int>{10, 20} << 100 << QList<int>{40, 20};
        QTest::addRow("no columns") << QList<int>{} << QList<int>{} << 100 << QList<int>{};
    }

    void widths()
    {
        QFETCH(QList<int>, wanted);
        QFETCH(QList<int>, minimum);
        QFETCH(int, room);
        QFETCH(QList<int>, expected);
        const QList<int> got = widthsAtLeast(wanted, minimum, room);
        QCOMPARE(got, expected);
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY(got[i] >= minimum[i]);
    }
};

QTEST_MAIN(TestHeaderWidths)
#include "tst_headerwidths.moc"
