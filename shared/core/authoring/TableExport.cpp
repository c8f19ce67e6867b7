#include "core/authoring/TableExport.h"

#include "core/authoring/DictionaryTable.h"

using namespace Qt::StringLiterals;

namespace {

void appendCell(QString& line, const QString& text)
{
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) {
        line += text;
        return;
    }
    line += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            line += u'"';
        line += c;
    }
    line += u'"';
}

} // namespace

QByteArray toCsvTable(const QList<WordEntry>& entries)
{
    QString table = QString(QChar(0xFEFF)) + DictionaryTable::columnNames().join(u',') + u"\r\n"_s;
    for (const WordEntry& e : entries) {
        QString line;
        QStringList cells = recordColumns(e);
        // A base form equal to the word is stored as an empty column, which loads as the word.
        if (cells.size() > 2 && cells.at(2) == cells.at(1))
            cells[2].clear();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += u',';
            appendCell(line, cells.at(i));
        }
        table += line + u"\r\n"_s;
    }
    return table.toUtf8();
}
