/*
 * Works out how well a learner remembers a dictionary's words from the learner's record file, in
 * two forms. The class report calls the small functions in the middle, which turn parsed records
 * into a due-word count, a mean retrievability and a ranking of wrong answers. For --memory,
 * runMemoryCommand() turns the arguments into a request and memoryListing() resolves the learner,
 * then the dictionary, then the records, and builds one tab-separated line per word in review
 * order. The listing is built whole in a buffer and printed only on success, so a failed run
 * leaves standard output empty.
 */
#include "lexreport/MemoryReport.h"

#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/learners/LearnerName.h"
#include "core/learners/UserProfile.h"
#include "core/records/RecordEntry.h"
#include "core/records/RecordFileLock.h"
#include "core/records/RecordFormat.h"
#include "core/study/LearnerMemory.h"
#include "core/study/ReviewOrder.h"
#include "core/text/FolderPath.h"
#include "core/viewer/ViewerDictionary.h"
#include "core/viewer/ViewerLoad.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// The usage text below states these numbers, so the two must change together.
enum ExitCode { Ok = 0, UsageError = 64, NotFound = 66 };

// Only marked for translation here; the lookup waits until memoryUsage() runs, when a translator
// can be installed.
const char kMemoryUsage[] = QT_TRANSLATE_NOOP("lexreport",
    "Usage: lexreport --memory --learner KEY --dictionary NAME [--tree DATAROOT] [--at TIME]\n"
    "  Lists every word of the dictionary in review order, most likely forgotten first, from the\n"
    "  learner's record file (FSRS-6): number, word, answers, last answer, stability (days),\n"
    "  difficulty (1 to 10) and retrievability, tab-separated. KEY names the learner's profile\n"
    "  (first_last or first_middle_last); --at computes the retrievability at TIME (ISO 8601)\n"
    "  instead of now.\n"
    "Exit codes: 0 done; 64 bad arguments; 66 no such learner or dictionary.\n");

// The usage in the user's language.
QByteArray memoryUsage()
{
    return QCoreApplication::translate("lexreport", kMemoryUsage).toUtf8();
}

// Local time with its offset from UTC, so that a teacher reads the clock of the school. A
// conversion to local time per word would cost more than all the rest of a large listing: the
// zone's offset is looked up once per hour of answers, and the text is put together here.
class IsoLocalTime
{
public:
    // "2026-12-20T12:26:21+09:00" into out (26 characters and a NUL).
    void write(std::int64_t seconds, char* out)
    {
        // Times in the same UTC hour share one entry, made by the first of them.
        const std::int64_t hour = seconds / 3600;
        auto it = m_offsets.find(hour);
        if (it == m_offsets.end())
            it = m_offsets.insert(hour, m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)));
        const int offset = it.value();
        const std::int64_t local = seconds + offset;
        // Division rounds toward zero, so times before 1970 need the shift to round down. For
        // local = -1 this gives day -1 and second 86399, which is 1969-12-31 23:59:59; plain
        // division would give day 0 and a negative second.
        const std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
        const auto secondOfDay = static_cast<int>(local - day * 86400);
        const QDate date = QDate(1970, 1, 1).addDays(day);
        // The sign is written separately, so the minutes are taken from the absolute value: an
        // offset of -12600 seconds gives 210 minutes, written as -03:30.
        const int minutes = std::abs(offset) / 60;
        // Fills the field from its right end, since value % 10 yields the lowest digit first, and
        // pads with zeros: 7 in width 2 becomes "07". It then moves out past the field for the
        // next one.
        const auto digits = [&out](int value, int width) {
            for (int i = width - 1; i >= 0; --i, value /= 10)
                out[i] = static_cast<char>('0' + value % 10);
            out += width;
        };
        digits(date.year(), 4);
        *out++ = '-';
        digits(date.month(), 2);
        *out++ = '-';
        digits(date.day(), 2);
        *out++ = 'T';
        digits(secondOfDay / 3600, 2);
        *out++ = ':';
        digits(secondOfDay / 60 % 60, 2);
        *out++ = ':';
        digits(secondOfDay % 60, 2);
        *out++ = offset < 0 ? '-' : '+';
        digits(minutes / 60, 2);
        *out++ = ':';
        digits(minutes % 60, 2);
        *out = 0;
    }

