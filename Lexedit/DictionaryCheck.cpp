/*
 * Gathers the problems of a word list in one pass: the title, then the rows in order, with a word
 * count problem put ahead of them all. Problems marked as refused make refuses() return true,
 * while duplicate or out-of-range numbers are only warnings. A row of -1 stands for the list as a
 * whole.
 */
#include "Lexedit/DictionaryCheck.h"

#include "core/authoring/DictionaryTable.h"
#include "core/dictionary/DicHeader.h"
#include "core/records/RecordFormat.h"
#include "Lexedit/WordTableModel.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace {

QString ruleText(const TableError& error)
{
    const QString column = WordTableModel::columnTitle(error.column);
    switch (error.rule) {
    case TableError::Rule::EmptyWord:
        return u"単語が空です。"_s;
    case TableError::Rule::EmptyMeaning:
        return u"意味が空です。"_s;
    case TableError::Rule::TabInText:
        return u"「%1」にタブ文字があります。"_s.arg(column);
    case TableError::Rule::TooLong:
        return u"「%1」が長すぎます（%2 文字まで）。"_s.arg(column).arg(DictionaryTable::kMaxColumnLength);
    // For this rule error.line carries the number of words, not a line; run() fills it in.
    case TableError::Rule::TooFewWords:
        return u"単語が %1 件しかありません。辞書には %2 件以上の単語が必要です。"_s.arg(error.line)
            .arg(DictionaryTable::kMinimumWords);
    case TableError::Rule::None:
        break;
    }
    return error.message;
}

} // namespace

QList<DictionaryProblem> DictionaryCheck::run(const QList<WordEntry>& entries, const QString& title)
{
    QList<DictionaryProblem> problems;
    if (title.size() > DicHeader::kMaxTitleUnits)
        problems.append({-1, -1, u"タイトルが長すぎます（%1 文字まで）。"_s.arg(DicHeader::kMaxTitleUnits), true});
    if (title.contains(QChar(u'\0')))
        problems.append({-1, -1, u"タイトルに使えない文字があります。"_s, true});

    // Maps each number to the first row that has it. With numbers 5, 7, 5, 5 the third and fourth
    // rows are both reported against row 1, since a stored row is not replaced.
    QHash<std::int32_t, int> firstRowOf;
    firstRowOf.reserve(entries.size());
    TableRow row;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const WordEntry& e = entries.at(i);
        // Lines count from 1, while the rows in the problems count from 0.
        row.line = static_cast<int>(i + 1);
        row.entry = e;
        if (auto error = DictionaryTable::checkRow(row))
            problems.append({static_cast<int>(i), error->column, ruleText(*error), true});
        // These load, but the study program would show or record the wrong word.
        const auto at = firstRowOf.constFind(e.number);
        if (at == firstRowOf.cend())
            firstRowOf.insert(e.number, static_cast<int>(i));
        else
            problems.append({static_cast<int>(i), WordTableModel::kNumber,
                u"番号 %1 は %2 行目と同じです。テストの記録で二つの単語を区別できません。"_s.arg(e.number).arg(
                    at.value() + 1),
                false});
        // Tested apart from the duplicate, so a repeated -1 gets two warnings on its row, besides
        // any error from checkRow.
        if (e.number < 0 || e.number > kMaxWordNumber)
            problems.append({static_cast<int>(i), WordTableModel::kNumber,
                u"番号 %1 はテストの記録に残せません（0 から %2 まで）。"_s.arg(e.number).arg(kMaxWordNumber), false});
    }
    if (auto error = DictionaryTable::checkWordCount(entries.size())) {
        TableError counted = *error;
        counted.line = static_cast<int>(entries.size());
        problems.prepend({-1, -1, ruleText(counted), true});
    }
    return problems;
}

bool DictionaryCheck::refuses(const QList<DictionaryProblem>& problems)
{
    // An empty list, or one with warnings alone, gives false.
    return std::any_of(problems.cbegin(), problems.cend(), [](const DictionaryProblem& p) { return p.refused; });
}

} // namespace lexedit
