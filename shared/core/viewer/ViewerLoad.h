#pragma once

#include "core/platform/Result.h"
#include "core/records/RecordFormat.h"
#include "core/viewer/ViewerDictionary.h"
#include "core/viewer/ViewerResults.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <utility>
#include <vector>

// The results viewer's computations, free of widgets and of any state, so that the viewer
// document and tools that read many learners share them.

// Reads every record file of recordFolder with the dictionary of the same name from
// dictionaryFolder and computes all lists. Record files are the "*.dat" files (the extension in
// any case, as dictionaries' ".dic") whose size is a non-zero multiple of 16, taken in the order
// of their names, any number of them. Messages, with the results:
// "ファイルを開けませんでした。" (error) for a record file that can't be opened (it is skipped and
// not counted), "データが壊れています。" (error) for one over kMaxRecordFileSize (the same),
// and the dictionary messages of ViewerDictionary::load. A record file without a
// complete block at its start is skipped silently, like a file of bad length, and its dictionary
// is not read; so is a file whose dictionary name an earlier file had ("A.DAT" before "A.dat").
// Of a file that ends in an incomplete block only its complete blocks are read.
// Either folder may end with '/' or not. Messages come in file order; the dictionaries are taken
// apart on a few threads of its own, joined before it returns. It keeps no state between calls,
// so it may also run on a worker thread.
Result<ViewerResults> loadViewerResults(const QString& recordFolder, const QString& dictionaryFolder);

// Whether a file name is a record file's: "*.dat", the extension in any case.
bool isRecordFileName(const QString& fileName);
// The record file names of a folder as loadViewerResults takes them, sorted (by code units, as
// std::sort on QString).
QStringList findRecordFiles(const QString& recordFolder);
// The names of the record files of a folder that loadViewerResults shows, by the same rule (so
// that the file list can call every other one damaged); it reads them all and has no messages.
QStringList shownRecordFiles(const QString& recordFolder);

// How many records, from the start, form complete blocks: start marker, answers, end marker,
// block after block. Whatever follows (a record that is no start marker where a block should
// begin, a block without its end marker) is not read: 0 when the first record is no marker.
qsizetype completeBlockRecords(const std::vector<ParsedRecord>& records);

// Wrong answers (time-outs included) per word number, the words in the order of their first wrong
// answer: the missed words of a learner's file, and those of a whole class.
struct WrongAnswerCounts
{
    QHash<std::int32_t, qsizetype> indexOf;
    QList<std::pair<std::int32_t, std::int32_t>> counts; // (number, wrong answers)
    void add(std::int32_t number);
    // Adds the wrong answers among records (markers are none).
    void addRecords(std::span<const ParsedRecord> records);
    // Most first; equal counts in the order of their first wrong answer.
    QList<std::pair<std::int32_t, std::int32_t>> ranked() const;
};

// ---- The steps, for callers that hold the bytes themselves ----

// Appends the complete blocks of one record file's bytes to results.recordEntries and counts the
// file (its ViewerFileRange, RecordFileSummary and dictionary). Returns false, leaving results as it was,
// when the bytes hold no complete block or a file of the same dictionary name was appended
// already (each file's part of the lists is known by that name).
bool appendRecordFile(
    ViewerResults& results, const QString& fileName, QByteArrayView bytes, const ViewerDictionary& dictionary);
// The same from the file's records with the tail repair applied (readRecordFileRecords).
bool appendRecordFile(ViewerResults& results, const QString& fileName, const std::vector<ParsedRecord>& records,
    const ViewerDictionary& dictionary);
// Computes the missed words, test entries, chart points, summaries' maxima and the ranges from
// results.recordEntries; run once after the last appendRecordFile.
void finishViewerResults(ViewerResults& results);

// The single computations on the records of the files' ranges (firstRecord, recordCount; blocks
// complete).
QList<MissedWordEntry> buildMissedWords(const QList<ParsedRecord>& records, const QList<ViewerFileRange>& files);
QList<TestEntry> buildTestEntries(const QList<ParsedRecord>& records, const QList<ViewerFileRange>& files);
// Chart points of the tests; raises each test's summary (found by dictionary name) to its maxima.
QList<ChartPoint> buildChartPoints(const QList<TestEntry>& tests, QList<RecordFileSummary>& summaries);
