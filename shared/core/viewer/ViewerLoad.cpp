#include "core/viewer/ViewerLoad.h"

#include "core/platform/MessageService.h"
#include "core/platform/ProcessorCount.h"
#include "core/records/RecordFileLock.h"
#include "core/viewer/ViewerDateFormatter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kDamaged = u"データが壊れています。"_s;
const QString kNoWord = u"# No Word!"_s;
const QString kRight = u"○"_s;
const QString kWrong = u"×"_s;

// Texts of one load mostly share their data; equal data needs no comparison of characters.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The number whose QString::number a text is, if it is one: such texts and numbers map one to
// one, so they can be told apart by the number.
std::optional<std::int32_t> canonicalNumber(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > 10 || (text[i] == u'0' && (digits > 1 || negative)))
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

template <typename Key> qsizetype& slotOf(QHash<Key, qsizetype>& hash, const Key& key)
{
    auto it = hash.find(key);
    if (it == hash.end())
        it = hash.insert(key, -1);
    return it.value();
}

QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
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

// The entries of a file's first `complete` records, written to out[0 .. complete). Touches no
// shared state, so that files are made on several threads at once.
void makeEntries(RecordEntry* out, const std::vector<ParsedRecord>& records, qsizetype complete,
    const QString& dictionaryName, const ViewerDictionary& dictionary)
{
    ViewerDateFormatter dates;
    // (number text, word text) per word number, so that repeated words share their texts.
    QHash<std::int32_t, std::pair<QString, QString>> texts;
    texts.reserve(std::min(complete, dictionary.size() + 1024));
    for (qsizetype i = 0; i < complete; ++i) {
        const ParsedRecord& r = records[static_cast<std::size_t>(i)];
        RecordEntry& e = out[i];
        e.dictionaryName = dictionaryName;
        e.time = r.time;
        e.dateText = dates.text(r.time);
        if (!r.isMarker()) {
            auto it = texts.find(r.wordNumber);
            if (it == texts.end()) {
                const std::optional<QString> word = dictionary.wordOf(r.wordNumber);
                it = texts.insert(r.wordNumber, {QString::number(r.wordNumber), word ? *word : kNoWord});
            }
            e.numberText = it->first;
            e.wordText = it->second;
            e.resultMark = r.result != 0 ? kRight : kWrong;
        }
    }
}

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

// Counts a file whose entries start at firstRecord.
void addFile(ViewerResults& results, const QString& fileName, const QString& dictionaryName, qsizetype firstRecord,
    qsizetype complete)
{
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
    const qsizetype first = results.recordEntries.size();
    addFile(results, fileName, dictionaryName, first, complete);
    results.recordEntries.resize(first + complete);
    makeEntries(results.recordEntries.data() + first, records, complete, dictionaryName, dictionary);
    return true;
}

