#pragma once

#include "core/records/RecordFormat.h"

#include <array>
#include <QList>
#include <QString>
#include <vector>

class WordList;

// "%04d年%02d月%02d日(%s)　%02d:%02d:%02d" in local time.
QString recordDialogDateText(std::uint32_t time);
QString recordKindLabel(std::int32_t kind);

// A column of the results list: its header and its width as a whole percentage of the list's
// client width.
struct ResultsColumn
{
    QString header;
    int widthPercent;

    int width(int clientWidth) const { return clientWidth * widthPercent / 100; }
};

// "時間", "No.", "外国単語", "正当", "参考".
const std::array<ResultsColumn, 5>& resultsColumns();

struct ResultsRow
{
    QString time; // answers: time of day; markers: the date with its weekday
    QString number; // decimal; empty for markers
    QString word;
    QString mark; // "○" right, "×" wrong; empty for markers
    QString kind; // the kind label
    bool marker = false;

    friend bool operator==(const ResultsRow&, const ResultsRow&) = default;
};

// The results dialog's list and summary.
struct ResultsTable
{
    QList<ResultsRow> rows; // newest (last in the file) first
    int right = 0;
    int wrong = 0;

    // 100 × right ÷ (right + wrong); 0 when nothing is right, so also with no answers at all.
    double rate() const;
    // "正解数：%d個　正解率：%2.1f%%"
    QString summary() const;
};

// Rows for the records in file order, with the date text and kind labels of the record
// reader. Words are those of the loaded list, the last entry
// carrying a number winning; a number it lacks gives an empty word. Markers count neither as
// right nor as wrong, whatever their result digit.
ResultsTable buildResultsTable(const std::vector<ParsedRecord>& records, const WordList& words);
