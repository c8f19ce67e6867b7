#include "core/platform/ProcessorCount.h"

#include <QTest>

#include <sched.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// The processors of the current mask, in order.
std::vector<int> allowedProcessors(const cpu_set_t& mask)
{
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask))
            cpus.push_back(cpu);
    }
    return cpus;
}

} // namespace

class TestProcessorCount : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(sched_getaffinity(0, sizeof m_original, &m_original) == 0); }

    void cleanup() { QVERIFY(sched_setaffinity(0, sizeof m_original, &m_original) == 0); }

    void countsTheAffinityMaskNotTheMachine_data()
    {
        QTest::addColumn<int>("keep");
        QTest::newRow("one processor") << 1;
        QTest::newRow("two processors") << 2;
        QTest::newRow("three processors") << 3;
    }

    // Narrowed as taskset would: the count follows the mask, and the worker counts with it.
    void countsTheAffinityMaskNotTheMachine()
    {
        QFETCH(int, keep);
        const std::vector<int> cpus = allowedProcessors(m_original);
        if (static_cast<int>(cpus.size()) < keep)
            QSKIP("fewer processors allowed than the case needs");
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        // Every other allowed processor, so the mask is not simply the first ones.
        for (int k = 0; k < keep; ++k)
            CPU_SET(cpus[static_cast<std::size_t>(k * static_cast<int>(cpus.size()) / keep)], &narrowed);
        QVERIFY(sched_setaffinity(0, sizeof narrowed, &narrowed) == 0);

        QCOMPARE(usableProcessorCount(), keep);
        QCOMPARE(workerCount(100, 8), std::min(keep, 8));
        QCOMPARE(workerCount(1, 8), 1);
    }

    void wholeMaskAndLimits()
    {
        const int all = CPU_COUNT(&m_original);
        QCOMPARE(usableProcessorCount(), all);
        QVERIFY(usableProcessorCount() <= static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
        // Never more than asked, nor than the cap, never fewer than one.
        QCOMPARE(workerCount(0, 8), 1);
        QCOMPARE(workerCount(-5, 8), 1);
        QCOMPARE(workerCount(1000, 1), 1);
        QCOMPARE(workerCount(1000, 0), 1);
        QCOMPARE(workerCount(1000, 4), std::min(all, 4));
        QCOMPARE(workerCount(2, 64), std::min(all, 2));
    }

    // Another thread's mask is its own: a worker pinned to one processor leaves the caller's count.
    void readsTheCallersMask()
    {
        if (CPU_COUNT(&m_original) < 2)
            QSKIP("one processor allowed");
        int seenInside = 0;
        std::thread pinned([&] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(allowedProcessors(m_original).front(), &one);
            if (sched_setaffinity(0, sizeof one, &one) == 0)
                seenInside = usableProcessorCount();
        });
        pinned.join();
        QCOMPARE(seenInside, 1);
        QCOMPARE(usableProcessorCount(), CPU_COUNT(&m_original));
    }

private:
    cpu_set_t m_original{};
};

QTEST_GUILESS_MAIN(TestProcessorCount)
#include "tst_processorcount.moc"
