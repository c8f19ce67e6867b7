/*
 * Holds the word list as a flat table and turns each column to and from text. An edit from the
 * view is first tried on a copy of the entry, then pushed as an undo command; the command comes
 * back through the apply functions, which alter the rows and signal the view without touching the
 * undo stack. Positions handed to those functions must be ascending, because neighbouring rows are
 * grouped into runs. Colours for faulty cells are kept apart from the entries, by cell key.
 */
#include "Lexedit/WordTableModel.h"

#include "core/authoring/DictionaryTable.h"
#include "Lexedit/CellsChange.h"

#include <QColor>
#include <QUndoStack>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lexedit {

// The stack is held by reference, so it must outlive the model.
WordTableModel::WordTableModel(QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent)
    , m_undoStack(undoStack)
{
}

WordTableModel::~WordTableModel() = default;

QString WordTableModel::columnTitle(int column)
{
    // The order must match the Column values, since the column is used directly as the index.
    static const QString titles[kColumnCount] = {u"番号"_s, u"単語"_s, u"原形"_s, u"意味"_s, u"語形"_s, u"品詞"_s,
        u"予備"_s, u"頻出度"_s, u"セクション"_s, u"出典"_s, u"例文"_s, u"例文の訳"_s, u"読み上げ"_s};
    return column >= 0 && column < kColumnCount ? titles[column] : QString();
}

// This set decides which cells are parsed as numbers, aligned right and passed over by
// WordFind::replaceAll. A new number column also needs its own case in setCellText, or its value
// would go into readingKind.
bool WordTableModel::isNumberColumn(int column)
{
    return column == kNumber || column == kWordForm || column == kPartOfSpeech || column == kFrequency
           || column == kReadingKind;
}

bool WordTableModel::isMultiLineColumn(int column)
{
    return column == kExample || column == kExampleTranslation;
}

QString WordTableModel::cellText(const WordEntry& e, int column)
{
    switch (column) {
    case kNumber:
        return QString::number(e.number);
    case kWord:
        return e.word;
    case kBaseForm:
        return e.baseForm;
    case kMeaning:
        return e.meaning;
    case kWordForm:
        return QString::number(e.wordForm);
    case kPartOfSpeech:
        return QString::number(e.partOfSpeech);
    case kSpareText:
        return e.spareText;
    case kFrequency:
        return QString::number(e.frequency);
    case kSection:
        return e.section;
    case kOccurrence:
        return e.occurrence;
    case kExample:
        return e.example;
    case kExampleTranslation:
        return e.exampleTranslation;
    case kReadingKind:
        return QString::number(e.readingKind);
    default:
        return {};
    }
}

bool WordTableModel::setCellText(WordEntry& e, int column, const QString& text)
{
    if (isNumberColumn(column)) {
        // Parsed before anything is assigned, so a refused text leaves the entry as it was.
        const std::optional<std::int32_t> number = DictionaryTable::numberCell(text);
        if (!number)
            return false;
        const std::int32_t value = *number;
        switch (column) {
        case kNumber:
            e.number = value;
            break;
        case kWordForm:
            e.wordForm = value;
            break;
        case kPartOfSpeech:
            e.partOfSpeech = value;
            break;
        case kFrequency:
            e.frequency = value;
            break;
        // Only kReadingKind is left here, as isNumberColumn has let no other column through.
        default:
            e.readingKind = value;
            break;
        }
        return true;
    }
    switch (column) {
    case kWord:
        e.word = text;
        // The key is derived from the word, so both must change together.
        e.wordKey = makeWordKey(text);
        break;
    case kBaseForm:
        e.baseForm = text;
        break;
    case kMeaning:
        e.meaning = text;
        break;
    case kSpareText:
        e.spareText = text;
        break;
    case kSection:
        e.section = text;
        break;
    case kOccurrence:
        e.occurrence = text;
        break;
    // Line ends as the loader leaves them, so that what is saved is what loads back.
    case kExample:
        e.example = DictionaryTable::normaliseLineEnds(text);
        break;
    case kExampleTranslation:
        e.exampleTranslation = DictionaryTable::normaliseLineEnds(text);
        break;
    default:
        return false;
    }
    return true;
}

std::int32_t WordTableModel::nextNumber() const
{
    // Starting from 0 makes the result 1 for an empty list, and also for one with only negative
    // numbers.
    std::int32_t largest = 0;
    for (const WordEntry& e : m_entries)
        largest = std::max(largest, e.number);
    return largest + 1;
}

