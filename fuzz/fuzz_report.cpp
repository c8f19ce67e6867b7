// The class report on a data tree of one learner made from the input: a profile, a dictionary and
// a record file, placed where the report looks for them. Each learner's figures must be those of
// the viewer's own reading of the same files.
#include "FuzzSupport.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/learners/LearnerName.h"
#include "core/learners/UserProfile.h"
#include "core/viewer/ViewerLoad.h"
#include "lexreport/ClassReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_tree;

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(bytes.data(), bytes.size()) == bytes.size());
}

// Input: two bytes each for the lengths of the profile and the dictionary, then the profile, the
// dictionary and the record file.
struct Parts
{
    QByteArrayView profile, dictionary, records;
};

Parts split(QByteArrayView input)
{
    Parts parts;
    if (input.size() < 4)
        return parts;
    const auto length = [&](qsizetype at) {
        return static_cast<qsizetype>(
            static_cast<unsigned char>(input[at]) | static_cast<unsigned char>(input[at + 1]) << 8);
    };
    QByteArrayView rest = input.sliced(4);
    const qsizetype profile = std::min(length(0), rest.size());
    parts.profile = rest.first(profile);
    rest = rest.sliced(profile);
    const qsizetype dictionary = std::min(length(2), rest.size());
    parts.dictionary = rest.first(dictionary);
    parts.records = rest.sliced(dictionary);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    fuzzKeepLibraryLoaded(CodexaLibrary::fileName());
    // Memory-backed where there is one: every run writes its tree anew.
    const QString shm = QStringLiteral("/dev/shm");
    g_tree = std::make_unique<QTemporaryDir>(QDir(shm).exists()
                                                 ? shm + QStringLiteral("/fuzz-report-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/fuzz-report-XXXXXX"));
    FUZZ_REQUIRE(g_tree->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const Parts parts = split(input);
    const QString dataFolder = g_tree->path() + QStringLiteral("/Data/");
    const QString dictionaries = g_tree->path() + QStringLiteral("/Dictionary/");
    // Only the last run's learner folder goes; the rest is written over.
    static QString lastRecordFolder;
    if (!lastRecordFolder.isEmpty())
        QDir(lastRecordFolder).removeRecursively();
    lastRecordFolder.clear();
    FUZZ_REQUIRE(QDir().mkpath(dataFolder) && QDir().mkpath(dictionaries));

    writeFile(dataFolder + QStringLiteral("learner.ini"), parts.profile);
    writeFile(dictionaries + QStringLiteral("D.dic"), parts.dictionary);
    const UserProfile profile = decodeProfileFile(parts.profile);
    // The record folder as the report and the viewer find it; an empty first name's is Data itself.
    const std::optional<QString> folder = learnerRecordFolder(dataFolder, profile.firstName);
    const bool usable = folder.has_value();
    const QString recordFolder = folder.value_or(QString());
    if (usable && (profile.firstName.isEmpty() || QDir().mkdir(recordFolder))) {
        lastRecordFolder = recordFolder;
        writeFile(recordFolder + QStringLiteral("D.dat"), parts.records);
    }

    int problems = 0;
    const QList<DictionaryReport> reports = buildClassReport(
        dataFolder, dictionaries, {}, [&](const QString&) { ++problems; });
    FUZZ_REQUIRE(reports.size() <= 1);
    const QByteArray csv = classReportCsv(reports);
    FUZZ_REQUIRE(csv.startsWith("\xEF\xBB\xBF"));
    if (reports.isEmpty())
        return 0;

    FUZZ_REQUIRE(usable && reports.front().learners.size() == 1);
    const LearnerFigures& figures = reports.front().learners.front();
    const ViewerResults viewer = loadViewerResults(recordFolder, dictionaries).value;
    FUZZ_REQUIRE(viewer.files.size() == 1);
    FUZZ_REQUIRE(figures.tests == viewer.files.front().testCount);
    int answers = 0;
    for (const TestEntry& t : viewer.testEntries)
        answers += t.questions;
    FUZZ_REQUIRE(figures.answers == answers);
    FUZZ_REQUIRE(figures.right >= 0 && figures.right <= figures.answers);
    FUZZ_REQUIRE(figures.mostMissed.size() <= 5);
    for (const QString& word : figures.mostMissed) {
        bool found = false;
        for (qsizetype i = 0; i < viewer.missedWords.size() && !found; ++i)
            found = !viewer.missedWords[i].isHeader() && viewer.missedWordText(i) == word;
        FUZZ_REQUIRE(found);
    }
    return 0;
}