QList<MissedWordEntry> buildMissedWords(const QList<RecordEntry>& entries)
{
    // Duplicates merge into their first occurrence: one group per dictionary in the order the
    // dictionaries first appear, and in each a hash from number text to the entry.
    struct Group
    {
        QList<MissedWordEntry> words;
        qsizetype header = -1; // the markers' entry
        QHash<std::int32_t, qsizetype> byNumber; // texts that are QString::number of a number
        QHash<QString, qsizetype> byText; // any other text
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupOf;
    std::size_t group = 0;
    const QString* groupName = nullptr;
    for (const RecordEntry& e : entries) {
        if (!e.isMarker() && e.resultMark != kWrong)
            continue;
        if (groupName == nullptr || !sameText(e.dictionaryName, *groupName)) {
            const auto found = groupOf.constFind(e.dictionaryName);
            if (found == groupOf.constEnd()) {
                group = groups.size();
                groupOf.insert(e.dictionaryName, group);
                groups.emplace_back();
            } else {
                group = *found;
            }
            groupName = &e.dictionaryName;
        }
        Group& g = groups[group];
        qsizetype* index = &g.header;
        if (!e.numberText.isEmpty()) {
            const std::optional<std::int32_t> number = canonicalNumber(e.numberText);
            index = number ? &slotOf(g.byNumber, *number) : &slotOf(g.byText, e.numberText);
        }
        if (*index >= 0) {
            ++g.words[*index].count;
        } else {
            *index = g.words.size();
            g.words.append(MissedWordEntry{e.dictionaryName, e.numberText, e.wordText, 1});
        }
    }

    QList<MissedWordEntry> missed;
    for (Group& g : groups) {
        for (MissedWordEntry& w : g.words) {
            if (w.numberText.isEmpty())
                w.count = MissedWordEntry::kHeaderCount;
        }
        // Stable: equal counts keep the order of their first wrong answer.
        std::stable_sort(g.words.begin(), g.words.end(),
            [](const MissedWordEntry& a, const MissedWordEntry& b) { return a.count > b.count; });
        missed.append(std::move(g.words));
    }
    return missed;
}

QList<TestEntry> buildTestEntries(const QList<RecordEntry>& entries)
{
    QList<TestEntry> tests;
    const qsizetype n = entries.size();
    qsizetype i = 0;
    while (i < n) {
        const RecordEntry& start = entries[i];
        if (!start.isMarker()) {
            ++i;
            continue;
        }
        std::int32_t right = 0;
        std::int32_t wrong = 0;
        qsizetype end = i + 1;
        while (end < n && !entries[end].isMarker()) {
            if (entries[end].resultMark == kRight)
                ++right;
            else
                ++wrong;
            ++end;
        }
        TestEntry t;
        t.dictionaryName = start.dictionaryName;
        t.startTime = start.time;
        t.questions = right + wrong;
        t.accuracy = right == 0 ? 0.0 : right * 100.0 / t.questions;
        // A test cut off without its end marker (never the case in complete blocks) lasts 0 s.
        if (end < n)
            t.duration = static_cast<std::int32_t>(static_cast<std::uint32_t>(entries[end].time - start.time));
        tests.append(t);
        i = end + 1;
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
    results.missedWords = buildMissedWords(results.recordEntries);
    results.testEntries = buildTestEntries(results.recordEntries);
    for (RecordFileSummary& s : results.summaries)
        s.longestDuration = s.mostQuestions = 0;
    results.chartPoints = buildChartPoints(results.testEntries, results.summaries);
    for (ViewerFileRange& f : results.files)
        f.missedCount = f.testCount = f.pointCount = 0;
    assignRanges(results.missedWords, results.files, &ViewerFileRange::firstMissed, &ViewerFileRange::missedCount);
    assignRanges(results.testEntries, results.files, &ViewerFileRange::firstTest, &ViewerFileRange::testCount);
    assignRanges(results.chartPoints, results.files, &ViewerFileRange::firstPoint, &ViewerFileRange::pointCount);
}

ViewerResults loadViewerResults(const QString& recordFolder, const QString& dictionaryFolder)
{
    // Everything that may show a message runs here, file after file, so that messages come in
    // file order on the caller's thread; the entries and the dictionaries' word tables are then
    // made on several threads.
    struct File : ShownFile
    {
        QByteArray dictionaryBody;
        qsizetype first = 0;
    };
    ViewerResults results;
    std::vector<File> files;
    qsizetype total = 0;
    chooseRecordFiles(
        recordFolder,
        [](const QString&, RecordFileStatus status) {
            showMessage(status == RecordFileStatus::TooLarge ? kDamaged : kOpenFailed, MessageIcon::Error);
        },
        [&](ShownFile&& shown) {
            File f;
            static_cast<ShownFile&>(f) = std::move(shown);
            f.dictionaryBody = ViewerDictionary::loadBody(dictionaryFolder, f.dictionaryName);
            f.first = total;
            total += f.complete;
            addFile(results, f.name, f.dictionaryName, f.first, f.complete);
            files.push_back(std::move(f));
        });

    // Sized once: growing the list would copy the entries made so far.
    results.recordEntries.resize(total);
    RecordEntry* const entries = results.recordEntries.data();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            File& f = files[i];
            const ViewerDictionary dictionary = ViewerDictionary::fromBody(f.dictionaryBody);
            makeEntries(entries + f.first, f.records, f.complete, f.dictionaryName, dictionary);
            f.dictionaryBody = QByteArray();
            f.records = {};
        }
    };
    const auto threads = static_cast<std::size_t>(workerCount(static_cast<long long>(files.size()), 8));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers)
        h.join();

    finishViewerResults(results);
    return results;
}
