#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int wordCount = 100000;

// A large dictionary in file order: ascending numbers, word-like keys with shared beginnings and
// repeats, frequencies mostly small as in real sources.
void fillDictionary(WordList& list)
{
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    std::geometric_distribution<int> frequency(0.4);
    for (int i = 1; i <= wordCount; ++i) {
        WordEntry& entry = list.appendEntry();
        entry.number = i;
        const int n = length(generator);
        for (int k = 0; k < n; ++k)
            entry.word.append(QChar(char16_t((k == 0 && i % 7 == 0 ? u'A' : u'a') + letter(generator))));
        entry.wordKey = makeWordKey(entry.word);
        entry.meaning = u"意味"_s;
        entry.frequency = 1 + frequency(generator);
    }
}

// Each run starts from a shuffled list, so no ordering gets the easy case of sorted input.
void shuffleUntimed(benchmark::State& state, WordList& list, CrtRandom& random)
{
    state.PauseTiming();
    list.sortWords(SortOrder::Random1, random);
    state.ResumeTiming();
}

void primaryOrdering(benchmark::State& state)
{
    const auto order = static_cast<SortOrder>(state.range(0));
    WordList list;
    fillDictionary(list);
    CrtRandom random(1);
    for (auto _ : state) {
        shuffleUntimed(state, list, random);
        list.sortWords(order, random);
        benchmark::DoNotOptimize(&list.at(1));
    }
}

// Frequency ordering on top of a primary ordering: (frequency order, primary order).
void frequencyOrdering(benchmark::State& state)
{
    const auto order = static_cast<FrequencyOrder>(state.range(0));
    WordList list;
    fillDictionary(list);
    list.setSortOrder(static_cast<SortOrder>(state.range(1)));
    CrtRandom random(1);
    for (auto _ : state) {
        shuffleUntimed(state, list, random);
        list.sortByFrequency(order, random);
        benchmark::DoNotOptimize(&list.at(1));
    }
}

} // namespace

BENCHMARK(primaryOrdering)->DenseRange(1, 6)->ArgName("sortOrder")->Unit(benchmark::kMillisecond);
BENCHMARK(frequencyOrdering)
    ->ArgsProduct({{1, 2}, {1, 2, 3, 4, 5, 6}})
    ->ArgNames({"frequencyOrder", "sortOrder"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
