/*
 * Lays the report out by hand with a QPainter on a QPdfWriter, so every position and page break is
 * computed here. columns() fixes the order, width and alignment of the cells, cellsOf() turns one
 * learner into texts in that same order, and writeClassReportPdf() pairs the two by index. Its
 * drawHeader lambda starts each page and resets the running height y, which the row loop compares
 * with the page's bottom to decide when the next page is due. Titles, cells and the class line are
 * elided rather than wrapped, so a row keeps one height.
 */
#include "lexreport/ReportPdf.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace {

struct Column
{
    QString header;
    int widthPermille; // of the table's width
    Qt::Alignment alignment;
};

const QList<Column>& columns()
{
    // The widths add up to 1000, so widening one column means narrowing another, or the table runs
    // past the right margin.
    static const QList<Column> list = {
        {u"名前"_s, 150, Qt::AlignLeft},
        {u"学年"_s, 50, Qt::AlignHCenter},
        {u"組"_s, 50, Qt::AlignHCenter},
        {u"テスト数"_s, 65, Qt::AlignRight},
        {u"解答数"_s, 65, Qt::AlignRight},
        {u"正解率"_s, 70, Qt::AlignRight},
        {u"直近5回"_s, 70, Qt::AlignRight},
        {u"最終テスト日"_s, 100, Qt::AlignHCenter},
        {u"よく間違える単語"_s, 260, Qt::AlignLeft},
        {u"要復習"_s, 60, Qt::AlignRight},
        {u"想起率"_s, 60, Qt::AlignRight},
    };
    return list;
}

// One text per entry of columns(), in its order; a column added there needs its cell here at the
// same place. A negative figure stands for "none" and gives an empty cell. The accuracies go in as
// percentages, while the mean retrievability is a fraction: 0.873 becomes 87.3 first.
QStringList cellsOf(const LearnerFigures& f)
{
    const auto percent = [](double p) { return p < 0 ? QString() : reportPercentText(p) + u"%"_s; };
    return {f.name, f.learner.grade, f.learner.className, QString::number(f.tests), QString::number(f.answers),
        percent(f.accuracy()), percent(f.lastFiveAccuracy()), reportDateText(f.lastTest), f.mostMissed.join(u", "_s),
        QString::number(f.dueWords), percent(f.meanRetrievability < 0 ? -1 : f.meanRetrievability * 100)};
}

// The dictionary as learners know it, by its title, and by its file name, which tells two
// dictionaries of one title apart.
QString headingOf(const DictionaryReport& report)
{
    const QString file = report.dictionary + u".dic"_s;
    // Both texts go into one arg() call, so a "%2" inside a title is not taken for a place marker.
    return report.title.isEmpty() ? file : u"%1（%2）"_s.arg(report.title, file);
}

} // namespace

bool writeClassReportPdf(const QList<DictionaryReport>& reports, const QString& path, const QString& subtitle)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    // Set before painting starts, because the viewport and the font metrics below are in units of
    // this resolution: 9 points come to 37.5 units at 300 per inch.
    writer.setResolution(300);
    writer.setTitle(u"クラス成績表"_s);
    writer.setCreator(u"lexreport"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;

    const QRect page = painter.viewport();
    QFont titleFont(u"IPAPGothic"_s);
    titleFont.setPointSizeF(16);
    QFont cellFont(u"IPAPGothic"_s);
    cellFont.setPointSizeF(9);
    QFont headerFont = cellFont;
    headerFont.setBold(true);
    const int lineHeight = QFontMetrics(cellFont, &writer).height() * 3 / 2;
    const int titleHeight = QFontMetrics(titleFont, &writer).height() * 2;
    const int padding = lineHeight / 5;

    bool firstPage = true;
    // The new page is skipped once, since begin() already opened the first. Leaves y below the
    // column headers and the painter in cellFont, ready for rows.
    const auto drawHeader = [&](const QString& title, int& y) {
        if (!firstPage)
            writer.newPage();
        firstPage = false;
        y = page.top();
        painter.setFont(titleFont);
        // A long file name is cut before it reaches the subtitle on the right.
        const int titleWidth = page.width() - QFontMetrics(cellFont, &writer).horizontalAdvance(subtitle) - lineHeight;
        painter.drawText(QRect(page.left(), y, titleWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(titleFont, &writer).elidedText(title, Qt::ElideMiddle, titleWidth));
        painter.setFont(cellFont);
        painter.drawText(QRect(page.left(), y, page.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter, subtitle);
        y += titleHeight;
        painter.setFont(headerFont);
        int x = page.left();
        for (const Column& c : columns()) {
            const int w = page.width() * c.widthPermille / 1000;
            const QRect cell(x, y, w, lineHeight);
            // Filled before the outline is drawn, or the fill would cover it.
            painter.fillRect(cell, QColor(0xE8, 0xEE, 0xF4));
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(padding, 0, -padding, 0), Qt::AlignHCenter | Qt::AlignVCenter, c.header);
            x += w;
        }
        y += lineHeight;
        painter.setFont(cellFont);
    };

    for (const DictionaryReport& report : reports) {
        int y = 0;
        int part = 1;
        const QString heading = headingOf(report);
        drawHeader(heading + u"　クラス成績"_s, y);
        for (const LearnerFigures& f : report.learners) {
            if (y + lineHeight > page.bottom()) {
                // The first page counts as part 1 and carries no number, so the first continuation
                // shows （2）.
                drawHeader(heading + u"　クラス成績（%1）"_s.arg(++part), y);
            }
            const QStringList cells = cellsOf(f);
            int x = page.left();
            for (qsizetype i = 0; i < columns().size(); ++i) {
                const Column& c = columns().at(i);
                const int w = page.width() * c.widthPermille / 1000;
                const QRect cell(x, y, w, lineHeight);
                painter.drawRect(cell);
                const QRect inner = cell.adjusted(padding, 0, -padding, 0);
                const QString text =
                    QFontMetrics(cellFont, &writer).elidedText(cells.at(i), Qt::ElideRight, inner.width());
                painter.drawText(inner, c.alignment | Qt::AlignVCenter, text);
                x += w;
            }
            y += lineHeight;
        }
        if (!report.classMostMissed.isEmpty()) {
            // The class line takes two line heights, half of one as a gap above it, and moves to a
            // new page whole.
            if (y + 2 * lineHeight > page.bottom())
                drawHeader(report.dictionary + u"　クラス成績（%1）"_s.arg(++part), y);
            const QRect line(page.left(), y + lineHeight / 2, page.width(), lineHeight);
            const QString text = u"クラスでよく間違える単語：%1"_s.arg(report.classMostMissed.join(u", "_s));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(cellFont, &writer).elidedText(text, Qt::ElideRight, line.width()));
            y += 2 * lineHeight;
        }
    }
    // Without a dictionary no header was drawn, so this page says that there are no results.
    if (reports.isEmpty()) {
        int y = 0;
        drawHeader(u"成績がありません"_s, y);
    }
    return painter.end();
}
