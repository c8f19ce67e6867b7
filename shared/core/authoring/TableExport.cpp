#include "core/authoring/TableExport.h"

#include "core/authoring/DictionaryTable.h"
#include "core/text/CsvWriter.h"

QByteArray toCsvTable(const QList<WordEntry>& entries)
{
    // Exact cells: the table is read back by lexdic build, so nothing may be added to a text.
    CsvWriter table(CsvWriter::Cells::Exact);
    table.addRow(DictionaryTable::columnNames());
    for (const WordEntry& e : entries) {
        QStringList cells = recordColumns(e);
        // A base form equal to the word is stored as an empty column, which loads as the word.
        if (cells.size() > 2 && cells.at(2) == cells.at(1))
            cells[2].clear();
        table.addRow(cells);
    }
    return table.toUtf8();
}
