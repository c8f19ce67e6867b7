/*
 * Makes the texts shown for one row of the record or missed-word list, anew at each call. A word
 * takes two steps: the row's index is matched against the file ranges to find its file, and that
 * file's index then picks the dictionary. So files and dictionaries must keep the same order, and
 * the ranges must be filled in before words are asked for.
 */
#include "core/viewer/ViewerResults.h"

#include "core/viewer/ViewerDateFormatter.h"

using namespace Qt::StringLiterals;

namespace {

// The file whose range [first, first + count) holds i; a view has a few dozen files at most.
qsizetype fileOf(const QList<ViewerFileRange>& files, qsizetype i, qsizetype ViewerFileRange::*first,
    qsizetype ViewerFileRange::*count)
{
    // An empty range holds no index and is passed over: with [0, 5), [5, 5) and [5, 9), index 5
    // gives file 2.
    for (qsizetype f = 0; f < files.size(); ++f) {
        const ViewerFileRange& range = files.at(f);
        if (i >= range.*first && i < range.*first + range.*count)
            return f;
    }
    return -1;
}

} // namespace

QString ViewerResults::recordDateText(qsizetype i) const
{
    // Markers get a date as well, unlike the number, word and mark below.
    return ViewerDateFormatter().text(recordEntries.at(i).time);
}

QString ViewerResults::recordNumberText(qsizetype i) const
{
    const ParsedRecord& r = recordEntries.at(i);
    return r.isMarker() ? QString() : QString::number(r.wordNumber);
}

QString ViewerResults::recordWordText(qsizetype i) const
{
    const ParsedRecord& r = recordEntries.at(i);
    return r.isMarker() ? QString() : wordText(fileOfRecord(i), r.wordNumber);
}

QString ViewerResults::recordResultMark(qsizetype i) const
{
    const ParsedRecord& r = recordEntries.at(i);
    return r.isMarker() ? QString() : viewerResultMark(r.result);
}

QString ViewerResults::missedNumberText(qsizetype i) const
{
    const MissedWordEntry& m = missedWords.at(i);
    return m.isHeader() ? QString() : QString::number(m.wordNumber);
}

QString ViewerResults::missedWordText(qsizetype i) const
{
    const MissedWordEntry& m = missedWords.at(i);
    return m.isHeader() ? QString() : wordText(fileOfMissed(i), m.wordNumber);
}

QString ViewerResults::wordText(qsizetype fileIndex, std::int32_t number) const
{
    // The bounds check also catches the -1 of a row that no file holds; word then stays empty and
    // viewerWordText supplies the text.
    std::optional<QString> word;
    if (fileIndex >= 0 && fileIndex < dictionaries.size())
        word = dictionaries.at(fileIndex).wordOf(number);
    return viewerWordText(word);
}

qsizetype ViewerResults::fileOfRecord(qsizetype i) const
{
    return fileOf(files, i, &ViewerFileRange::firstRecord, &ViewerFileRange::recordCount);
}

qsizetype ViewerResults::fileOfMissed(qsizetype i) const
{
    return fileOf(files, i, &ViewerFileRange::firstMissed, &ViewerFileRange::missedCount);
}
