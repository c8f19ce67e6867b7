// The review ordering on a large dictionary: 100,000 words, a record file of 1,000,000 answers
// (50,000 tests of 20 over three years). From choosing "復習が必要な順" to the first card shown,
// in the study program's own window, and lexreport --memory on the same.
#include "BenchDictionary.h"
#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/records/RecordFileLock.h"
#include "core/study/LearnerMemory.h"
#include "core/study/SpeechOutput.h"
#include "gui/FontSubstitutes.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "lexreport/MemoryReport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

constexpr int kWords = 100000;
constexpr int kTests = 50000;
constexpr int kAnswers = 20;

class Silent final : public SpeechOutput
{
public:
    SpeechOutcome say(const Utterance&, const std::function<bool()>&) override { return SpeechOutcome::Done; }
};

QByteArray record(std::uint32_t time, std::uint32_t word, int result, int kind = 2)
{
    char text[17];
    std::snprintf(text, sizeof text, "%08X%06X%01X%01X", time, word, result, kind);
    return QByteArray(text, 16);
}

// The data tree with the dictionary, Ann's profile and her record file for it.
struct Tree
{
    QTemporaryDir dir;
    QString publicFolder = dir.filePath(u"public"_s);
    QString program = dir.filePath(u"program"_s) + u'/';
    std::int64_t now = QDateTime::currentSecsSinceEpoch();

    Tree()
    {
        QDir().mkpath(program + u"Pic"_s);
        QDir().mkpath(program + u"BGM"_s);
        const QString root = publicFolder + u"/Tessel/Lexfolio/"_s;
        QDir().mkpath(root + u"Dictionary"_s);
        QDir().mkpath(root + u"Data/Ann"_s);
        QList<WordEntry> words;
        words.reserve(kWords);
        for (int i = 1; i <= kWords; ++i) {
            WordEntry& e = words.emplace_back();
            e.number = i;
            e.word = u"word%1"_s.arg(i);
            e.meaning = u"意味%1"_s.arg(i);
        }
        if (writeDictionary(root + u"Dictionary/Bench.dic"_s, u"Bench"_s, words, DictionaryStorage::Plain)
            != DictionaryWriteError::None)
            qFatal("cannot write the dictionary");
        const UserProfile ann{u"Ann"_s, {}, u"Lee"_s, u"School"_s, u"1"_s, u"A"_s};
        QFile profile(profileFilePath(root + u"Data/"_s, UserKey(ann)));
        if (!profile.open(QIODevice::WriteOnly) || profile.write(*encodeProfileFile(ann)) < 0)
            qFatal("cannot write the profile");

        std::mt19937 random(7);
        std::uniform_int_distribution<std::uint32_t> word(1, kWords);
        std::bernoulli_distribution right(0.75);
        QByteArray bytes;
        bytes.reserve((kTests * (kAnswers + 2)) * 16);
        auto t = static_cast<std::uint32_t>(now - 3 * 365 * 86400);
        for (int test = 0; test < kTests; ++test) {
            bytes += record(t, 0xFFFFFF, 0, 0);
            for (int a = 0; a < kAnswers; ++a)
                bytes += record(t += 6, word(random), right(random) ? 1 : 0);
            bytes += record(t += 5, 0xFFFFFF, 0, 0);
            t += 1800;
        }
        QFile records(root + u"Data/Ann/Bench.dat"_s);
        if (!records.open(QIODevice::WriteOnly) || records.write(bytes) != bytes.size())
            qFatal("cannot write the record file");
    }
    QString root() const { return publicFolder + u"/Tessel/Lexfolio/"_s; }
};

Tree& tree()
{
    static Tree t;
    return t;
}

// The menu command in the study window: the record file read, the model, the order, the card.
// again = 0: the history read whole, as when it is chosen at once after the dictionary's load
// (before the reading begun there is done); 1: chosen again on the same file, as after a run.
void chooseReviewOrder(benchmark::State& state)
{
    const bool again = state.range(0) != 0;
    CLexfolioDoc doc(tree().publicFolder, tree().program);
    doc.profile = {u"Ann"_s, {}, u"Lee"_s, u"School"_s, u"1"_s, u"A"_s};
    CLexfolioView* view = nullptr;
    auto frame = assembleMainWindow(doc, [&view](CLexfolioDoc& d, QSize area) {
        view = new CLexfolioView(d, area);
        return view;
    });
    view->setSpeechOutput([] { return std::make_unique<Silent>(); });
    frame->show();
    QCoreApplication::processEvents();
    view->control<QComboBox>(CLexfolioView::kDictionaryChoiceId)->setEditText(u"Bench"_s);
    view->control<QPushButton>(CLexfolioView::kLoadId)->click();
    if (doc.words().count() != kWords)
        state.SkipWithError("the dictionary did not load");
    CommandTable& commands = frame->commands();
    commands.action(LexfolioCommands::kReviewNeed)->trigger();
    for (auto _ : state) {
        state.PauseTiming();
        commands.action(LexfolioCommands::kNumberAscending)->trigger();
        if (!again) {
            // Bob's missing file takes the place of Ann's history, which is then read whole.
            doc.profile.firstName = u"Bob"_s;
            doc.orderForReview();
            doc.profile.firstName = u"Ann"_s;
        }
        state.ResumeTiming();
        commands.action(LexfolioCommands::kReviewNeed)->trigger();
        benchmark::DoNotOptimize(&doc.words().current());
    }
    state.counters["first"] = doc.words().current().number;
}

// The model alone: the record file's bytes to every word's state.
void memoryOfTheRecordFile(benchmark::State& state)
{
    const QByteArray bytes = *readRecordFile(tree().root() + u"Data/Ann/Bench.dat"_s);
    std::size_t words = 0;
    for (auto _ : state) {
        const LearnerMemory memory = LearnerMemory::fromRecords(bytes);
        words = memory.words().size();
        benchmark::DoNotOptimize(memory.words().data());
    }
    state.counters["words"] = static_cast<double>(words);
}

// lexreport --memory in process: profile, dictionary, record file, model, order and the listing.
void memoryListingOfTheTool(benchmark::State& state)
{
    MemoryListingRequest request;
    request.dataFolder = tree().root() + u"Data/"_s;
    request.dictionaryFolder = tree().root() + u"Dictionary/"_s;
    request.learnerKey = u"Ann_Lee"_s;
    request.dictionaryName = u"Bench"_s;
    request.now = tree().now;
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray out;
        QString note;
        if (memoryListing(request, out, note) != MemoryListingResult::Listed)
            state.SkipWithError("nothing listed");
        size = out.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

} // namespace

BENCHMARK(chooseReviewOrder)->Arg(0)->Arg(1)->ArgName("again")->Unit(benchmark::kMillisecond);
BENCHMARK(memoryOfTheRecordFile)->Unit(benchmark::kMillisecond);
BENCHMARK(memoryListingOfTheTool)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The window saves its placement on close: never into the real user's settings.
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    return runBenchmarks<QApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(u"Tessel"_s);
        QCoreApplication::setApplicationName(u"Lexfolio"_s);
        registerFontSubstitutes();
        tree();
    });
}
