#pragma once

#include "core/authoring/DictionaryTable.h"

#include <optional>
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a table word by word from a device, holding one record at a time, so that a table of any
// size needs the memory of its longest record. The rules are DictionaryTable's.
class DictionaryTableReader final
{
public:
    // The longest record taken, in bytes of UTF-8: thirteen full columns of 999 units, every unit
    // three bytes or an escape, fit many times over. A longer one is refused before it is held
    // whole, so that a table with a 2 GiB line costs no more than one with short ones.
    static constexpr qsizetype kMaxRecordBytes = 4 * 1024 * 1024;

    DictionaryTableReader(QIODevice& input, DictionaryTable::Format format);

    // The next word; false at the end of the table or at the first fault, which error() then holds.
    bool next(TableRow& row);
    const std::optional<TableError>& error() const { return m_error; }
    // Rows passed over so far: blank ones (every cell empty, as spreadsheets leave between groups)
    // and, in a table of named columns, rows without a word or a meaning.
    const QList<TableError>& skipped() const { return m_skipped; }
    // Header cells of a table of named columns that name no column (their cells are not read).
    const QStringList& ignoredColumns() const { return m_ignoredColumns; }

private:
    enum class Line { Read, End, Failed };
    // The next physical line as UTF-8, its LF dropped.
    Line readLine(QByteArray& line);
    bool fail(int line, const QString& message);

    QIODevice& m_input;
    DictionaryTable::Format m_format;
    std::optional<TableError> m_error;
    int m_line = 0; // physical lines read so far
    bool m_first = true; // the next record is the first, which may be a header
    QByteArray m_buffer;
    QList<TableError> m_skipped;
    QStringList m_ignoredColumns;
    // A table whose header row names its columns: the column of each cell (-1: not read), and the
    // header's text of each column for messages.
    bool m_named = false;
    QList<int> m_cellColumns;
    QStringList m_columnHeaders;
    int m_rowsTaken = 0;
};
