#include "lexreport/ClassReport.h"

#include "lexreport/MemoryReport.h"

#include "core/dictionary/DictionaryReader.h"
#include "core/learners/LearnerName.h"
#include "core/platform/ProcessorCount.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordFileLock.h"
#include "core/records/RecordFormat.h"
#include "core/text/CsvWriter.h"
#include "core/text/FolderPath.h"
#include "core/viewer/ViewerDictionary.h"
#include "core/viewer/ViewerLoad.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Grades and classes as a Japanese input method may give them ("１", "Ａ") match what a teacher
// types ("1", "a"); the profile's own text is what the report prints.
QString classKey(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

bool inSelection(const QString& value, const QString& wanted)
{
    return wanted.isEmpty() || classKey(value) == classKey(wanted);
}

// Why the viewer's reading passes over a file of the record folder that is named like a record
// file; the reading itself decides which files it takes.
QString skippedRecordFileReason(const QFileInfo& file)
{
    if (file.isSymLink() || !file.isFile())
        return QCoreApplication::translate("lexreport", "it is not a regular file");
    if (file.size() == 0)
        return QCoreApplication::translate("lexreport", "the file is empty");
    if (!viewerReadsRecordFileOfSize(file.size()))
        return QCoreApplication::translate("lexreport", "its length (%1 bytes) is not a multiple of %2 bytes")
            .arg(file.size())
            .arg(kRecordSize);
    return QCoreApplication::translate("lexreport", "its name is not that of a record file (NAME.dat)");
}

// The record-like files of a folder (".dat" in any letter case) that the viewer's reading leaves
// out of `taken`, each given to problem with its reason.
void reportSkippedRecordFiles(
    const QString& folder, const QStringList& taken, const std::function<void(const QString&)>& problem)
{
    const QSet<QString> read(taken.begin(), taken.end());
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!file.fileName().endsWith(u".dat"_s, Qt::CaseInsensitive) || read.contains(file.fileName()))
            continue;
        problem(QCoreApplication::translate("lexreport", "%1: skipped: %2")
                    .arg(folder + file.fileName(), skippedRecordFileReason(file)));
    }
}

} // namespace

