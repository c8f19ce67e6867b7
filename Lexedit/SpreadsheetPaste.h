#pragma once

#include "core/dictionary/WordEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lexedit {

// Rows copied in a spreadsheet (Excel, LibreOffice Calc) turned into words. The clipboard holds
// them twice: as tab-separated text (a cell with a line break or a quote is in double quotes,
// quotes doubled) and as an HTML table; either form gives the same cells.
class SpreadsheetPaste final
{
public:
    struct Result
    {
        QList<WordEntry> entries;
        bool header = false; // the first row named the columns
        QStringList warnings; // cells that could not be taken, one text each
    };

    static QList<QStringList> parseText(const QString& text);
    static QList<QStringList> parseHtml(const QString& html);

    // Rows of cells as words. A first row whose cells are all column names (as a table's header
    // line spells them, any letter case) says which column each cell fills; otherwise the cells
    // fill `columns` in order (the columns the teacher sees), except that a row of exactly thirteen
    // cells starting with a whole number is taken as a whole record. Rows without any text are
    // skipped. A word whose number is not given gets firstNumber, firstNumber + 1, ... in order.
    static Result toEntries(const QList<QStringList>& rows, const QList<int>& columns, std::int32_t firstNumber);
};

} // namespace lexedit
