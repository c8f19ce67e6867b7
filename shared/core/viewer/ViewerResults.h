#pragma once

#include "core/records/RecordEntry.h"
#include "core/records/RecordFormat.h"
#include "core/viewer/ViewerDictionary.h"

#include <cstdint>
#include <limits>
#include <QList>
#include <QString>

// The results viewer's lists for one learner, as loadViewerResults (ViewerLoad.h) computes them
// from the learner's record files and their dictionaries. Every list runs file after file in
// the order of `files` (record file names sorted), so the k-th run of equal dictionary names in
// any list belongs to the k-th record file; `files` gives the same parts as index ranges, so a
// view need not count name changes. Counts and seconds are 32-bit signed, times 64-bit.
// Records and missed words are kept as numbers: a large history holds millions of them, and only
// the few a block shows are ever made into texts (the text functions of ViewerResults).

// One word answered wrong, or the header entry of its dictionary's part.
struct MissedWordEntry
{
    static constexpr std::int32_t kHeaderCount = std::numeric_limits<std::int32_t>::max();

    QString dictionaryName;
    std::int32_t wordNumber = kMarkerNumber; // kMarkerNumber in the header entry
    std::int32_t count = 0; // how often the word was answered wrong; kHeaderCount in the header entry

    bool isHeader() const { return wordNumber == kMarkerNumber; }
    bool operator==(const MissedWordEntry&) const = default;
};

// One test: a start marker, its answers and its end marker.
struct TestEntry
{
    QString dictionaryName;
    std::int64_t startTime = 0; // the start marker's time, seconds since 1970 UTC
    std::int32_t questions = 0; // right + wrong answers
    std::int32_t right = 0; // answers right
    double accuracy = 0.0; // right × 100.0 / questions, percent; 0.0 with no right answer
    std::int32_t duration = 0; // end marker's time − start marker's time, low 32 bits, seconds

    bool operator==(const TestEntry&) const = default;
};

// One charted test. At most kMaxPointsPerFile per record file: the newest ones.
struct ChartPoint
{
    static constexpr int kMaxPointsPerFile = 1000;

    QString dictionaryName;
    std::int32_t position = 0; // 1 … 1000, per mille of the chart's width: 1000 × k / D for the
                               // k-th kept point, D = n rounded up to a multiple of 10
    std::int32_t accuracyTenths = 0; // accuracy × 10 truncated, 0 … 1000 (tenths of a percent)
    std::int32_t duration = 0; // seconds, as in the TestEntry
    std::int32_t questions = 0;

    bool operator==(const ChartPoint&) const = default;
};

// The maxima of one record file's tests (all of them, also those not charted); the scales of
// its charts.
struct RecordFileSummary
{
    QString dictionaryName;
    std::int32_t longestDuration = 0; // longest test in seconds; 0 with no test
    std::int32_t mostQuestions = 0; // most questions in one test; 0 with no test

    bool operator==(const RecordFileSummary&) const = default;
};

// Where one record file's part lies in each list: [first, first + count).
struct ViewerFileRange
{
    QString fileName; // the record file's name in the record folder, e.g. "update.dat"
    QString dictionaryName; // the file name without ".dat", e.g. "update"
    qsizetype firstRecord = 0, recordCount = 0; // recordEntries
    qsizetype firstMissed = 0, missedCount = 0; // missedWords (the header entry first)
    qsizetype firstTest = 0, testCount = 0; // testEntries
    qsizetype firstPoint = 0, pointCount = 0; // chartPoints (at most kMaxPointsPerFile)
};

struct ViewerResults
{
    // The number of record files read: one screen block and one printed page each. Equal to
    // files.size() and to summaries.size().
    int recordFileCount = 0;
    QList<ViewerFileRange> files;

    // Every record of the complete blocks of every file, records in file order; markers included.
    QList<ParsedRecord> recordEntries;
    // One per record file, in file order: the words its records and missed words show.
    QList<ViewerDictionary> dictionaries;
    // Per file: the header entry, then each word answered wrong once, at its most missed first;
    // equal counts in the order of their first wrong answer.
    QList<MissedWordEntry> missedWords;
    // One per test, in record order.
    QList<TestEntry> testEntries;
    // One per kept test, in record order; the oldest tests beyond kMaxPointsPerFile of a file
    // are left out.
    QList<ChartPoint> chartPoints;
    // One per record file, in file order.
    QList<RecordFileSummary> summaries;

    bool isEmpty() const { return recordFileCount == 0; }

    // The texts the viewer shows of recordEntries[i]: "%02d/%02d　%02d:%02d:%02d" in local time;
    // the word number in decimal, the file dictionary's word ("# No Word!" when it lacks the
    // number) and "○" or "×", each empty for a marker.
    QString recordDateText(qsizetype i) const;
    QString recordNumberText(qsizetype i) const;
    QString recordWordText(qsizetype i) const;
    QString recordResultMark(qsizetype i) const;
    // The same of missedWords[i] (empty for a header entry).
    QString missedNumberText(qsizetype i) const;
    QString missedWordText(qsizetype i) const;
    // The word of a number in file fileIndex's dictionary, "# No Word!" when it lacks it.
    QString wordText(qsizetype fileIndex, std::int32_t number) const;
    // The file whose part of recordEntries, or of missedWords, holds index i; -1 when none does.
    qsizetype fileOfRecord(qsizetype i) const;
    qsizetype fileOfMissed(qsizetype i) const;
};
