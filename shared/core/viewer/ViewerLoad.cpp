#include "core/viewer/ViewerLoad.h"

#include "core/platform/ProcessorCount.h"
#include "core/platform/SystemMessages.h"
#include "core/records/RecordFileLock.h"
#include "core/text/FolderPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Texts of one load mostly share their data; equal data needs no comparison of characters.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Assigns the k-th run of equal dictionary names of a list to the k-th file.
template <typename Entry> void assignRanges(const QList<Entry>& list, QList<ViewerFileRange>& files,
    qsizetype ViewerFileRange::*first, qsizetype ViewerFileRange::*count)
{
    qsizetype file = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i == 0 || !sameText(list[i].dictionaryName, list[i - 1].dictionaryName)) {
            if (++file >= files.size())
                return;
            files[file].*first = i;
        }
        ++(files[file].*count);
    }
}

} // namespace

bool isRecordFileName(const QString& fileName)
{
    return fileName.endsWith(u".dat"_s, Qt::CaseInsensitive);
}

QStringList findRecordFiles(const QString& recordFolder)
{
    QStringList names;
    QDirIterator it(recordFolder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (isRecordFileName(info.fileName()) && viewerReadsRecordFileOfSize(info.size()))
            names.append(info.fileName());
    }
    // The folder's listing order is arbitrary; blocks and pages must not move between two starts.
    std::sort(names.begin(), names.end());
    return names;
}

qsizetype completeBlockRecords(const std::vector<ParsedRecord>& records)
{
    const qsizetype n = static_cast<qsizetype>(records.size());
    qsizetype complete = 0;
    qsizetype i = 0;
    while (i < n && records[static_cast<std::size_t>(i)].isMarker()) {
        qsizetype end = i + 1;
        while (end < n && !records[static_cast<std::size_t>(end)].isMarker())
            ++end;
        if (end == n)
            break;
        i = end + 1;
        complete = i;
    }
    return complete;
}

namespace {

// A record file the view shows: its records and how many of them form complete blocks.
struct ShownFile
{
    QString name;
    QString dictionaryName;
    std::vector<ParsedRecord> records;
    qsizetype complete = 0;
};

// The view's rule for the record files of a folder, file after file in their order: a file is
// shown when it can be read, begins with a complete block and no earlier file had its dictionary
// name (each file's part of the lists is found by that name). unreadable(name, status) is called
// for a file that can't be read, shown(ShownFile&&) for each file shown.
template <typename Unreadable, typename Shown>
void chooseRecordFiles(const QString& recordFolder, Unreadable&& unreadable, Shown&& shown)
{
    const QString folder = withSlash(recordFolder);
    QSet<QString> dictionaryNames;
    for (const QString& name : findRecordFiles(recordFolder)) {
        ShownFile f;
        // Read in pieces; a last block that a killed writer left open reads as closed at its last
        // answer, as the next append would close it.
        const RecordFileStatus status = readRecordFileRecords(folder + name, f.records);
        if (status != RecordFileStatus::Read) {
            unreadable(name, status);
            continue;
        }
        f.name = name;
        f.dictionaryName = dictionaryNameOfRecordFile(name);
        f.complete = completeBlockRecords(f.records);
        if (f.complete == 0 || dictionaryNames.contains(f.dictionaryName))
            continue;
        dictionaryNames.insert(f.dictionaryName);
        shown(std::move(f));
    }
}

bool hasFileOf(const ViewerResults& results, const QString& dictionaryName)
{
    return std::any_of(results.files.cbegin(), results.files.cend(),
        [&](const ViewerFileRange& f) { return f.dictionaryName == dictionaryName; });
}

void appendRecords(QList<ParsedRecord>& list, const std::vector<ParsedRecord>& records, qsizetype count)
{
    const qsizetype at = list.size();
    list.resize(at + count);
    std::copy_n(records.cbegin(), count, list.begin() + at);
}

// Counts a file whose records start at firstRecord.
void addFile(ViewerResults& results, const QString& fileName, const QString& dictionaryName, qsizetype firstRecord,
    qsizetype complete, const ViewerDictionary& dictionary)
{
    results.dictionaries.append(dictionary);
    ViewerFileRange range;
    range.fileName = fileName;
    range.dictionaryName = dictionaryName;
    range.firstRecord = firstRecord;
    range.recordCount = complete;
    results.files.append(range);
    results.summaries.append(RecordFileSummary{dictionaryName, 0, 0});
    ++results.recordFileCount;
}

} // namespace

bool appendRecordFile(
    ViewerResults& results, const QString& fileName, QByteArrayView bytes, const ViewerDictionary& dictionary)
{
    // A last block that a killed writer left open reads as closed at its last answer.
    return appendRecordFile(results, fileName, parseTestRecords(withClosedTail(bytes)), dictionary);
}

