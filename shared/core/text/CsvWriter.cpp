/*
 * Builds a CSV table in one growing string that starts with the byte-order mark. Each addRow
 * passes its cells through cellText and appends a finished line; toUtf8 encodes what has gathered
 * so far and leaves it in place, so more rows can follow.
 */
#include "core/text/CsvWriter.h"

using namespace Qt::StringLiterals;

namespace {

bool startsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool needsQuotes(const QString& text)
{
    return text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
           || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
}

} // namespace

CsvWriter::CsvWriter(Cells cells)
    : m_cells(cells)
    , m_text(QChar(0xFEFF))
{
}

void CsvWriter::addRow(const QStringList& cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_text += u',';
        m_text += cellText(cells.at(i), m_cells);
    }
    m_text += u"\r\n"_s;
}

QByteArray CsvWriter::toUtf8() const
{
    return m_text.toUtf8();
}

QString CsvWriter::cellText(const QString& text, Cells cells)
{
    // The apostrophe goes on before the test for quotes, so it ends up inside them: =A1,2 is
    // written as "'=A1,2".
    const QString cell = cells == Cells::GuardFormulas && startsFormula(text) ? u'\'' + text : text;
    if (!needsQuotes(cell))
        return cell;
    QString quoted = cell;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}