private:
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    // Offsets in seconds, keyed by UTC hour. They last as long as the object, so one object should
    // serve a whole listing.
    QHash<std::int64_t, int> m_offsets;
};

} // namespace

MemoryFigures memoryFiguresOf(
    const std::vector<ParsedRecord>& records, const ViewerDictionary& dictionary, std::int64_t now)
{
    MemoryFigures figures;
    const LearnerMemory memory = LearnerMemory::fromParsed(records);
    double sum = 0;
    int counted = 0;
    for (const LearnerMemory::Word& word : memory.words()) {
        // Words that have left the dictionary do not count. An empty dictionary filters nothing,
        // so the figures then cover every answered word.
        if (dictionary.size() > 0 && !dictionary.contains(word.number))
            continue;
        const double r = MemoryModel::retrievabilityAt(word.state, word.lastAnswer, now);
        sum += r;
        ++counted;
        // Strictly below the threshold: with 0.9, retrievabilities of 0.95 and 0.80 give one due
        // word and a mean of 0.875.
        if (r < MemoryModel::kDesiredRetention)
            ++figures.dueWords;
    }
    // With no word counted the mean keeps its initial -1, which the report prints as an empty
    // cell.
    if (counted > 0)
        figures.meanRetrievability = sum / counted;
    return figures;
}

void countWrongAnswers(const std::vector<ParsedRecord>& records, WrongAnswerCounts& counts)
{
    // Only the leading records that completeBlockRecords() reports are counted; that number must
    // not exceed the size of records, or first() is undefined.
    counts.addRecords(std::span(records).first(static_cast<std::size_t>(completeBlockRecords(records))));
}

QStringList mostMissedWords(const WrongAnswerCounts& counts, const ViewerDictionary& dictionary, int limit)
{
    QStringList words;
    for (const auto& [number, count] : counts.ranked()) {
        if (words.size() >= limit)
            break;
        words.append(viewerWordText(dictionary.wordOf(number)));
    }
    return words;
}

// Both folders of the request must end in a slash, because file names are appended directly. On
// NoLearner and NoDictionary, out and note stay untouched.
MemoryListingResult memoryListing(const MemoryListingRequest& request, QByteArray& out, QString& note)
{
    const std::optional<UserProfile> profile =
        readProfileFile(profileFilePath(request.dataFolder, request.learnerKey)).value;
    const std::optional<QString> recordFolder = profile ? learnerRecordFolder(request.dataFolder, profile->firstName)
                                                        : std::nullopt;
    if (!recordFolder)
        return MemoryListingResult::NoLearner;
    WordList words;
    QString title;
    // The slash is tested before the name joins a path, since it would otherwise reach into
    // another folder; the same name also forms the record file's path below.
    if (request.dictionaryName.contains(u'/')
        || loadDictionary(request.dictionaryFolder + request.dictionaryName + u".dic"_s, words, title).value != 0)
        return MemoryListingResult::NoDictionary;

    const QString recordPath = *recordFolder + request.dictionaryName + u".dat"_s;
    const std::optional<QByteArray> bytes = readRecordFile(recordPath);
    if (!bytes)
        note =
            QCoreApplication::translate("lexreport", "%1: no record file; no word has been asked yet").arg(recordPath);
    // Without a record file the memory is empty and the listing still goes ahead, with each word
    // shown as unanswered.
    const LearnerMemory memory = bytes ? LearnerMemory::fromRecords(*bytes) : LearnerMemory();
    const std::vector<std::int32_t> numbers = words.numbersInOrder();
    const ReviewOrder review = ReviewOrder::of(numbers, memory, request.now);

    // Put together as UTF-8 bytes: a large dictionary's listing is mostly numbers.
    out.clear();
    out.reserve(static_cast<qsizetype>(numbers.size()) * 80);
    IsoLocalTime times;
    // Put together as bytes, whole numbers through to_chars: quick, and the decimal point never
    // follows the locale.
    char line[256];
    for (const std::size_t k : review.order) {
        // The order holds positions in numbers counted from 0, while the word list counts from 1.
        const WordEntry& entry = words.at(static_cast<int>(k) + 1);
        char* at = std::to_chars(line, line + 16, entry.number).ptr;
        *at++ = '\t';
        // The buffer is emptied before the word, whose length has no fixed limit and so goes
        // straight to out. The buffer is then reused for the answer columns.
        out.append(line, at - line);
        out += entry.word.toUtf8();
        at = line;
        if (const LearnerMemory::Word* word = memory.find(entry.number)) {
            char* const end = line + sizeof line;
            *at++ = '\t';
            at = std::to_chars(at, end, word->answers).ptr;
            *at++ = '\t';
            times.write(word->lastAnswer, at);
            // write() moves only its own copy of the pointer, so the end is found through the NUL
            // it leaves.
            at += std::strlen(at);
            out.append(line, at - line);
            // A half in the seventh place goes up, as the reference's toFixed has it.
            const double r = MemoryModel::retrievabilityAt(word->state, word->lastAnswer, request.now);
            for (const double value : {word->state.stability, word->state.difficulty, r}) {
                out += '\t';
                out += QByteArray::number(value, 'f', 6);
            }
            out += '\n';
        } else {
            // Zero answers and four empty columns, so the line has the same seven columns as an
            // answered word's.
            out += "\t0\t\t\t\t\n";
        }
    }
    return MemoryListingResult::Listed;
}

