// Loading and parsing whole dictionaries, plain and encoded, as the study program does on "読込み".
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <map>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// One file per size and storage, written once per run.
const QString& dictionaryFile(int count, DictionaryStorage storage)
{
    const QString name = u"%1_%2.dic"_s.arg(count).arg(
        storage == DictionaryStorage::Encoded ? u"encoded"_s : u"plain"_s);
    return benchDictionaryOnce(std::make_pair(count, storage), name, storage, [count] { return schoolEntries(count); });
}

// Bytes the allocator has handed out and not had back; 0 where it cannot say.
double heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

void BM_LoadDictionary(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto storage = state.range(1) ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    const QString& path = dictionaryFile(count, storage);
    // What the loaded list holds on the heap.
    double keptBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        state.ResumeTiming();
        auto words = std::make_unique<WordList>();
        QString title;
        if (loadDictionary(path, *words, title).value != 0 || words->count() != count) {
            state.SkipWithError("the dictionary did not load");
            break;
        }
        benchmark::DoNotOptimize(words->at(count).meaning.size());
        // Freeing the list is the document's business on the next load; keep it out of the time.
        state.PauseTiming();
        keptBytes = heapInUse() - before;
        words.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["list_MiB"] = keptBytes / (1024 * 1024);
    state.SetLabel(storage == DictionaryStorage::Encoded ? "encoded" : "plain");
}

BENCHMARK(BM_LoadDictionary)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"words", "encoded"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