bool appendRecordFile(ViewerResults& results, const QString& fileName, const std::vector<ParsedRecord>& records,
    const ViewerDictionary& dictionary)
{
    const qsizetype complete = completeBlockRecords(records);
    const QString dictionaryName = dictionaryNameOfRecordFile(fileName);
    // Each file's part of the lists is found by its dictionary name.
    if (complete == 0 || hasFileOf(results, dictionaryName))
        return false;
    addFile(results, fileName, dictionaryName, results.recordEntries.size(), complete, dictionary);
    appendRecords(results.recordEntries, records, complete);
    return true;
}

void WrongAnswerCounts::add(std::int32_t number)
{
    auto it = indexOf.find(number);
    if (it == indexOf.end()) {
        indexOf.insert(number, counts.size());
        counts.append({number, 1});
    } else {
        ++counts[it.value()].second;
    }
}

void WrongAnswerCounts::addRecords(std::span<const ParsedRecord> records)
{
    for (const ParsedRecord& r : records)
        if (!r.isMarker() && r.result == 0)
            add(r.wordNumber);
}

QList<std::pair<std::int32_t, std::int32_t>> WrongAnswerCounts::ranked() const
{
    QList<std::pair<std::int32_t, std::int32_t>> ranked = counts;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return ranked;
}

QList<MissedWordEntry> buildMissedWords(const QList<ParsedRecord>& records, const QList<ViewerFileRange>& files)
{
    QList<MissedWordEntry> missed;
    for (const ViewerFileRange& file : files) {
        const qsizetype first = std::min(file.firstRecord, records.size());
        const qsizetype end = std::min(file.firstRecord + file.recordCount, records.size());
        const std::span<const ParsedRecord> part(records.constData() + first, static_cast<std::size_t>(end - first));
        WrongAnswerCounts counts;
        counts.addRecords(part);
        // The markers' entry, the header, goes before every word.
        if (std::any_of(part.begin(), part.end(), [](const ParsedRecord& r) { return r.isMarker(); }))
            missed.append(MissedWordEntry{file.dictionaryName, kMarkerNumber, MissedWordEntry::kHeaderCount});
        for (const auto& [number, count] : counts.ranked())
            missed.append(MissedWordEntry{file.dictionaryName, number, count});
    }
    return missed;
}

QList<TestEntry> buildTestEntries(const QList<ParsedRecord>& records, const QList<ViewerFileRange>& files)
{
    QList<TestEntry> tests;
    for (const ViewerFileRange& file : files) {
        const qsizetype n = std::min(file.firstRecord + file.recordCount, records.size());
        qsizetype i = file.firstRecord;
        while (i < n) {
            const ParsedRecord& start = records[i];
            if (!start.isMarker()) {
                ++i;
                continue;
            }
            std::int32_t right = 0;
            std::int32_t wrong = 0;
            qsizetype end = i + 1;
            while (end < n && !records[end].isMarker()) {
                if (records[end].result != 0)
                    ++right;
                else
                    ++wrong;
                ++end;
            }
            TestEntry t;
            t.dictionaryName = file.dictionaryName;
            t.startTime = start.time;
            t.questions = right + wrong;
            t.right = right;
            t.accuracy = right == 0 ? 0.0 : right * 100.0 / t.questions;
            // A test cut off without its end marker (never the case in complete blocks) lasts 0 s.
            if (end < n)
                t.duration = static_cast<std::int32_t>(records[end].time - start.time);
            tests.append(t);
            i = end + 1;
        }
    }
    return tests;
}

QList<ChartPoint> buildChartPoints(const QList<TestEntry>& tests, QList<RecordFileSummary>& summaries)
{
    QHash<QString, qsizetype> summaryOf;
    for (qsizetype s = summaries.size() - 1; s >= 0; --s)
        summaryOf.insert(summaries[s].dictionaryName, s); // the first summary of a name wins

    QList<ChartPoint> all;
    all.reserve(tests.size());
    for (const TestEntry& t : tests) {
        ChartPoint p;
        p.dictionaryName = t.dictionaryName;
        p.accuracyTenths = static_cast<std::int32_t>(t.accuracy * 10);
        p.duration = t.duration;
        p.questions = t.questions;
        if (!t.dictionaryName.isEmpty()) {
            const auto found = summaryOf.constFind(t.dictionaryName);
            if (found != summaryOf.constEnd()) {
                RecordFileSummary& s = summaries[*found];
                s.longestDuration = std::max(s.longestDuration, t.duration);
                s.mostQuestions = std::max(s.mostQuestions, t.questions);
            }
        }
        all.append(std::move(p));
    }

    QList<ChartPoint> points;
    points.reserve(all.size());
    qsizetype runStart = 0;
    while (runStart < all.size()) {
        qsizetype runEnd = runStart + 1;
        while (runEnd < all.size() && sameText(all[runEnd].dictionaryName, all[runStart].dictionaryName))
            ++runEnd;
        // Only the newest points of a run are charted.
        const qsizetype first = std::max(runStart, runEnd - ChartPoint::kMaxPointsPerFile);
        const qsizetype n = runEnd - first;
        const qsizetype d = ((n - 1) / 10 + 1) * 10;
        for (qsizetype k = 1; k <= n; ++k) {
            ChartPoint p = std::move(all[first + k - 1]);
            p.position = static_cast<std::int32_t>(1000 * k / d);
            points.append(std::move(p));
        }
        runStart = runEnd;
    }
    return points;
}

