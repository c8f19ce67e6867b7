// The viewer's fast computations against the plain one-step-at-a-time methods: the merge that
// compares every pair, the ordering that inserts one entry at a time, the word search through the
// dictionary in file order, the date text through QDateTime, and the dictionary read through the
// full loader. Both run on many generated inputs and must give identical results.
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordFormat.h"
#include "core/viewer/ViewerDateFormatter.h"
#include "core/viewer/ViewerLoad.h"
#include "support/RecordBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <list>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// ---- The reference methods ----

// Records of the leading complete blocks, found with a two-state walk.
qsizetype referenceCompleteRecords(const std::vector<ParsedRecord>& records)
{
    // The walk stops at the first record that stands outside a block without being a marker, so
    // nothing after it counts. For marker, answer, marker, answer, marker, it sets 3 at the second
    // marker, breaks at the stray answer and returns 3.
    bool inBlock = false;
    qsizetype complete = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!inBlock) {
            if (!records[i].isMarker())
                break;
            inBlock = true;
        } else if (records[i].isMarker()) {
            inBlock = false;
            // Moves only when a block closes, so records of a block still open are left out. The
            // index plus one makes it a count that includes the end marker.
            complete = static_cast<qsizetype>(i) + 1;
        }
    }
    return complete;
}

// One input of a run. The fast path, the reference path and the files written to disk are all fed
// from the same object.
struct GeneratedFile
{
    QString fileName;
    QByteArray bytes;
    // A dictionary that is present but has no entries is a different case from nullopt, and both
    // are generated.
    std::optional<WordList> dictionary; // nullopt: the dictionary is missing
};

// A record as the viewer shows it: its texts.
struct ShownRecord
{
    QString dictionaryName;
    // Wide enough for the whole unsigned 32-bit range and for the negative difference that appears
    // when a test runs across the wrap.
    std::int64_t time = 0;
    QString dateText;
    QString numberText; // empty for a marker
    QString wordText;
    QString resultMark;
    bool isMarker() const { return numberText.isEmpty(); }
};

// Reads the files in order: a last block left open closed as every reader closes it, then complete
// blocks only, word texts by a search in file order.
void referenceRead(const std::vector<GeneratedFile>& files, int& fileCount, QList<ShownRecord>& entries,
    QList<RecordFileSummary>& summaries)
{
    // Only the count is reset here. The two lists are appended to, so the caller has to pass them
    // empty.
    fileCount = 0;
    for (const GeneratedFile& f : files) {
        const QByteArray bytes = withClosedTail(f.bytes);
        const qsizetype complete = referenceCompleteRecords(parseTestRecords(bytes));
        // A file without a complete block adds no entries and no summary and is not counted, so
        // the count equals the number of summaries added.
        if (complete == 0)
            continue;
        const WordList* words = f.dictionary ? &*f.dictionary : nullptr;
        const auto wordOf = [words](std::int32_t number) -> std::optional<QString> {
            if (words == nullptr)
                return std::nullopt;
            // Positions in a WordList start at 1. The first entry with the number wins, so a later
            // duplicate never shows its word.
            for (int i = 1; i <= words->count(); ++i) {
                if (words->at(i).number == number)
                    return words->at(i).word;
            }
            return std::nullopt;
        };
        const QString name = dictionaryNameOfRecordFile(f.fileName);
        for (const RecordEntry& e :
            buildRecordEntries(QByteArrayView(bytes).first(complete * kRecordSize), name, wordOf))
            entries.append(
                ShownRecord{e.dictionaryName, e.time, e.dateText(), e.numberText(), e.wordText(), e.resultMark()});
        // The two zeros are the longest duration and the most questions, which
        // referenceChartPoints raises later.
        summaries.append(RecordFileSummary{name, 0, 0});
        ++fileCount;
    }
}

// A missed word as the viewer shows it.
struct MissedText
{
    QString dictionaryName;
    QString numberText; // empty in the header entry
    QString wordText;
    std::int32_t count = 0;
    // Compares all four fields, so a differing word text or count fails the test even where the
    // number agrees.
    bool operator==(const MissedText&) const = default;
};

