#pragma once

// What the benchmarks share: word lists shaped like a school dictionary, dictionary files written
// once per run, and the main function.
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/WordEntry.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <type_traits>
#include <utility>

// count records shaped like a school dictionary's: word i is "word<i>", a Japanese meaning, a
// two-line example with its translation, every third with a base form.
inline QList<WordEntry> schoolEntries(int count)
{
    QList<WordEntry> entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i) {
        WordEntry e;
        e.number = i;
        e.word = QStringLiteral("word%1").arg(i);
        e.wordKey = e.word;
        e.baseForm = i % 3 ? QString() : QStringLiteral("base%1").arg(i);
        e.meaning = QStringLiteral("意味%1・使い方").arg(i);
        e.wordForm = i % 7 + 1;
        e.partOfSpeech = i % 10 + 1;
        e.frequency = i % 5;
        e.section = QStringLiteral("Unit %1").arg(i / 50 + 1);
        e.occurrence = QStringLiteral("p.%1").arg(i / 20 + 1);
        e.example = QStringLiteral("She will ^word%1^ the letter tomorrow.\r\nHe did not.").arg(i);
        e.exampleTranslation = QStringLiteral("彼女は明日その手紙を^%1^するだろう。\r\n彼はしなかった。").arg(i);
        entries.append(std::move(e));
    }
    return entries;
}

// Writes entries as the dictionary file path, titled title; a benchmark cannot go on without it.
inline void writeBenchDictionary(const QString& path, const QList<WordEntry>& entries,
    DictionaryStorage storage = DictionaryStorage::Plain, const QString& title = QStringLiteral("Bench"))
{
    const DictionaryWriteError error = writeDictionary(path, title, entries, storage);
    if (error != DictionaryWriteError::None)
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(dictionaryWriteErrorText(error)));
}

// The dictionary file for key in a temporary folder of the run, named fileName and written from
// makeEntries() on the first call for that key.
template <class Key, class MakeEntries> const QString& benchDictionaryOnce(
    const Key& key, const QString& fileName, DictionaryStorage storage, MakeEntries makeEntries)
{
    static QTemporaryDir dir;
    static std::map<Key, QString> files;
    auto it = files.find(key);
    if (it == files.end()) {
        const QString path = dir.filePath(fileName);
        writeBenchDictionary(path, makeEntries(), storage);
        it = files.emplace(key, path).first;
    }
    return it->second;
}

// Runs the benchmarks the command line names while an application object of type App lives (the
// decoding library is looked for beside the program, which needs one), after setUp(). A widget
// application draws offscreen unless QT_QPA_PLATFORM says otherwise.
template <class App, class SetUp = void (*)()> int runBenchmarks(
    int argc, char** argv, SetUp setUp = [] {})
{
    if (!std::is_same_v<App, QCoreApplication> && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