QString reportDateText(std::int64_t time)
{
    if (time == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(time).toString(u"yyyy-MM-dd"_s);
}

QString reportPercentText(double percent)
{
    return percent < 0 ? QString() : QString::asprintf("%.1f", percent);
}

namespace {

// One record file of a learner, read and computed on a worker.
struct RecordFileJob
{
    const UserProfile* learner = nullptr;
    QString path;
    QString fileName;
    QString dictionary;
    RecordFileStatus status = RecordFileStatus::Read;
    bool complete = false; // it holds a complete test
    LearnerFigures figures;
    WrongAnswerCounts wrong;
};

// What one profile file gives: its problems in the order they arise, then its record files.
struct ProfileJob
{
    QStringList problems;
    std::optional<UserProfile> learner;
    QString recordFolder;
    std::size_t firstFile = 0;
    std::size_t fileCount = 0;
};

// A dictionary, read once for the whole class by the first worker that needs it.
struct LoadedDictionary
{
    std::once_flag once;
    ViewerDictionary dictionary;
    QString title;
    QStringList messages;
    bool messagesGiven = false;
};

class DictionaryCache
{
public:
    explicit DictionaryCache(const QString& folder)
        : m_folder(folder)
    {
    }

    LoadedDictionary& get(const QString& name)
    {
        LoadedDictionary* entry = nullptr;
        {
            const std::lock_guard guard(m_lock);
            std::unique_ptr<LoadedDictionary>& slot = m_entries[name];
            if (!slot)
                slot = std::make_unique<LoadedDictionary>();
            entry = slot.get();
        }
        std::call_once(entry->once, [&] {
            Result<ViewerDictionary> loaded = ViewerDictionary::load(m_folder, name);
            for (const Message& m : std::as_const(loaded.messages))
                entry->messages.append(m.text);
            entry->dictionary = std::move(loaded.value);
            entry->title = readDictionaryTitle(withSlash(m_folder) + name + u".dic"_s).value_or(QString());
        });
        return *entry;
    }

    // Only after the workers are done.
    LoadedDictionary* find(const QString& name) const
    {
        const auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : it->second.get();
    }

private:
    QString m_folder;
    std::mutex m_lock;
    std::map<QString, std::unique_ptr<LoadedDictionary>> m_entries;
};

// Reads the file and computes its learner's figures.
void runRecordFileJob(RecordFileJob& job, DictionaryCache& dictionaries, std::int64_t now)
{
    // In pieces: a large file is never held whole beside its records.
    std::vector<ParsedRecord> records;
    job.status = readRecordFileRecords(job.path, records);
    if (job.status != RecordFileStatus::Read)
        return;
    const ViewerDictionary& dictionary = dictionaries.get(job.dictionary).dictionary;
    ViewerResults results;
    job.complete = appendRecordFile(results, job.fileName, records, dictionary);
    if (!job.complete)
        return;
    finishViewerResults(results);
    const ViewerFileRange& range = results.files.front();

    LearnerFigures& f = job.figures;
    f.learner = *job.learner;
    // The name order rule leaves two blanks where the middle name is empty; a table reads
    // better with one.
    f.name = learnerDisplayName(*job.learner).replace(u"  "_s, u" "_s);
    f.tests = static_cast<int>(range.testCount);
    for (qsizetype i = 0; i < range.testCount; ++i) {
        const TestEntry& t = results.testEntries.at(range.firstTest + i);
        f.answers += t.questions;
        f.right += t.right;
        if (i >= range.testCount - 5) {
            f.lastFiveAnswers += t.questions;
            f.lastFiveRight += t.right;
        }
        f.lastTest = std::max(f.lastTest, t.startTime);
    }
    for (qsizetype i = 0; i < range.missedCount && f.mostMissed.size() < 5; ++i) {
        const MissedWordEntry& m = results.missedWords.at(range.firstMissed + i);
        if (!m.isHeader())
            f.mostMissed.append(results.wordText(0, m.wordNumber));
    }
    const MemoryFigures memory = memoryFiguresOf(records, dictionary, now);
    f.dueWords = memory.dueWords;
    f.meanRetrievability = memory.meanRetrievability;
    countWrongAnswers(records, job.wrong);
}

// Adds one file's counts to the class's; taken in file order, equal counts keep the order of their
// first wrong answer in the class.
void addWrongAnswers(WrongAnswerCounts& into, const WrongAnswerCounts& from)
{
    for (const auto& [number, count] : from.counts) {
        const auto it = into.indexOf.constFind(number);
        if (it != into.indexOf.constEnd()) {
            into.counts[it.value()].second += count;
            continue;
        }
        into.indexOf.insert(number, into.counts.size());
        into.counts.append({number, count});
    }
}

} // namespace

QList<DictionaryReport> buildClassReport(const QString& dataFolder, const QString& dictionaryFolder,
    const ClassReportOptions& options, const std::function<void(const QString&)>& problem)
{
    const QString data = withSlash(dataFolder);
    const QDir dir(data);
    QStringList profiles = dir.entryList({u"*.ini"_s}, QDir::Files | QDir::Hidden, QDir::Name);
    const std::int64_t now = options.now != 0 ? options.now : QDateTime::currentSecsSinceEpoch();

    // The profiles and folders first, on this thread; the record files and dictionaries, which
    // take the time, on workers; then the problems and figures in the order of the files.
    std::vector<ProfileJob> profileJobs(static_cast<std::size_t>(profiles.size()));
    std::deque<RecordFileJob> files;
    for (qsizetype p = 0; p < profiles.size(); ++p) {
        const QString& profileName = profiles.at(p);
        ProfileJob& job = profileJobs[static_cast<std::size_t>(p)];
        const auto report = [&job](const QString& text) { job.problems.append(text); };
        bool damaged = false;
        auto [profile, profileMessages] = readProfileFile(data + profileName, &damaged);
        for (const Message& m : profileMessages)
            report(m.text);
        if (!profile) {
            report(
                damaged
                    ? QCoreApplication::translate("lexreport", "%1: too large for a profile (damaged); skipped")
                          .arg(data + profileName)
                    : QCoreApplication::translate("lexreport", "%1: cannot read the profile").arg(data + profileName));
            continue;
        }
        if (!inSelection(profile->grade, options.grade) || !inSelection(profile->className, options.className))
            continue;
        // The record folder as the viewer finds it.
        const std::optional<QString> folder = learnerRecordFolder(data, profile->firstName);
        if (!folder) {
            report(QCoreApplication::translate(
                "lexreport", "%1: skipped: the first name \"%2\" cannot name a record folder")
                       .arg(data + profileName, profile->firstName));
            continue;
        }
        job.learner = std::move(profile);
        job.recordFolder = *folder;
        const QStringList recordFiles = findRecordFiles(job.recordFolder);
        reportSkippedRecordFiles(job.recordFolder, recordFiles, report);
        job.firstFile = files.size();
        job.fileCount = static_cast<std::size_t>(recordFiles.size());
        for (const QString& fileName : recordFiles) {
            RecordFileJob& file = files.emplace_back();
            file.learner = &*job.learner;
            file.path = job.recordFolder + fileName;
            file.fileName = fileName;
            file.dictionary = dictionaryNameOfRecordFile(fileName);
        }
    }

    DictionaryCache dictionaries(dictionaryFolder);
    {
        std::atomic<std::size_t> next = 0;
        const auto work = [&] {
            for (std::size_t i = next++; i < files.size(); i = next++)
                runRecordFileJob(files[i], dictionaries, now);
        };
        const int threads = workerCount(static_cast<long long>(files.size()), 8);
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }

    QMap<QString, QList<LearnerFigures>> byDictionary;
    QHash<QString, WrongAnswerCounts> wrongByDictionary;
    for (const ProfileJob& learner : profileJobs) {
        for (const QString& text : learner.problems)
            problem(text);
        // "x.DAT" beside "x.dat" is one dictionary's record: the first, as the viewer shows it.
        QSet<QString> reportedDictionaries;
        for (std::size_t i = learner.firstFile; i < learner.firstFile + learner.fileCount; ++i) {
            RecordFileJob& file = files[i];
            if (reportedDictionaries.contains(file.dictionary)) {
                problem(QCoreApplication::translate(
                    "lexreport", "%1: skipped: an earlier record file of the dictionary is reported")
                            .arg(file.path));
                continue;
            }
            if (file.status == RecordFileStatus::TooLarge) {
                problem(QCoreApplication::translate("lexreport", "%1: too large for a record file (damaged); skipped")
                            .arg(file.path));
                continue;
            }
            if (file.status != RecordFileStatus::Read) {
                problem(QCoreApplication::translate("lexreport", "%1: cannot read the record file").arg(file.path));
                continue;
            }
            LoadedDictionary& dictionary = *dictionaries.find(file.dictionary);
            if (!std::exchange(dictionary.messagesGiven, true)) {
                for (const QString& text : std::as_const(dictionary.messages))
                    problem(text);
            }
            if (!file.complete) {
                problem(QCoreApplication::translate("lexreport", "%1: no complete test in the record file; skipped")
                            .arg(file.path));
                continue;
            }
            reportedDictionaries.insert(file.dictionary);
            addWrongAnswers(wrongByDictionary[file.dictionary], file.wrong);
            byDictionary[file.dictionary].append(std::move(file.figures));
        }
    }

    QList<DictionaryReport> reports;
    for (auto it = byDictionary.begin(); it != byDictionary.end(); ++it) {
        QList<LearnerFigures> learners = it.value();
        std::stable_sort(learners.begin(), learners.end(), [](const LearnerFigures& a, const LearnerFigures& b) {
            // Learners of one class stand together however they typed it.
            const QString gradeA = classKey(a.learner.grade), gradeB = classKey(b.learner.grade);
            if (gradeA != gradeB)
                return gradeA < gradeB;
            const QString classA = classKey(a.learner.className), classB = classKey(b.learner.className);
            if (classA != classB)
                return classA < classB;
            return a.name < b.name;
        });
        const LoadedDictionary& dictionary = *dictionaries.find(it.key());
        reports.append(DictionaryReport{it.key(), dictionary.title, learners,
            mostMissedWords(wrongByDictionary.value(it.key()), dictionary.dictionary, 10)});
    }
    return reports;
}

QByteArray classReportCsv(const QList<DictionaryReport>& reports)
{
    // Names and words are typed by learners and teachers: none may reach a spreadsheet as a formula.
    CsvWriter csv(CsvWriter::Cells::GuardFormulas);
    csv.addRow({u"辞書"_s, u"名前"_s, u"学年"_s, u"組"_s, u"テスト数"_s, u"解答数"_s, u"正解率(%)"_s,
        u"直近5回の正解率(%)"_s, u"最終テスト日"_s, u"よく間違える単語"_s, u"復習が必要な単語数"_s, u"平均想起率(%)"_s,
        u"クラスでよく間違える単語"_s});
    for (const DictionaryReport& report : reports) {
        for (const LearnerFigures& f : report.learners) {
            csv.addRow({
                report.dictionary,
                f.name,
                f.learner.grade,
                f.learner.className,
                QString::number(f.tests),
                QString::number(f.answers),
                reportPercentText(f.accuracy()),
                reportPercentText(f.lastFiveAccuracy()),
                reportDateText(f.lastTest),
                f.mostMissed.join(u" / "_s),
                QString::number(f.dueWords),
                reportPercentText(f.meanRetrievability < 0 ? -1 : f.meanRetrievability * 100),
                report.classMostMissed.join(u" / "_s),
            });
        }
    }
    return csv.toUtf8();
}
