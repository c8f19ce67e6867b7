#pragma once

#include "core/dictionary/WordEntry.h"
#include "Lexedit/CellsChange.h"

#include <QList>
#include <QString>

#include <optional>

namespace lexedit {

// Finding and replacing text in the cells of a word list, over the columns the teacher sees.
class WordFind final
{
public:
    struct Cell
    {
        int row = 0;
        int column = 0;
    };

    // The first cell after `from` (row by row, in the order of `columns`) whose text holds
    // needle, going round past the end; `from` itself comes last. nullopt when no cell holds it.
    static std::optional<Cell> next(const QList<WordEntry>& entries, const QList<int>& columns, Cell from,
        const QString& needle, Qt::CaseSensitivity cs, bool backwards = false);

    // The cell changes that replace every needle in the text columns among `columns`.
    static QList<CellsChange::Cell> replaceAll(const QList<WordEntry>& entries, const QList<int>& columns,
        const QString& needle, const QString& replacement, Qt::CaseSensitivity cs);
};

} // namespace lexedit
