// A test's answers from the first one journalled to the block in the record file, as the study
// program records them: 20 answers, then the end. The learner's folder holds the record files of
// other dictionaries (state.range(0)), which each append's look for left journals lists.
#include "core/records/TestRecordLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_JournalledTest(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/Data/");
    QDir().mkpath(data + QStringLiteral("Ann"));
    for (int i = 0; i < state.range(0); ++i) {
        QFile other(data + QStringLiteral("Ann/Other%1.dat").arg(i));
        if (other.open(QIODevice::WriteOnly))
            other.write(QByteArray(48, '0'));
    }
    const TestRecordPlace place{data, QStringLiteral("Ann"), QStringLiteral("Words")};
    TestRecordLog log;
    for (auto _ : state) {
        log.BeginTestRecord(place);
        for (int i = 0; i < 20; ++i)
            log.AddTestAnswer(2, i % 2, i);
        benchmark::DoNotOptimize(log.EndTestRecord(place));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_JournalledTest)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
