// Loading and parsing whole dictionaries, plain and encoded, as the study program does on "読込み".
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Records shaped like a school dictionary's: short word, Japanese meaning, a two-line example.
QList<WordEntry> makeEntries(int count)
{
    QList<WordEntry> entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i) {
        WordEntry e;
        e.number = i;
        e.word = u"word%1"_s.arg(i);
        e.baseForm = i % 3 ? QString() : u"base%1"_s.arg(i);
        e.meaning = u"意味%1・使い方"_s.arg(i);
        e.wordForm = i % 7 + 1;
        e.partOfSpeech = i % 10 + 1;
        e.frequency = i % 5;
        e.section = u"Unit %1"_s.arg(i / 50 + 1);
        e.occurrence = u"p.%1"_s.arg(i / 20 + 1);
        e.example = u"She will ^word%1^ the letter tomorrow.\r\nHe did not."_s.arg(i);
        e.exampleTranslation = u"彼女は明日その手紙を^%1^するだろう。\r\n彼はしなかった。"_s.arg(i);
        entries.append(std::move(e));
    }
    return entries;
}

// One file per size and storage, written once per run.
const QString& dictionaryFile(int count, DictionaryStorage storage)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, DictionaryStorage>, QString> files;
    const auto key = std::make_pair(count, storage);
    auto it = files.find(key);
    if (it == files.end()) {
        const QString path = dir.filePath(
            u"%1_%2.dic"_s.arg(count).arg(storage == DictionaryStorage::Encoded ? u"encoded"_s : u"plain"_s));
        const auto error = writeDictionary(path, u"Bench"_s, makeEntries(count), storage);
        if (error != DictionaryWriteError::None)
            qFatal("cannot write %s: %s", qPrintable(path), qPrintable(dictionaryWriteErrorText(error)));
        it = files.emplace(key, path).first;
    }
    return it->second;
}

void BM_LoadDictionary(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto storage = state.range(1) ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    const QString& path = dictionaryFile(count, storage);
    for (auto _ : state) {
        auto words = std::make_unique<WordList>();
        QString title;
        if (loadDictionary(path, *words, title).value != 0 || words->count() != count) {
            state.SkipWithError("the dictionary did not load");
            break;
        }
        benchmark::DoNotOptimize(words->at(count).meaning.size());
        // Freeing the list is the document's business on the next load; keep it out of the time.
        state.PauseTiming();
        words.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(storage == DictionaryStorage::Encoded ? "encoded" : "plain");
}

BENCHMARK(BM_LoadDictionary)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"words", "encoded"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The decoding library is looked for beside the program, which needs the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