// Works in three passes: collect markers and wrong answers with a count of 1, merge equal ones
// into the first occurrence, then insert each into an ordered list. Markers share the empty number
// text, so those of one dictionary merge into a single header entry.
QList<MissedText> referenceMissedWords(const QList<ShownRecord>& entries)
{
    std::list<MissedText> missed;
    for (const ShownRecord& e : entries) {
        if (e.isMarker() || e.resultMark == u"×"_s)
            missed.push_back(MissedText{e.dictionaryName, e.numberText, e.wordText, 1});
    }
    // The earliest entry stays and keeps its word text and place, while later equals are erased
    // and counted. Numbers 5, 7, 5 of one dictionary become 5 with count 2, then 7 with count 1.
    // Erasing from a std::list leaves the outer iterator valid.
    for (auto it = missed.begin(); it != missed.end(); ++it) {
        for (auto later = std::next(it); later != missed.end();) {
            if (later->dictionaryName == it->dictionaryName && later->numberText == it->numberText) {
                later = missed.erase(later);
                ++it->count;
            } else {
                ++later;
            }
        }
    }
    // The header's merged marker count is replaced by the largest 32-bit value, which puts it
    // ahead of the words of its dictionary in the ordering below.
    for (MissedText& m : missed) {
        if (m.numberText.isEmpty())
            m.count = 2147483647;
    }
    // Dictionaries keep the order of their first appearance, and each one's entries stay together.
    std::list<MissedText> ordered;
    for (const MissedText& m : missed) {
        auto at = ordered.begin();
        while (at != ordered.end() && at->dictionaryName != m.dictionaryName)
            ++at;
        if (at == ordered.end()) {
            ordered.push_back(m);
            continue;
        }
        // Walking past equal counts keeps ties in their earlier order. With A of count 1, B of 3
        // and C of 1 arriving after the header, B stops before A, and C passes both, giving
        // header, B, A, C.
        while (at != ordered.end() && at->dictionaryName == m.dictionaryName && at->count >= m.count)
            ++at;
        ordered.insert(at, m);
    }
    return QList<MissedText>(ordered.begin(), ordered.end());
}

// Pairs markers: one opens a test and the next closes it. This relies on the list holding whole
// blocks only, as referenceRead delivers them; a single unpaired marker would shift the pairing of
// all later tests.
QList<TestEntry> referenceTestEntries(const QList<ShownRecord>& entries)
{
    QList<TestEntry> tests;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isMarker())
            continue;
        TestEntry t;
        t.dictionaryName = entries[i].dictionaryName;
        t.startTime = entries[i].time;
        int right = 0;
        int wrong = 0;
        qsizetype j = i + 1;
        for (; j < entries.size(); ++j) {
            if (entries[j].isMarker())
                break;
            if (entries[j].resultMark == u"○"_s)
                ++right;
            if (entries[j].resultMark == u"×"_s)
                ++wrong;
        }
        t.questions = right + wrong;
        t.right = right;
        // The check for zero right answers also covers a block without any answers, where the
        // division would be by zero. Two right of three give 66.67.
        t.accuracy = right == 0 ? 0.0 : right * 100.0 / t.questions;
        // The mask keeps the duration right when the clock wraps between the markers: from
        // 0xFFFFFFF0 to 0x10 the difference is -4294967264, and its low 32 bits are 32 seconds.
        if (j < entries.size())
            t.duration = static_cast<std::int32_t>((entries[j].time - t.startTime) & 0xFFFFFFFF);
        tests.append(t);
        // Continues at the end marker, which the loop's own increment then skips, so it is not
        // taken for the start of another test.
        i = j;
    }
    return tests;
}

