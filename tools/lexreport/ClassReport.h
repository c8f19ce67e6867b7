#pragma once

#include "core/learners/UserProfile.h"

#include <cstdint>
#include <functional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One learner's figures for one dictionary, from the record file that the study program keeps for
// them (through the results viewer's own computations).
struct LearnerFigures
{
    UserProfile learner;
    QString name; // the name order rule, one blank for an empty middle name
    int tests = 0; // complete tests
    int answers = 0; // answers in them
    int right = 0;
    int lastFiveAnswers = 0; // answers of the last five tests
    int lastFiveRight = 0;
    std::int64_t lastTest = 0; // start of the newest test, seconds since 1970 UTC; 0 with none
    QStringList mostMissed; // the words answered wrong most often, at most five, most first
    int dueWords = 0; // answered words due for review now (retrievability below 0.9)
    double meanRetrievability = -1; // over the answered words, 0 to 1; -1 without any

    // Percent, or -1 with no answer.
    double accuracy() const { return answers > 0 ? right * 100.0 / answers : -1.0; }
    double lastFiveAccuracy() const { return lastFiveAnswers > 0 ? lastFiveRight * 100.0 / lastFiveAnswers : -1.0; }
};

struct DictionaryReport
{
    QString dictionary; // the file name without ".dic"
    QString title; // from the dictionary's header; empty when it cannot be read
    QList<LearnerFigures> learners; // sorted by grade, class, then name
    QStringList classMostMissed; // the class's words answered wrong most often, at most ten
};

struct ClassReportOptions
{
    // Empty: every grade or class. Compared after NFKC and without regard to case, so "１" and
    // "Ａ" as an input method types them are grade 1 and class a.
    QString grade;
    QString className;
    std::int64_t now = 0; // the moment the retrievabilities are computed for; 0: now
};

// Every learner of a data tree: each profile file of dataFolder ("*.ini", hidden ones included),
// the record files of its first name's folder, each with the dictionary of the same name from
// dictionaryFolder. One report per dictionary with at least one learner, sorted by name. Problems
// (a profile that cannot be read or whose first name cannot name a folder, a record file that
// cannot be read, is of bad length or holds no complete test) go to problem, each naming the file
// and why it was skipped; so do the messages of reading a profile or a dictionary, where they
// arise.
QList<DictionaryReport> buildClassReport(const QString& dataFolder, const QString& dictionaryFolder,
    const ClassReportOptions& options, const std::function<void(const QString&)>& problem);

// "YYYY-MM-DD" in local time; empty for 0.
QString reportDateText(std::int64_t time);
// "87.5", or "" without answers.
QString reportPercentText(double percent);

// UTF-8 CSV with a byte-order mark and a header line, one line per learner and dictionary.
QByteArray classReportCsv(const QList<DictionaryReport>& reports);
