// The word search over a dictionary of 100,000 words: the search alone, and the search with the
// dialog's list filled and painted, for a text that finds a few hundred words and for one that
// finds every word. Run from a Release build.
#include "core/dictionary/WordList.h"
#include "core/study/WordSearch.h"
#include "gui/FontSubstitutes.h"
#include "Lexfolio/CmyFindDlg.h"
#include "Lexfolio/SearchResultsModel.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWordCount = 100000;

// Word-like texts of 3 to 12 letters, one in seven capitalised; with everyWord each contains
// "ent" somewhere, as a search for it would find every one.
const WordList& dictionary(bool everyWord)
{
    static WordList lists[2];
    WordList& list = lists[everyWord ? 1 : 0];
    if (list.count() > 0)
        return list;
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    for (int i = 1; i <= kWordCount; ++i) {
        WordEntry& entry = list.appendEntry();
        entry.number = i;
        const int n = length(generator);
        for (int k = 0; k < n; ++k)
            entry.word.append(QChar(char16_t((k == 0 && i % 7 == 0 ? u'A' : u'a') + letter(generator))));
        if (everyWord)
            entry.word.insert(static_cast<qsizetype>(generator() % static_cast<unsigned>(n)), u"ent"_s);
        entry.wordKey = makeWordKey(entry.word);
        entry.meaning = u"意味の説明 "_s + QString::number(i);
    }
    return list;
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

BENCHMARK(searchOnly)->Arg(0)->Arg(1)->ArgName("everyWord")->Unit(benchmark::kMillisecond);
BENCHMARK(searchShown)->Arg(0)->Arg(1)->ArgName("everyWord")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