// Makes one point per test and raises the maxima in the matching summary, then limits and places
// the points of each dictionary. The maxima are taken before the limit, so tests whose points are
// dropped still count in them.
QList<ChartPoint> referenceChartPoints(const QList<TestEntry>& tests, QList<RecordFileSummary>& summaries)
{
    std::list<ChartPoint> points;
    for (const TestEntry& t : tests) {
        // The position stays 0 until the second half sets it. The accuracy is stored in tenths of
        // a percent, cut off rather than rounded: 66.67 becomes 666.
        points.push_back(
            ChartPoint{t.dictionaryName, 0, static_cast<std::int32_t>(t.accuracy * 10), t.duration, t.questions});
        // A test without a dictionary name still gets its point but changes no summary.
        if (t.dictionaryName.isEmpty())
            continue;
        for (RecordFileSummary& s : summaries) {
            if (s.dictionaryName == t.dictionaryName) {
                if (t.duration > s.longestDuration)
                    s.longestDuration = t.duration;
                if (t.questions > s.mostQuestions)
                    s.mostQuestions = t.questions;
                break;
            }
        }
    }
    auto run = points.begin();
    while (run != points.end()) {
        int n = 0;
        auto end = run;
        // Only neighbouring points of the same name form a run. The run's first point matches
        // itself, so n is at least 1 below.
        while (end != points.end() && end->dictionaryName == run->dictionaryName) {
            ++end;
            ++n;
        }
        // Drops points from the front, so the latest 1000 stay: of 1010 points the first 10 go.
        // The erase moves the start of the run along, and its end stays valid.
        while (n > 1000) {
            run = points.erase(run);
            --n;
        }
        // Rounds the number of points up to a full ten, and positions are thousandths of that
        // width. 3 points give d = 10 and positions 100, 200, 300; 11 points give d = 20, so they
        // run from 50 to 550.
        const int d = ((n - 1) / 10 + 1) * 10;
        int k = 1;
        for (auto p = run; p != end; ++p, ++k)
            p->position = 1000 * k / d;
        run = end;
    }
    return QList<ChartPoint>(points.begin(), points.end());
}

// ---- Generated record sets ----

class Generator
{
public:
    // The seed alone decides the whole set, so the seed in a failure message is enough to make the
    // set again with the same standard library.
    explicit Generator(unsigned seed)
        : m_random(seed)
    {
    }

    // Both ends are included. Every call consumes random numbers, so adding, removing or moving a
    // draw changes everything generated after it for the same seed.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::vector<GeneratedFile> recordSet()
    {
        std::vector<GeneratedFile> files;
        const int fileCount = pick(1, 5);
        for (int f = 0; f < fileCount; ++f) {
            GeneratedFile file;
            // At most five files keep the index to one digit, so order by name and order of
            // generation agree, which the comparison with the folder load needs.
            file.fileName = u"dic%1.dat"_s.arg(f);
            if (!chance(15))
                file.dictionary = dictionary();
            file.bytes = recordBytes();
            files.push_back(std::move(file));
        }
        return files;
    }

private:
    // Few numbers, some twice with different words, some never: repeats, first-wins and unknowns.
    WordList dictionary()
    {
        WordList words;
        const int n = pick(0, 25);
        for (int i = 0; i < n; ++i) {
            WordEntry& e = words.appendEntry();
            // Answers draw their numbers from 0 to 40, so 0 and 31 to 40 are never found in any
            // dictionary.
            e.number = pick(1, 30);
            // The index in the word tells two entries with the same number apart, so a lookup that
            // returns the later one is noticed.
            e.word = u"w%1_%2"_s.arg(e.number).arg(i);
        }
        return words;
    }

    static QByteArray record(std::int64_t time, std::int32_t number, std::int32_t result, std::int32_t kind)
    {
        // The leading colons are needed: inside the class the plain name finds the member
        // recordBytes, which takes no arguments.
        return ::recordBytes(time, number, result, kind);
    }

    QByteArray marker(std::int64_t time) { return record(time, kMarkerNumber, 0, 0); }
    QByteArray answer(std::int64_t time)
    {
        // Mostly wrong, so that counts repeat and tie; results above 1 count as right.
        const int result = chance(45) ? (chance(10) ? pick(2, 15) : 1) : 0;
        return record(time, pick(0, 40), result, pick(1, 3));
    }