QStringList shownRecordFiles(const QString& recordFolder)
{
    QStringList names;
    chooseRecordFiles(
        recordFolder, [](const QString&, RecordFileStatus) {}, [&](ShownFile&& f) { names.append(f.name); });
    return names;
}

void finishViewerResults(ViewerResults& results)
{
    results.missedWords = buildMissedWords(results.recordEntries, results.files);
    results.testEntries = buildTestEntries(results.recordEntries, results.files);
    for (RecordFileSummary& s : results.summaries)
        s.longestDuration = s.mostQuestions = 0;
    results.chartPoints = buildChartPoints(results.testEntries, results.summaries);
    for (ViewerFileRange& f : results.files)
        f.missedCount = f.testCount = f.pointCount = 0;
    assignRanges(results.missedWords, results.files, &ViewerFileRange::firstMissed, &ViewerFileRange::missedCount);
    assignRanges(results.testEntries, results.files, &ViewerFileRange::firstTest, &ViewerFileRange::testCount);
    assignRanges(results.chartPoints, results.files, &ViewerFileRange::firstPoint, &ViewerFileRange::pointCount);
}

Result<ViewerResults> loadViewerResults(const QString& recordFolder, const QString& dictionaryFolder)
{
    // The files are read here, file after file, and their messages kept in that order. The
    // dictionaries' bodies are taken apart on a few threads as they are read; only a few bodies
    // wait at a time, so that a learner with many large dictionaries never holds all of them at once.
    ViewerResults results;
    Messages messages;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<QByteArray> bodies; // by file; emptied as each is taken
    std::deque<ViewerDictionary> parsed;
    std::size_t taken = 0;
    bool allRead = false;
    // Takes apart the next waiting body with the lock held on entry and on return.
    const auto parseNext = [&](std::unique_lock<std::mutex>& guard) {
        const std::size_t i = taken++;
        const QByteArray body = std::exchange(bodies[i], QByteArray());
        guard.unlock();
        ViewerDictionary dictionary = ViewerDictionary::fromBody(body);
        guard.lock();
        parsed[i] = std::move(dictionary);
    };
    const auto work = [&] {
        std::unique_lock guard(lock);
        for (;;) {
            changed.wait(guard, [&] { return taken < bodies.size() || allRead; });
            if (taken >= bodies.size())
                return;
            parseNext(guard);
        }
    };

    const std::size_t recordFiles = static_cast<std::size_t>(findRecordFiles(recordFolder).size());
    const auto threads = static_cast<std::size_t>(workerCount(static_cast<long long>(recordFiles), 8));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    const std::size_t kWaitingBodies = 2 * std::max<std::size_t>(threads, 1);

    chooseRecordFiles(
        recordFolder,
        [&](const QString&, RecordFileStatus status) {
            messages.append(
                status == RecordFileStatus::TooLarge ? systemMessages::damaged() : systemMessages::cannotOpen());
        },
        [&](ShownFile&& shown) {
            Result<QByteArray> loaded = ViewerDictionary::loadBody(dictionaryFolder, shown.dictionaryName);
            messages.append(std::move(loaded.messages));
            QByteArray body = std::move(loaded.value);
            addFile(results, shown.name, shown.dictionaryName, results.recordEntries.size(), shown.complete,
                ViewerDictionary());
            appendRecords(results.recordEntries, shown.records, shown.complete);
            std::unique_lock guard(lock);
            bodies.push_back(std::move(body));
            parsed.emplace_back();
            changed.notify_one();
            // Too many waiting: this thread takes one apart too rather than read on.
            if (bodies.size() - taken > kWaitingBodies)
                parseNext(guard);
        });
    {
        const std::lock_guard guard(lock);
        allRead = true;
    }
    changed.notify_all();
    work();
    for (std::thread& h : helpers)
        h.join();
    for (qsizetype i = 0; i < results.dictionaries.size(); ++i)
        results.dictionaries[i] = std::move(parsed[static_cast<std::size_t>(i)]);

    finishViewerResults(results);
    return {std::move(results), std::move(messages)};
}