void WordTableModel::resetEntries(QList<WordEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void WordTableModel::applyInsert(const QList<std::pair<int, WordEntry>>& rows)
{
    // Runs of consecutive positions go in as one insertion, so that a paste of many rows is one
    // signal for the view.
    qsizetype i = 0;
    while (i < rows.size()) {
        qsizetype end = i + 1;
        // A run grows while each position is one more than the last: positions 2, 3, 7 give the
        // insertions 2 to 3 and then 7 to 7. As positions are final ones, 7 is right only once the
        // earlier rows are in.
        while (end < rows.size() && rows.at(end).first == rows.at(end - 1).first + 1)
            ++end;
        const int first = rows.at(i).first;
        const int last = rows.at(end - 1).first;
        beginInsertRows({}, first, last);
        QList<WordEntry> block;
        block.reserve(end - i);
        for (qsizetype k = i; k < end; ++k)
            block.append(rows.at(k).second);
        // Blank entries open the gap in one move of the rows behind it, then the block is moved
        // over them.
        m_entries.insert(first, block.size(), WordEntry());
        std::move(block.begin(), block.end(), m_entries.begin() + first);
        endInsertRows();
        i = end;
    }
}

QList<WordEntry> WordTableModel::applyRemove(const QList<int>& positions)
{
    QList<WordEntry> removed;
    removed.reserve(positions.size());
    // All copies are taken before any row goes, while every position still points at its own row.
    for (int p : positions)
        removed.append(m_entries.at(p));
    // From the back, a run at a time, so that earlier positions stay valid.
    qsizetype end = positions.size();
    while (end > 0) {
        qsizetype start = end - 1;
        // For positions 1, 2, 5 the first pass removes row 5, and the second finds the run 1 to 2
        // and removes both rows at once.
        while (start > 0 && positions.at(start - 1) == positions.at(start) - 1)
            --start;
        const int first = positions.at(start);
        const int last = positions.at(end - 1);
        beginRemoveRows({}, first, last);
        m_entries.remove(first, last - first + 1);
        endRemoveRows();
        end = start;
    }
    return removed;
}

void WordTableModel::applyCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= count())
        return;
    setCellText(m_entries[row], column, text);
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void WordTableModel::setProblemCells(QHash<qint64, bool> cells)
{
    // Nothing was coloured and nothing will be, so the view need not repaint.
    if (cells.isEmpty() && m_problemCells.isEmpty())
        return;
    m_problemCells = std::move(cells);
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, kColumnCount - 1), {Qt::BackgroundRole});
}

int WordTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : count();
}

int WordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const WordEntry& e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cellText(e, index.column());
        // One line a row: line breaks are shown as a mark, the cell editor shows them as lines.
        if (isMultiLineColumn(index.column()) && text.contains(u'\n')) {
            // CR LF goes first; replacing the bare line feed first would leave a stray carriage
            // return before each mark. "a\r\nb" is shown as "a ⏎ b".
            text.replace(u"\r\n"_s, u" ⏎ "_s);
            text.replace(u'\n', u" ⏎ "_s);
        }
        return text;
    }
    case Qt::EditRole:
    case Qt::ToolTipRole:
        // Only the multi-line columns get a tooltip, which shows the line breaks that the display
        // text folds away.
        if (role == Qt::ToolTipRole && !isMultiLineColumn(index.column()))
            return {};
        return cellText(e, index.column());
    case Qt::BackgroundRole: {
        const auto problem = m_problemCells.constFind(cellKey(index.row(), index.column()));
        if (problem == m_problemCells.cend())
            return {};
        // A key stored with true gives light red, one stored with false pale yellow; a cell
        // without a key keeps the view's own background.
        return problem.value() ? QColor(255, 208, 208) : QColor(255, 240, 184);
    }
    case Qt::TextAlignmentRole:
        if (isNumberColumn(index.column()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant WordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnTitle(section);
    // The row heading is the position counted from 1, not the word's own number.
    return section + 1;
}

Qt::ItemFlags WordTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool WordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= count())
        return false;
    const QString text = value.toString();
    // The text is tried on a copy, so the list stays untouched until the undo command runs.
    WordEntry probe = m_entries.at(index.row());
    if (!setCellText(probe, index.column(), text)) {
        emit cellRefused(index.row(), index.column());
        return false;
    }
    const QString before = cellText(m_entries.at(index.row()), index.column());
    // Read back from the copy, so the comparison uses the stored form: an example that differs
    // only in line ends is normalised to the same text and adds no undo step.
    const QString after = cellText(probe, index.column());
    if (before == after)
        return true;
    // The stack takes ownership of the command and runs its redo within push, so the cell has its
    // new text when setData returns.
    m_undoStack.push(new CellsChange(*this, u"セルの編集"_s, {{index.row(), index.column(), before, after}}));
    return true;
}

} // namespace lexedit