    QByteArray recordBytes()
    {
        QByteArray bytes;
        // Times anywhere in the unsigned range, after 2038 and across the wrap of 2106 too.
        std::int64_t time = chance(20) ? 0xFFFFFFFFll - pick(0, 4000) : static_cast<std::int64_t>(m_random());
        // A step of 0 is possible, so neighbouring records can carry the same second and a test
        // can last 0 seconds.
        const auto advance = [&] { time += pick(0, 400); };
        if (chance(8))
            bytes += answer(time); // a file that starts without a start marker
        // The rare long files lie on both sides of the limit of 1000 chart points per dictionary.
        // A count of 0 blocks can leave the file empty.
        const int blocks = chance(5) ? pick(995, 1010) : pick(0, 8);
        for (int b = 0; b < blocks; ++b) {
            bytes += marker(time);
            // Long files get few answers per block to stay small. In short files some blocks have
            // none, which gives tests with 0 questions.
            const int answers = blocks > 100 ? pick(1, 2) : (chance(5) ? 0 : pick(1, 6));
            for (int a = 0; a < answers; ++a) {
                advance();
                bytes += answer(time);
            }
            advance();
            bytes += marker(time);
            // At 3 percent per block a file of 1000 blocks would get about 30 of these, so long
            // files are left out.
            if (blocks < 100 && chance(3))
                bytes += QByteArray(kRecordSize, 'Z'); // a damaged record: no hex at all
        }
        // Three of ten values alter the tail; the other seven leave the file as built.
        switch (pick(0, 9)) {
        case 0: // torn: the last end marker is missing
            if (!bytes.isEmpty())
                bytes.chop(kRecordSize);
            break;
        case 1: // a stray answer after the last block
            bytes += answer(time);
            break;
        case 2: // a test being written: start marker and answers, no end
            bytes += marker(time);
            bytes += answer(time);
            break;
        default:
            break;
        }
        return bytes;
    }

    std::mt19937 m_random;
};

// The list must not be empty. A text listed several times is drawn that much more often.
QString chanceText(std::mt19937& random, const QStringList& texts)
{
    return texts[std::uniform_int_distribution<qsizetype>(0, texts.size() - 1)(random)];
}

// The texts the viewer makes of its lists, entry by entry.
QList<ShownRecord> displayedRecords(const ViewerResults& r)
{
    QList<ShownRecord> entries;
    for (qsizetype i = 0; i < r.recordEntries.size(); ++i) {
        ShownRecord e;
        const qsizetype file = r.fileOfRecord(i);
        // A record that belongs to no file gets a name no generated file has, so it turns up as a
        // readable mismatch instead of an index below zero.
        e.dictionaryName = file < 0 ? u"(no file)"_s : r.files.at(file).dictionaryName;
        e.time = r.recordEntries[i].time;
        e.dateText = r.recordDateText(i);
        e.numberText = r.recordNumberText(i);
        e.wordText = r.recordWordText(i);
        e.resultMark = r.recordResultMark(i);
        entries.append(e);
    }
    return entries;
}

// Names and counts come straight from the entries, while number and word texts go through the
// accessors that resolve them by index.
QList<MissedText> displayedMissed(const ViewerResults& r)
{
    QList<MissedText> missed;
    for (qsizetype i = 0; i < r.missedWords.size(); ++i)
        missed.append(MissedText{
            r.missedWords[i].dictionaryName, r.missedNumberText(i), r.missedWordText(i), r.missedWords[i].count});
    return missed;
}

QString describe(const ShownRecord& e)
{
    return u"%1|%2|%3|%4|%5|%6"_s.arg(e.dictionaryName)
        .arg(e.time)
        .arg(e.dateText, e.numberText, e.wordText, e.resultMark);
}

// The first list is the one under test and the second the expected one; the message is worded that
// way round. The reason is written only on a mismatch.
bool sameEntries(const QList<ShownRecord>& a, const QList<ShownRecord>& b, QString& why)
{
    if (a.size() != b.size()) {
        why = u"%1 record entries instead of %2"_s.arg(a.size()).arg(b.size());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (describe(a[i]) != describe(b[i])) {
            why = u"record entry %1: %2 instead of %3"_s.arg(i).arg(describe(a[i]), describe(b[i]));
            return false;
        }
    }
    return true;
}

