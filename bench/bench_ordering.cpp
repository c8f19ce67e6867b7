#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// A large dictionary in file order: ascending numbers, frequencies mostly small as in real sources.
// Words either random letters, or numbered ones that share their first units ("word123", as
// generated test dictionaries have them), which defeats a comparison of leading units alone.
// The list is loaded from a dictionary file, as the study program holds it.
void fillDictionary(WordList& list, int wordCount, bool numberedWords)
{
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    std::geometric_distribution<int> frequency(0.4);
    QList<WordEntry> entries;
    entries.reserve(wordCount);
    for (int i = 1; i <= wordCount; ++i) {
        WordEntry& entry = entries.emplace_back();
        entry.number = i;
        if (numberedWords) {
            entry.word = (i % 7 == 0 ? u"Word"_s : u"word"_s) + QString::number(i);
        } else {
            const int n = length(generator);
            for (int k = 0; k < n; ++k)
                entry.word.append(QChar(char16_t((k == 0 && i % 7 == 0 ? u'A' : u'a') + letter(generator))));
        }
        entry.meaning = u"意味"_s;
        entry.frequency = 1 + frequency(generator);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.dic"_s);
    QString title;
    if (writeDictionary(path, u"Bench"_s, entries, DictionaryStorage::Plain) != DictionaryWriteError::None
        || loadDictionary(path, list, title).value != 0)
        qFatal("cannot write and load the benchmark's dictionary");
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
    fillDictionary(list, static_cast<int>(state.range(1)), state.range(2) != 0);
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
    fillDictionary(list, static_cast<int>(state.range(2)), state.range(3) != 0);
    list.setSortOrder(static_cast<SortOrder>(state.range(1)));
    CrtRandom random(1);
    for (auto _ : state) {
        shuffleUntimed(state, list, random);
        list.sortByFrequency(order, random);
        benchmark::DoNotOptimize(&list.at(1));
    }
}

} // namespace

BENCHMARK(primaryOrdering)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {100'000, 300'000}, {0, 1}})
    ->ArgNames({"sortOrder", "words", "numbered"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frequencyOrdering)
    ->ArgsProduct({{1, 2}, {1, 2, 3, 4, 5, 6}, {100'000, 300'000}, {0, 1}})
    ->ArgNames({"frequencyOrder", "sortOrder", "words", "numbered"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
