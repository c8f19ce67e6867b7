#include "lexreport/ClassReport.h"

#include "lexreport/MemoryReport.h"

#include "core/learners/LearnerName.h"
#include "core/records/RecordFileLock.h"
#include "core/records/RecordFormat.h"
#include "core/viewer/ViewerDictionary.h"
#include "core/viewer/ViewerLoad.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMap>

using namespace Qt::StringLiterals;

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A test's right answers, back from the accuracy the viewer computes: right × 100 / questions.
int rightAnswersOf(double accuracy, int questions)
{
    return static_cast<int>(std::lround(accuracy * questions / 100.0));
}

QString csvCell(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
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
    QMap<QString, QList<LearnerFigures>> byDictionary;
    QHash<QString, WrongAnswerCounts> wrongByDictionary;
    const std::int64_t now = options.now != 0 ? options.now : QDateTime::currentSecsSinceEpoch();

    for (const QString& profileName : std::as_const(profiles)) {
        const std::optional<UserProfile> profile = readProfileFile(data + profileName);
        if (!profile) {
            problem(u"%1: cannot read the profile"_s.arg(data + profileName));
            continue;
        }
        if ((!options.grade.isEmpty() && profile->grade != options.grade)
            || (!options.className.isEmpty() && profile->className != options.className))
            continue;
        if (profile->firstName.isEmpty() || profile->firstName.contains(u'/') || profile->firstName == u".."_s) {
            problem(u"%1: the profile names no usable first name"_s.arg(data + profileName));
            continue;
        }
        const QString recordFolder = data + profile->firstName + u'/';
        for (const QString& fileName : findRecordFiles(recordFolder)) {
            const std::optional<QByteArray> bytes = readRecordFile(recordFolder + fileName);
            if (!bytes) {
                problem(u"%1: cannot read the record file"_s.arg(recordFolder + fileName));
                continue;
            }
            const QString dictionary = fileName.chopped(4);
            auto cached = dictionaries.find(dictionary);
            if (cached == dictionaries.end())
                cached = dictionaries.insert(dictionary, ViewerDictionary::load(dictionaryFolder, dictionary));
            ViewerResults results;
            if (!appendRecordFile(results, fileName, *bytes, cached.value())) {
                problem(u"%1: no complete test in the record file; skipped"_s.arg(recordFolder + fileName));
                continue;
            }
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
                const int right = rightAnswersOf(t.accuracy, t.questions);
                f.answers += t.questions;
                f.right += right;
                if (i >= range.testCount - 5) {
                    f.lastFiveAnswers += t.questions;
                    f.lastFiveRight += right;
                }
                f.lastTest = std::max(f.lastTest, t.startTime);
            }
            for (qsizetype i = 0; i < range.missedCount && f.mostMissed.size() < 5; ++i) {
                const MissedWordEntry& m = results.missedWords.at(range.firstMissed + i);
                if (!m.isHeader())
                    f.mostMissed.append(m.wordText);
            }
            const MemoryFigures memory = memoryFiguresOf(*bytes, cached.value(), now);
            f.dueWords = memory.dueWords;
            f.meanRetrievability = memory.meanRetrievability;
            countWrongAnswers(*bytes, wrongByDictionary[dictionary]);
            byDictionary[dictionary].append(f);
        }
    }

    QList<DictionaryReport> reports;
    for (auto it = byDictionary.begin(); it != byDictionary.end(); ++it) {
        QList<LearnerFigures> learners = it.value();
        std::stable_sort(learners.begin(), learners.end(), [](const LearnerFigures& a, const LearnerFigures& b) {
            if (a.learner.grade != b.learner.grade)
                return a.learner.grade < b.learner.grade;
            if (a.learner.className != b.learner.className)
                return a.learner.className < b.learner.className;
            return a.name < b.name;
        });
        reports.append(DictionaryReport{
            it.key(), learners, mostMissedWords(wrongByDictionary.value(it.key()), dictionaries.value(it.key()), 10)});
    }
    return reports;
}

QByteArray classReportCsv(const QList<DictionaryReport>& reports)
{
    QString csv = QString(QChar(0xFEFF))
                  + u"辞書,名前,学年,組,テスト数,解答数,正解率(%),直近5回の正解率(%),最終テスト日,よく間違える単語"
                    u",復習が必要な単語数,平均想起率(%),クラスでよく間違える単語\r\n"_s;
    for (const DictionaryReport& report : reports) {
        for (const LearnerFigures& f : report.learners) {
            const QStringList cells = {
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
            };
            QStringList quoted;
            for (const QString& cell : cells)
                quoted.append(csvCell(cell));
            csv += quoted.join(u',') + u"\r\n"_s;
        }
    }
    return csv.toUtf8();
}