// The ranges tile each list in file order, and every entry of a range carries its file's name.
template <typename Entry> bool rangesTile(const QList<Entry>& list, const QList<ViewerFileRange>& files,
    qsizetype ViewerFileRange::*first, qsizetype ViewerFileRange::*count)
{
    qsizetype at = 0;
    for (const ViewerFileRange& f : files) {
        // A range must begin where the previous one ended and hold at least one entry. Ranges of 3
        // and 2 entries need starts 0 and 3 and a list of 5. No range may be empty, since a
        // complete block yields at least a record, a header entry, a test and a chart point.
        if (f.*first != at || f.*count < 1)
            return false;
        for (qsizetype i = at; i < at + f.*count; ++i) {
            if (list[i].dictionaryName != f.dictionaryName)
                return false;
        }
        at += f.*count;
    }
    // Entries left after the last range belong to no file and fail the check.
    return at == list.size();
}

} // namespace

// Qt Test runs the private slots as tests, and the one ending in _data supplies the rows for the
// slot of the same name.
class ViewerReferenceTest : public QObject
{
    Q_OBJECT

private slots:
    void generatedSetsGiveTheReferenceLists();
    void dictionaryReadsLikeTheLoader();
    void dateTextsMatchQDateTime_data();
    void dateTextsMatchQDateTime();
};

// Each seed makes one set, which goes through the viewer's incremental functions and through the
// reference functions, and every resulting list is compared. Every eighth seed also goes through
// real folders and is compared with the first result.
void ViewerReferenceTest::generatedSetsGiveTheReferenceLists()
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Generator generator(seed);
        const std::vector<GeneratedFile> files = generator.recordSet();

        ViewerResults fast;
        for (const GeneratedFile& f : files) {
            // A default-made ViewerDictionary stands for a missing one, as nullopt does on the
            // reference side.
            const ViewerDictionary dictionary = f.dictionary ? ViewerDictionary(*f.dictionary) : ViewerDictionary();
            appendRecordFile(fast, f.fileName, f.bytes, dictionary);
        }
        // Called once, after the last file has been appended and before any list is read.
        finishViewerResults(fast);

        int fileCount = 0;
        QList<ShownRecord> entries;
        QList<RecordFileSummary> summaries;
        referenceRead(files, fileCount, entries, summaries);
        const QList<MissedText> missed = referenceMissedWords(entries);
        const QList<TestEntry> tests = referenceTestEntries(entries);
        // Also completes the summaries, so it has to run before they are compared below.
        const QList<ChartPoint> points = referenceChartPoints(tests, summaries);

        const QByteArray where = "seed " + QByteArray::number(seed);
        QString why;
        const QList<ShownRecord> shown = displayedRecords(fast);
        QVERIFY2(sameEntries(shown, entries, why), (where + ": " + why.toUtf8()).constData());
        QVERIFY2(fast.recordFileCount == fileCount, where.constData());
        QVERIFY2(displayedMissed(fast) == missed, where.constData());
        QVERIFY2(fast.testEntries == tests, where.constData());
        QVERIFY2(fast.chartPoints == points, where.constData());
        QVERIFY2(fast.summaries == summaries, where.constData());

        QVERIFY2(fast.files.size() == fileCount, where.constData());
        QVERIFY2(rangesTile(shown, fast.files, &ViewerFileRange::firstRecord, &ViewerFileRange::recordCount),
            where.constData());
        QVERIFY2(rangesTile(fast.missedWords, fast.files, &ViewerFileRange::firstMissed, &ViewerFileRange::missedCount),
            where.constData());
        QVERIFY2(rangesTile(fast.testEntries, fast.files, &ViewerFileRange::firstTest, &ViewerFileRange::testCount),
            where.constData());
        QVERIFY2(rangesTile(fast.chartPoints, fast.files, &ViewerFileRange::firstPoint, &ViewerFileRange::pointCount),
            where.constData());

        // Some sets also through the folders, where files are read ahead and made on threads.
        if (seed % 8 == 0) {
            QTemporaryDir root;
            // The trailing slash is needed because file names are appended directly to this text.
            const QString records = root.filePath(u"records/"_s);
            const QString dictionaries = root.filePath(u"dictionaries/"_s);
            QVERIFY(QDir().mkpath(records) && QDir().mkpath(dictionaries));
            for (const GeneratedFile& f : files) {
                QFile file(records + f.fileName);
                // The file object ends with each pass of the loop, which closes it and writes out
                // its buffer before the folder is loaded.
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(f.bytes) == f.bytes.size());
                if (!f.dictionary)
                    continue;
                QList<WordEntry> words;
                // Keeps the entries in their original order, so that the first of two equal
                // numbers is still the first on disk.
                for (int i = 1; i <= f.dictionary->count(); ++i)
                    words.append(f.dictionary->at(i));
                QCOMPARE(writeDictionary(dictionaries + dictionaryNameOfRecordFile(f.fileName) + u".dic"_s, u"T"_s,
                             words, DictionaryStorage::Plain),
                    DictionaryWriteError::None);
            }
            const ViewerResults loaded = loadViewerResults(records, dictionaries).value;
            // The other side here is the in-memory result, which has already matched the
            // reference, so a difference points to the folder path.
            QVERIFY2(sameEntries(displayedRecords(loaded), shown, why), (where + ": " + why.toUtf8()).constData());
            QVERIFY2(displayedMissed(loaded) == missed && loaded.testEntries == fast.testEntries
                         && loaded.chartPoints == fast.chartPoints && loaded.summaries == fast.summaries
                         && loaded.recordFileCount == fast.recordFileCount,
                where.constData());
            for (qsizetype i = 0; i < fast.files.size(); ++i) {
                QVERIFY2(loaded.files[i].fileName == fast.files[i].fileName
                             && loaded.files[i].firstRecord == fast.files[i].firstRecord
                             && loaded.files[i].missedCount == fast.files[i].missedCount
                             && loaded.files[i].pointCount == fast.files[i].pointCount,
                    where.constData());
            }
        }
    }
}

