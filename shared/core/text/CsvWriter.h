#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A CSV table as spreadsheets open it: UTF-8 after a byte-order mark (so that a Japanese
// spreadsheet takes it as UTF-8), lines ended by CR LF. A cell with a comma, a quote, a line
// break or blanks at either end is quoted, its quotes doubled, so that a reader gets it back
// exactly.
class CsvWriter final
{
public:
    enum class Cells {
        Exact, // every cell as it stands: a table that is read back (lexdic build)
        // A cell beginning with "=", "+", "-", "@", TAB or CR gets a leading apostrophe, so that
        // a text someone typed (a learner's name) never becomes a live formula in a spreadsheet.
        GuardFormulas,
    };

    explicit CsvWriter(Cells cells = Cells::Exact);

    void addRow(const QStringList& cells);
    // The table so far, with its byte-order mark.
    QByteArray toUtf8() const;

    // One cell as it is written into a line.
    static QString cellText(const QString& text, Cells cells);

private:
    Cells m_cells;
    QString m_text;
};
