#include "lexreport/ClassReport.h"

#include "lexreport/MemoryReport.h"

#include "core/dictionary/DictionaryReader.h"
#include "core/learners/LearnerName.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordFileLock.h"
#include "core/records/RecordFormat.h"
#include "core/text/CsvWriter.h"
#include "core/text/FolderPath.h"
#include "core/viewer/ViewerDictionary.h"
#include "core/viewer/ViewerLoad.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>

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

QList<DictionaryReport> buildClassReport(const QString& dataFolder, const QString& dictionaryFolder,
    const ClassReportOptions& options, const std::function<void(const QString&)>& problem)
{
    const QString data = withSlash(dataFolder);
    const QDir dir(data);
    QStringList profiles = dir.entryList({u"*.ini"_s}, QDir::Files | QDir::Hidden, QDir::Name);

    // Each dictionary is read once for the whole class.
    QHash<QString, ViewerDictionary> dictionaries;
    QHash<QString, QString> titles;
    QMap<QString, QList<LearnerFigures>> byDictionary;
    QHash<QString, WrongAnswerCounts> wrongByDictionary;
    const std::int64_t now = options.now != 0 ? options.now : QDateTime::currentSecsSinceEpoch();

    for (const QString& profileName : std::as_const(profiles)) {
        bool damaged = false;
        const auto [profile, profileMessages] = readProfileFile(data + profileName, &damaged);
        for (const Message& m : profileMessages)
            problem(m.text);
        if (!profile) {
            problem(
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
            problem(QCoreApplication::translate(
                "lexreport", "%1: skipped: the first name \"%2\" cannot name a record folder")
                        .arg(data + profileName, profile->firstName));
            continue;
        }
        const QString& recordFolder = *folder;
        const QStringList recordFiles = findRecordFiles(recordFolder);
        reportSkippedRecordFiles(recordFolder, recordFiles, problem);
        // "x.DAT" beside "x.dat" is one dictionary's record: the first, as the viewer shows it.
        QSet<QString> reportedDictionaries;
        for (const QString& fileName : recordFiles) {
            const QString dictionary = dictionaryNameOfRecordFile(fileName);
            if (reportedDictionaries.contains(dictionary)) {
                problem(QCoreApplication::translate(
                    "lexreport", "%1: skipped: an earlier record file of the dictionary is reported")
                            .arg(recordFolder + fileName));
                continue;
            }
            // In pieces: a large file is never held whole beside its records.
            std::vector<ParsedRecord> records;
            const RecordFileStatus read = readRecordFileRecords(recordFolder + fileName, records);
            if (read == RecordFileStatus::TooLarge) {
                problem(QCoreApplication::translate("lexreport", "%1: too large for a record file (damaged); skipped")
                            .arg(recordFolder + fileName));
                continue;
            }
            if (read != RecordFileStatus::Read) {
                problem(QCoreApplication::translate("lexreport", "%1: cannot read the record file")
                            .arg(recordFolder + fileName));
                continue;
            }
            auto cached = dictionaries.find(dictionary);
            if (cached == dictionaries.end()) {
                Result<ViewerDictionary> loaded = ViewerDictionary::load(dictionaryFolder, dictionary);
                for (const Message& m : std::as_const(loaded.messages))
                    problem(m.text);
                cached = dictionaries.insert(dictionary, std::move(loaded.value));
                titles.insert(dictionary,
                    readDictionaryTitle(withSlash(dictionaryFolder) + dictionary + u".dic"_s).value_or(QString()));
            }
            ViewerResults results;
            if (!appendRecordFile(results, fileName, records, cached.value())) {
                problem(QCoreApplication::translate("lexreport", "%1: no complete test in the record file; skipped")
                            .arg(recordFolder + fileName));
                continue;
            }
            reportedDictionaries.insert(dictionary);
            finishViewerResults(results);
            const ViewerFileRange& range = results.files.front();

            LearnerFigures f;
            f.learner = *profile;
            // The name order rule leaves two blanks where the middle name is empty; a table reads
            // better with one.
            f.name = learnerDisplayName(*profile).replace(u"  "_s, u" "_s);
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
            const MemoryFigures memory = memoryFiguresOf(records, cached.value(), now);
            f.dueWords = memory.dueWords;
            f.meanRetrievability = memory.meanRetrievability;
            countWrongAnswers(records, wrongByDictionary[dictionary]);
            byDictionary[dictionary].append(f);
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
        reports.append(DictionaryReport{it.key(), titles.value(it.key()), learners,
            mostMissedWords(wrongByDictionary.value(it.key()), dictionaries.value(it.key()), 10)});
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
