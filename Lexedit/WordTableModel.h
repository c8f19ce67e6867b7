#pragma once

#include "core/dictionary/WordEntry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

class QUndoStack;

namespace lexedit {

// The words of the list being edited, one row a word, one column per record column (0 number to
// 12 readingKind). What a person changes through the view (setData) goes onto the undo stack as a
// CellsChange; the undo commands change the rows through the apply functions below, which change
// nothing else.
class WordTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordTableModel)

public:
    static constexpr int kColumnCount = 13;
    enum Column {
        kNumber = 0,
        kWord = 1,
        kBaseForm = 2,
        kMeaning = 3,
        kWordForm = 4,
        kPartOfSpeech = 5,
        kSpareText = 6,
        kFrequency = 7,
        kSection = 8,
        kOccurrence = 9,
        kExample = 10,
        kExampleTranslation = 11,
        kReadingKind = 12,
    };

    explicit WordTableModel(QUndoStack& undoStack, QObject* parent = nullptr);
    ~WordTableModel() override;

    // The column's heading, in Japanese.
    static QString columnTitle(int column);
    static bool isNumberColumn(int column);
    static bool isMultiLineColumn(int column);
    // The column's text of an entry, numbers in decimal, line ends as stored (CR LF).
    static QString cellText(const WordEntry& entry, int column);
    // Sets the column from text; false (entry unchanged) for a number column whose text is not a
    // whole number. The word's key follows the word; example texts get CR LF line ends, as the
    // dictionary stores them.
    static bool setCellText(WordEntry& entry, int column, const QString& text);

    const QList<WordEntry>& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The next number after the largest one in the list.
    std::int32_t nextNumber() const;

    // Replaces every row (a new or opened list; not undoable).
    void resetEntries(QList<WordEntry> entries);
    // For the undo commands: rows inserted at their final positions (ascending), rows removed
    // (positions ascending; returned in that order), one cell set.
    void applyInsert(const QList<std::pair<int, WordEntry>>& rows);
    QList<WordEntry> applyRemove(const QList<int>& positions);
    void applyCell(int row, int column, const QString& text);

    // The cells the last check found fault with, shown coloured: refused (the study program would
    // not load the list) or only a warning.
    void setProblemCells(QHash<qint64, bool> cells);
    static qint64 cellKey(int row, int column) { return qint64(row) * kColumnCount + column; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Pushes a CellsChange; false for text a number column cannot take.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A cell was refused (not a number); the view says so.
    void cellRefused(int row, int column);

private:
    QUndoStack& m_undoStack;
    QList<WordEntry> m_entries;
    QHash<qint64, bool> m_problemCells;
};

} // namespace lexedit
