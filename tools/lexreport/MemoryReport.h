#pragma once

#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/viewer/ViewerLoad.h"

// What a learner's record file says of their memory of the dictionary's words (FSRS-6).
struct MemoryFigures
{
    int dueWords = 0; // answered words whose retrievability now is below 0.9
    double meanRetrievability = -1; // over the answered words; -1 without any
};

// Over the words answered in the record file (its records with the tail closed, as the record
// file readers give them) that the dictionary holds (all answered words when
// it resolves none).
MemoryFigures memoryFiguresOf(
    const std::vector<ParsedRecord>& records, const ViewerDictionary& dictionary, std::int64_t now);

// Adds the wrong answers of the file's complete blocks to counts.
void countWrongAnswers(const std::vector<ParsedRecord>& records, WrongAnswerCounts& counts);
// The words of the most wrong answers, most first; equal counts keep the order of their first wrong
// answer, as in the viewer's list. At most limit.
QStringList mostMissedWords(const WrongAnswerCounts& counts, const ViewerDictionary& dictionary, int limit);

// "--memory --learner KEY --dictionary NAME": every word of the dictionary in review order, one
// tab-separated line each: number, word, answers, last answer (ISO 8601, local time with its
// offset), stability, difficulty and retrievability now (six decimals); the last four are empty
// for a word never answered. error receives the reason when nothing can be listed.
struct MemoryListingRequest
{
    QString dataFolder; // ends with '/'
    QString dictionaryFolder; // ends with '/'
    QString learnerKey;
    QString dictionaryName;
    std::int64_t now = 0;
};
enum class MemoryListingResult { Listed, NoLearner, NoDictionary };
MemoryListingResult memoryListing(const MemoryListingRequest& request, QByteArray& out, QString& note);

// Runs the "--memory" command line (arguments without the program name); the exit code.
int runMemoryCommand(const QStringList& arguments, const QString& defaultTree);