// Bodies that bend the record grammar: odd numbers, empty words, short records, line ends inside
// columns and missing ones, a stray last byte; headers the loader refuses; encoded bodies.
static QByteArray generatedDictionaryImage(std::mt19937& random)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QStringList numbers = {u"12"_s, u" 7"_s, u"+3"_s, u"-4"_s, u"１２"_s, u"0"_s, u""_s, u"x"_s, u"12ab"_s,
        u"99999999999"_s, u"\u3000 5"_s, u"007"_s};
    // Words that begin with what a decoder would take for a byte-order mark stay as stored.
    const QStringList words = {u"apple"_s, u""_s, u"日本"_s, u"a b"_s, u"Zebra"_s, u"\uFEFFpear"_s, u"\uFFFEplum"_s};
    // Listing the normal line end three times makes it half of all draws.
    const QStringList ends = {u"\r\n"_s, u"\r\n"_s, u"\r\n"_s, u"\r"_s, u"\n"_s, u""_s};
    QString body;
    const int records = pick(0, 30);
    for (int r = 0; r < records; ++r) {
        body += chanceText(random, numbers) + u'\t' + chanceText(random, words) + u"%1"_s.arg(pick(0, 3));
        // About one record in eleven is cut short. The number and the word are columns 1 and 2, so
        // the loop starts at 3 and adds nothing when the count is 2.
        const int columns = pick(0, 10) == 0 ? pick(2, 12) : 13;
        for (int c = 3; c <= columns; ++c)
            body += u'\t' + (pick(0, 6) == 0 ? u"line\r\nnext"_s : u"c%1"_s.arg(c));
        body += chanceText(random, ends);
    }
    // Copies the UTF-16 units as raw bytes in the machine's own order, two for each unit.
    QByteArray plain(reinterpret_cast<const char*>(body.utf16()), body.size() * 2);
    if (pick(0, 8) == 0)
        plain += 'x'; // a stray byte
    QByteArray image;
    const auto storage = pick(0, 4) == 0 ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    // A null array tells the caller that no image could be made.
    if (makeDictionaryImage(u"T"_s, plain, storage, image) != DictionaryWriteError::None)
        return {};
    // Damage is done to the finished image, because the header exists only from here on. Three of
    // thirteen values alter it.
    switch (pick(0, 12)) {
    case 0:
        return image.first(pick(0, 384)); // no body
    case 1:
        image[0] = 'x'; // no byte-order mark
        break;
    case 2:
        image[10] = 'x'; // another magic text
        break;
    default:
        break;
    }
    return image;
}

