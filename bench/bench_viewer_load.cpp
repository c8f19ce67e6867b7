// The results viewer's load of a learner with a long history: 50 record files of 20,000 answers
// each, in tests of 20, each with its 10,000-word dictionary, to all computed lists.
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/records/RecordFormat.h"
#include "core/viewer/ViewerLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Times loadViewerResults on generated folders, with plain and with encoded dictionaries.
// BM_ViewerLoad gets the folders from learner, which writes them on the first request for a
// storage and hands back the same ones afterwards, so the writing stays outside the timed loop.
// Each iteration then loads everything afresh, checks the counts and frees the result with the
// clock stopped.
constexpr int kFiles = 50;
constexpr int kAnswersPerFile = 20'000;
constexpr int kAnswersPerTest = 20;
constexpr int kWords = 10'000;

QList<WordEntry> makeEntries()
{
    QList<WordEntry> entries;
    entries.reserve(kWords);
    for (int i = 1; i <= kWords; ++i) {
        WordEntry e;
        e.number = i;
        e.word = u"word%1"_s.arg(i);
        e.meaning = u"意味%1・使い方"_s.arg(i);
        e.wordForm = i % 7 + 1;
        e.partOfSpeech = i % 10 + 1;
        // Word 49 falls in Unit 1 and word 50 in Unit 2, so Unit 1 holds 49 words and Unit 201
        // only word 10,000.
        e.section = u"Unit %1"_s.arg(i / 50 + 1);
        e.example = u"She will ^word%1^ the letter tomorrow."_s.arg(i);
        e.exampleTranslation = u"彼女は明日その手紙を^%1^するだろう。"_s.arg(i);
        entries.append(std::move(e));
    }
    return entries;
}

// A learner's folders, written once per storage: Data/Ann/ and Dictionary/.
struct Learner
{
    QTemporaryDir root;
    QString records;
    QString dictionaries;
};

const Learner& learner(DictionaryStorage storage)
{
    static std::map<DictionaryStorage, std::unique_ptr<Learner>> made;
    auto& slot = made[storage];
    if (slot)
        return *slot;
    slot = std::make_unique<Learner>();
    slot->records = slot->root.filePath(u"Data/Ann/"_s);
    slot->dictionaries = slot->root.filePath(u"Dictionary/"_s);
    QDir().mkpath(slot->records);
    QDir().mkpath(slot->dictionaries);
    const QList<WordEntry> entries = makeEntries();
    // Seeded anew for each storage, so the plain and encoded runs load identical answers and
    // differ only in their dictionaries.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> word(1, kWords);
    std::uniform_int_distribution<int> percent(1, 100);
    for (int f = 0; f < kFiles; ++f) {
        const QString name = u"Book%1"_s.arg(f, 2, 10, QChar(u'0'));
        writeBenchDictionary(slot->dictionaries + name + u".dic"_s, entries, storage, name);
        QByteArray bytes;
        // 20,000 answers plus an opening and a closing marker for each of 1,000 tests: 22,000
        // records.
        bytes.reserve((kAnswersPerFile + 2 * kAnswersPerFile / kAnswersPerTest) * kRecordSize);
        // A test moves the time on by 117 over its answers, 5 to the closing marker and 600 before
        // the next test, 722 in all. The 1,000 tests of a file span 722,000, so it ends before the
        // next file starts, 1,000,000 later.
        std::int64_t time = 0x6B000000 + f * 1'000'000;
        for (int t = 0; t < kAnswersPerFile / kAnswersPerTest; ++t) {
            bytes += formatTestRecord(TestRecord{time, kMarkerNumber, 0, 0});
            for (int a = 0; a < kAnswersPerTest; ++a) {
                time += 3 + a % 7;
                bytes += formatTestRecord(TestRecord{time, word(random), percent(random) <= 70 ? 1 : 0, 2});
            }
            bytes += formatTestRecord(TestRecord{time += 5, kMarkerNumber, 0, 0});
            time += 600;
        }
        QFile file(slot->records + name + u".dat"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the record file of %s", qPrintable(name));
    }
    return *slot;
}

void BM_ViewerLoad(benchmark::State& state)
{
    const auto storage = state.range(0) ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    const Learner& l = learner(storage);
    for (auto _ : state) {
        auto results = std::make_unique<ViewerResults>(loadViewerResults(l.records, l.dictionaries).value);
        // 1,000 tests in each of 50 files make 50,000 entries. An incomplete load leaves the loop
        // here, before last() is called on a list that could be empty.
        if (results->recordFileCount != kFiles || results->testEntries.size() != kFiles * 1000) {
            state.SkipWithError("the learner did not load");
            break;
        }
        benchmark::DoNotOptimize(results->chartPoints.last().position);
        // Freeing the lists belongs to the next reload; kept out of the time.
        state.PauseTiming();
        results.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles * kAnswersPerFile);
    state.SetLabel(storage == DictionaryStorage::Encoded ? "encoded dictionaries" : "plain dictionaries");
}

// Measured by wall clock, so the reported rate is answers per elapsed second, at 1,000,000 answers
// an iteration.
BENCHMARK(BM_ViewerLoad)->Arg(0)->Arg(1)->ArgName("encoded")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
