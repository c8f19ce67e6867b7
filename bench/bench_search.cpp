// The word search over a dictionary of 100,000 words loaded from its file: the first search after
// the load (and at 1,000,000 words), the search alone, and the search with the dialog's list
// filled and painted, for a text that finds a few hundred words and for one that finds every
// word. Run from a Release build.
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/study/WordSearch.h"
#include "gui/FontSubstitutes.h"
#include "Lexfolio/CmyFindDlg.h"
#include "Lexfolio/SearchResultsModel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <utility>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

constexpr int kWordCount = 100000;

// Word-like texts of 3 to 12 letters, one in seven capitalised; with everyWord each contains
// "ent" somewhere, as a search for it would find every one.
QList<WordEntry> makeEntries(int count, bool everyWord)
{
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    QList<WordEntry> entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i) {
        WordEntry entry;
        entry.number = i;
        const int n = length(generator);
        for (int k = 0; k < n; ++k)
            entry.word.append(QChar(char16_t((k == 0 && i % 7 == 0 ? u'A' : u'a') + letter(generator))));
        if (everyWord)
            entry.word.insert(static_cast<qsizetype>(generator() % static_cast<unsigned>(n)), u"ent"_s);
        entry.meaning = u"意味の説明 "_s + QString::number(i);
        entries.append(std::move(entry));
    }
    return entries;
}

// The words as a dictionary file, written once per run, which the list is loaded from as the
// study program loads it on "読込み".
const QString& dictionaryFile(int count, bool everyWord)
{
    return benchDictionaryOnce(std::make_pair(count, everyWord), u"%1_%2.dic"_s.arg(count).arg(everyWord ? 1 : 0),
        DictionaryStorage::Plain, [=] { return makeEntries(count, everyWord); });
}

void load(WordList& list, int count, bool everyWord)
{
    QString title;
    if (loadDictionary(dictionaryFile(count, everyWord), list, title).value != 0 || list.count() != count)
        qFatal("the dictionary did not load");
}

const WordList& dictionary(bool everyWord)
{
    static WordList lists[2];
    WordList& list = lists[everyWord ? 1 : 0];
    if (list.count() == 0)
        load(list, kWordCount, everyWord);
    return list;
}

// Bytes the program has taken from the heap and not given back, mapped blocks included.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

const QString& searchText(bool everyWord)
{
    // "Ent" finds words written in either case: about 0.1 % of the random words.
    static const QString texts[2] = {u"Ent"_s, u"ENT"_s};
    return texts[everyWord ? 1 : 0];
}

void searchOnly(benchmark::State& state)
{
    const bool everyWord = state.range(0) != 0;
    const WordList& list = dictionary(everyWord);
    int found = 0;
    for (auto _ : state) {
        QList<SearchHit> hits;
        found = Search(list, searchText(everyWord), hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = found;
}

// The first search after "読込み": the list as the loader leaves it. Besides the time, the heap
// the search took (heapMiB) next to what its results hold (resultsMiB).
void firstSearch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool everyWord = state.range(1) != 0;
    dictionaryFile(count, everyWord);
    int found = 0;
    double heap = 0;
    double results = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<WordList>();
        load(*list, count, everyWord);
        QList<SearchHit> hits;
        const double before = heapInUse();
        state.ResumeTiming();

        found = Search(*list, searchText(everyWord), hits);
        benchmark::DoNotOptimize(hits.data());

        state.PauseTiming();
        heap = std::max(heap, heapInUse() - before);
        results = static_cast<double>(hits.capacity()) * sizeof(SearchHit);
        hits = {};
        list.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = found;
    state.counters["heapMiB"] = heap / (1 << 20);
    state.counters["resultsMiB"] = results / (1 << 20);
}

// From the press of "検索" to the list painted with its rows: the search, the dialog's values
// and list, and one full paint of the list's visible rows.
void searchShown(benchmark::State& state)
{
    const bool everyWord = state.range(0) != 0;
    const WordList& list = dictionary(everyWord);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<CmyFindDlg>();
        dialog->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        dialog->setSearchText(searchText(everyWord));
        dialog->searchWords(list);
        dialog->showValues();
        dialog->list()->viewport()->repaint();
        rows = dialog->list()->model()->rowCount();

        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(firstSearch)
    ->ArgsProduct({{kWordCount, 1'000'000}, {0, 1}})
    ->ArgNames({"words", "everyWord"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(searchOnly)->Arg(0)->Arg(1)->ArgName("everyWord")->Unit(benchmark::kMillisecond);
BENCHMARK(searchShown)->Arg(0)->Arg(1)->ArgName("everyWord")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { registerFontSubstitutes(); });
}
