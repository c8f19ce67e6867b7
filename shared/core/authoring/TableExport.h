#pragma once

#include "core/dictionary/WordEntry.h"

#include <QByteArray>
#include <QList>

// The entries as a UTF-8 CSV table as spreadsheets open it: a byte-order mark (so that a Japanese
// spreadsheet takes it as UTF-8), the header line of the thirteen column names, one record a
// word, lines ended by CR LF. Cells with a comma, a quote, a line break or blanks at either end are
// quoted, quotes doubled. DictionaryTable reads it back to the same entries.
QByteArray toCsvTable(const QList<WordEntry>& entries);
