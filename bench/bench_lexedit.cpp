// The word-list editor on large lists: opening a dictionary into the table, pasting rows from a
// spreadsheet's clipboard, finding a word, checking the list, saving it.
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/platform/DataTree.h"
#include "Lexedit/CLexeditDoc.h"
#include "Lexedit/CLexeditView.h"
#include "Lexedit/DictionaryCheck.h"
#include "Lexedit/WordFind.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace lexedit;

namespace {

// Created on first use and shared by the benchmarks of the run. QTemporaryDir removes the folder
// when the static is destroyed at exit.
QTemporaryDir& tree()
{
    static QTemporaryDir dir;
    return dir;
}

// Called for each new Editor. mkpath() also succeeds when the folder already exists, so repeated
// calls do no harm.
DataPaths treePaths()
{
    const DataPaths paths = DataPaths::make(tree().path() + u"/public/"_s, tree().path() + u"/bin/"_s);
    QDir().mkpath(paths.dictionaryFolder);
    return paths;
}

// count matters on the first call only: later calls return the same file whatever they pass.
// Callers must therefore agree on one size, as the two benchmarks registered with 100'000 do.
const QString& dictionaryFile(int count)
{
    static QString path;
    if (path.isEmpty()) {
        path = tree().filePath(u"big.dic"_s);
        writeBenchDictionary(path, schoolEntries(count));
    }
    return path;
}

// The document and its table, shown offscreen as the teacher sees them.
struct Editor
{
    Editor()
        : document(treePaths())
        , view(document)
    {
        // A fixed size keeps the painted area the same from run to run.
        view.resize(1000, 700);
        view.show();
        // Handles the events that showing the window has queued, so they do not spill into the
        // caller's timed part.
        QApplication::processEvents();
    }
    // Must stay declared before view, which is constructed from it. Members are destroyed in
    // reverse order, so the view goes first.
    CLexeditDoc document;
    CLexeditView view;
};

void BM_OpenDictionary(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString& path = dictionaryFile(count);
    for (auto _ : state) {
        state.PauseTiming();
        // A new editor for each pass, made and destroyed with the timer paused, so that every
        // opening starts from the same state.
        auto editor = std::make_unique<Editor>();
        state.ResumeTiming();
        // SkipWithError does not leave a range-based loop by itself, hence the break here and in
        // the loops below.
        if (!editor->document.openFile(path) || editor->document.model().count() != count) {
            state.SkipWithError("the dictionary did not open");
            break;
        }
        // The table laid out and painted once, the problem list filled.
        editor->view.table()->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenDictionary)->Arg(100'000)->ArgName("words")->Unit(benchmark::kMillisecond);

void BM_PasteRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool html = state.range(1) != 0;
    QString text = html ? u"<table>"_s : QString();
    // arg() replaces both occurrences of %1. Row 7 is "word7", a tab and "意味7" as text, or the
    // same two values in table cells as HTML.
    for (int i = 1; i <= rows; ++i)
        text += html ? u"<tr><td>word%1</td><td>意味%1</td></tr>\n"_s.arg(i) : u"word%1\t意味%1\r\n"_s.arg(i);
    if (html)
        text += u"</table>"_s;
    // Holds one format only, so pasteFrom() cannot fall back on the other. The same object serves
    // every pass.
    QMimeData data;
    if (html)
        data.setHtml(text);
    else
        data.setText(text);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>();
        // Done while the timer is paused. The check below expects exactly rows entries, so the
        // pasted ones must be the only ones in the list.
        editor->document.newList(u"Bench"_s);
        state.ResumeTiming();
        editor->view.pasteFrom(data);
        editor->view.table()->viewport()->repaint();
        QApplication::processEvents();
        if (editor->document.model().count() != rows) {
            state.SkipWithError("not every row was pasted");
            break;
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetLabel(html ? "html" : "text");
}
// Gives two runs of 10'000 rows, one pasted as plain text and one as HTML.
BENCHMARK(BM_PasteRows)->ArgsProduct({{10'000}, {0, 1}})->ArgNames({"rows", "html"})->Unit(benchmark::kMillisecond);

void BM_FindOverAllRows(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QList<WordEntry> entries = schoolEntries(count);
    const QList<int> columns{1, 3, 10, 11};
    // Found only in the last row's translation: every cell before it is looked at.
    const QString needle = u"^%1^"_s.arg(count);
    for (auto _ : state) {
        // The search starts at the first row and the first listed column. For 100'000 words the
        // needle is "^100000^"; the last example holds "^word100000^", which does not contain it.
        // Rows count from 0, so the hit must be at count - 1.
        const auto found = WordFind::next(entries, columns, WordFind::Cell{0, 1}, needle, Qt::CaseInsensitive);
        if (!found || found->row != count - 1) {
            state.SkipWithError("not found");
            break;
        }
        benchmark::DoNotOptimize(found->row);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FindOverAllRows)->Arg(100'000)->ArgName("words")->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Editor editor;
    QList<WordEntry> entries = schoolEntries(count);
    // Words in an order of their own, so that the sort has work to do.
    std::reverse(entries.begin(), entries.end());
    editor.document.model().resetEntries(entries);
    for (auto _ : state) {
        editor.view.sortByColumn(1);
        // Inside the timed part, so that the work the sort leaves to the event loop is counted.
        QApplication::processEvents();
        state.PauseTiming();
        // Puts the reversed order back without timing it, so each pass sorts the same input. This
        // relies on the sort being a single undo step.
        editor.document.undoStack().undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortByColumn)->Arg(100'000)->ArgName("words")->Unit(benchmark::kMillisecond);

void BM_CheckList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QList<WordEntry> entries = schoolEntries(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(DictionaryCheck::run(entries, u"Bench"_s).size());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CheckList)->Arg(100'000)->ArgName("words")->Unit(benchmark::kMillisecond);

void BM_SaveDictionary(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Editor editor;
    editor.document.openFile(dictionaryFile(count));
    // The name is appended without a separator, so dictionaryFolder has to end with one. The
    // target is not the file opened above, so saving leaves the input of BM_OpenDictionary as it
    // was. Every pass writes to this same path.
    const QString target = editor.document.paths().dictionaryFolder + u"Saved.dic"_s;
    for (auto _ : state) {
        if (editor.document.saveDictionary(target, DictionaryStorage::Plain) != CLexeditDoc::SaveResult::Saved) {
            state.SkipWithError("not saved");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveDictionary)->Arg(100'000)->ArgName("words")->Unit(benchmark::kMillisecond);

} // namespace

// Widgets need a QApplication. It exists before a benchmark runs, and so before tree() and
// dictionaryFile() create their statics.
int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