void ViewerReferenceTest::dictionaryReadsLikeTheLoader()
{
    // One generator serves all 600 images, so a failing image can only be made again by generating
    // those before it first.
    std::mt19937 random(11);
    for (int i = 0; i < 600; ++i) {
        const QByteArray image = generatedDictionaryImage(random);
        // Tests for null and not for empty, because an image cut down to 0 bytes is a wanted
        // input.
        QVERIFY(!image.isNull());
        WordList words;
        QString title;
        const Messages loaderMessages = readDictionary(image, words, title, DictionaryReading::Viewer).messages;
        const ViewerDictionary expected(words);
        const auto [actual, viewerMessages] = ViewerDictionary::fromImage(image);

        const QByteArray where = "image " + QByteArray::number(i);
        // Refused images are compared too: both readers must report the same messages.
        QVERIFY2(viewerMessages == loaderMessages, where.constData());
        QVERIFY2(actual.size() == expected.size(), where.constData());
        // Asks only for numbers the loader found, so extra entries have to show in the size
        // comparison above. Repeated numbers check that both sides choose the same word.
        for (int position = 1; position <= words.count(); ++position) {
            const std::int32_t number = words.at(position).number;
            QVERIFY2(actual.wordOf(number) == expected.wordOf(number), where.constData());
        }
    }
}

void ViewerReferenceTest::dateTextsMatchQDateTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    // A POSIX zone text, in which the sign is reversed: -9 means nine hours ahead of UTC. The
    // named zones below come from the system's zone database.
    QTest::addRow("Japan") << QByteArray("JST-9");
    QTest::addRow("summer time by the hour") << QByteArray("Europe/Berlin");
    QTest::addRow("summer time by half an hour") << QByteArray("Australia/Lord_Howe");
    QTest::addRow("offset of 5:45") << QByteArray("Asia/Kathmandu");
    QTest::addRow("offset of -3:30 with summer time") << QByteArray("America/St_Johns");
}

void ViewerReferenceTest::dateTextsMatchQDateTime()
{
    QFETCH(QByteArray, zone);
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // Needed after each change of TZ, since localtime_r is not required to read the variable again
    // by itself.
    tzset();

    // Small steps through two years, every second around each change of offset, and jumps
    // over the whole unsigned range, in one formatter, as a load meets them.
    std::vector<std::uint32_t> times;
    const std::uint32_t from = 1767225600; // 2026-01-01 UTC
    long previousOffset = 0;
    // The step is prime and so shares no factor with 60, which makes the times go through every
    // second of the minute. The end, 1830470400, is well below the 32-bit limit, so the counter
    // does not wrap.
    for (std::uint32_t t = from; t < from + 2u * 366 * 86400; t += 293) {
        std::tm tm{};
        const std::time_t tt = t;
        localtime_r(&tt, &tm);
        // The first time has no predecessor to compare with. A change lies at most 293 seconds
        // before t, so the window holds at least 3707 seconds before it and 4000 after it, more
        // than an hour on each side.
        if (t != from && tm.tm_gmtoff != previousOffset) {
            for (std::uint32_t s = t - 4000; s < t + 4000; ++s)
                times.push_back(s);
        }
        previousOffset = tm.tm_gmtoff;
        // Follows the window that reaches past t, so the formatter also has to step back in time
        // here.
        times.push_back(t);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i)
        times.push_back(static_cast<std::uint32_t>(random()));
    // The edges: the first second, ends of a minute and an hour, both sides of the signed 32-bit
    // limit, and the last two unsigned values.
    for (std::uint32_t t : {0u, 59u, 3599u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
        times.push_back(t);

    // Made after the zone is set and anew for each row, so nothing it holds passes from one zone
    // to another.
    ViewerDateFormatter formatter;
    for (std::uint32_t t : times) {
        const QString expected = viewerDateText(t);
        const QString actual = formatter.text(t);
        // A plain comparison, because QCOMPARE would return at once on a failure and leave the
        // changed zone to the tests that follow. The zone is put back before QFAIL returns.
        if (actual != expected) {
            qputenv("TZ", saved);
            tzset();
            QFAIL(qPrintable(u"%1: %2 instead of %3"_s.arg(t).arg(actual, expected)));
        }
    }
    qputenv("TZ", saved);
    tzset();
}

int main(int argc, char** argv)
{
    // Not UTC, so that local time is really converted.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    ViewerReferenceTest test;
    // Returns 0 when all tests pass, which serves as the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewer_reference.moc"
