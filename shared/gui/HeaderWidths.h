#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

class QTreeWidget;

// Column widths for a list whose columns are given as shares of its width. Each column gets
// its wanted width but never less than its minimum (its header's text); what the widened
// columns take is given up by the others, in proportion to what they have above their own
// minimum and never below it. The total stays max(room, sum of wanted) where the minimums
// allow; otherwise every column is at its minimum.
QList<int> widthsAtLeast(const QList<int>& wanted, const QList<int>& minimum, int room);

// Sets the columns of list to clientWidth * percent / 100 each, widened to their header texts.
void setHeaderFittingWidths(QTreeWidget& list, const QList<int>& percents, int clientWidth);

// A report list emptied and given its columns: headers, their alignments (vertically centred) and
// their shares of the client width the list has before any row is in (so without a scroll bar),
// never narrower than the header texts.
void setUpReportColumns(
    QTreeWidget& list, const QStringList& headers, const QList<int>& percents, const QList<Qt::Alignment>& alignments);
