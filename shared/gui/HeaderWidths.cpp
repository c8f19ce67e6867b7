#include "gui/HeaderWidths.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

QList<int> widthsAtLeast(const QList<int>& wanted, const QList<int>& minimum, int room)
{
    const qsizetype n = wanted.size();
    QList<int> widths(n);
    for (qsizetype i = 0; i < n; ++i)
        widths[i] = std::max(wanted[i], minimum.value(i));
    const int target = std::max(room, std::accumulate(wanted.begin(), wanted.end(), 0));
    int over = std::accumulate(widths.begin(), widths.end(), 0) - target;
    // Each round takes from every column with room to give, in proportion to that room; the
    // rounding leaves a rest for the next round, and a column at its minimum gives nothing.
    while (over > 0) {
        long long slack = 0;
        for (qsizetype i = 0; i < n; ++i)
            slack += widths[i] - std::max(minimum.value(i), 0);
        if (slack <= 0)
            break;
        int taken = 0;
        for (qsizetype i = 0; i < n && taken < over; ++i) {
            const int own = widths[i] - std::max(minimum.value(i), 0);
            if (own <= 0)
                continue;
            const int share = std::max(1, static_cast<int>(static_cast<long long>(over) * own / slack));
            const int give = std::min({share, own, over - taken});
            widths[i] -= give;
            taken += give;
        }
        over -= taken;
    }
    return widths;
}

void setHeaderFittingWidths(QTreeWidget& list, const QList<int>& percents, int clientWidth)
{
    QHeaderView* header = list.header();
    QList<int> wanted;
    QList<int> minimum;
    for (qsizetype i = 0; i < percents.size(); ++i) {
        wanted.append(clientWidth * percents[i] / 100);
        // The header's own measure: its text, margins and any sort arrow in this style and font.
        minimum.append(header->sectionSizeHint(static_cast<int>(i)));
    }
    const QList<int> widths = widthsAtLeast(wanted, minimum, clientWidth);
    for (qsizetype i = 0; i < widths.size(); ++i)
        list.setColumnWidth(static_cast<int>(i), widths[i]);
}

void setUpReportColumns(
    QTreeWidget& list, const QStringList& headers, const QList<int>& percents, const QList<Qt::Alignment>& alignments)
{
    list.clear();
    list.setHeaderLabels(headers);
    const int clientWidth = list.maximumViewportSize().width();
    for (int i = 0; i < headers.size(); ++i)
        list.headerItem()->setTextAlignment(i, alignments.value(i, Qt::AlignLeft) | Qt::AlignVCenter);
    setHeaderFittingWidths(list, percents, clientWidth);
}