int runMemoryCommand(const QStringList& arguments, const QString& defaultTree)
{
    QString tree;
    QString at;
    MemoryListingRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--memory"_s)
            continue;
        if (a == u"--help"_s || a == u"-h"_s) {
            std::fputs(memoryUsage().constData(), stdout);
            return Ok;
        }
        // Each option here takes the next argument as its value, whatever it looks like; a
        // repeated option keeps the last value.
        QString* target = a == u"--tree"_s         ? &tree
                          : a == u"--learner"_s    ? &request.learnerKey
                          : a == u"--dictionary"_s ? &request.dictionaryName
                          : a == u"--at"_s         ? &at
                                                   : nullptr;
        if (!target || i + 1 >= arguments.size()) {
            std::fprintf(stderr, "lexreport: %s\n%s",
                qPrintable(target ? QCoreApplication::translate("lexreport", "a value is missing after %1").arg(a)
                                  : QCoreApplication::translate("lexreport", "unknown argument %1").arg(a)),
                memoryUsage().constData());
            return UsageError;
        }
        *target = arguments.at(++i);
    }
    if (request.learnerKey.isEmpty() || request.dictionaryName.isEmpty()) {
        std::fprintf(stderr, "lexreport: %s\n%s",
            qPrintable(QCoreApplication::translate("lexreport", "--memory needs --learner and --dictionary")),
            memoryUsage().constData());
        return UsageError;
    }
    request.now = QDateTime::currentSecsSinceEpoch();
    if (!at.isEmpty()) {
        // A time without an offset is read as local time.
        const QDateTime time = QDateTime::fromString(at, Qt::ISODate);
        if (!time.isValid()) {
            std::fprintf(stderr, "lexreport: %s\n",
                qPrintable(
                    QCoreApplication::translate("lexreport", "--at takes a time in ISO 8601 form, not %1").arg(at)));
            return UsageError;
        }
        request.now = time.toSecsSinceEpoch();
    }
    if (tree.isEmpty())
        tree = defaultTree;
    // The default tree passes through here too, so both folder names below are joined with a
    // slash.
    tree = withSlash(tree);
    request.dataFolder = tree + u"Data/"_s;
    request.dictionaryFolder = tree + u"Dictionary/"_s;

    QByteArray out;
    QString note;
    switch (memoryListing(request, out, note)) {
    case MemoryListingResult::NoLearner:
        std::fprintf(stderr, "lexreport: %s\n",
            qPrintable(QCoreApplication::translate("lexreport", "no learner %1 in %2")
                           .arg(request.learnerKey, request.dataFolder)));
        return NotFound;
    case MemoryListingResult::NoDictionary:
        std::fprintf(stderr, "lexreport: %s\n",
            qPrintable(QCoreApplication::translate("lexreport", "the dictionary %1 cannot be read from %2")
                           .arg(request.dictionaryName, request.dictionaryFolder)));
        return NotFound;
    case MemoryListingResult::Listed:
        break;
    }
    // The note goes to standard error, so that redirected output holds nothing but the table.
    if (!note.isEmpty())
        std::fprintf(stderr, "lexreport: %s\n", qPrintable(note));
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return Ok;
}
