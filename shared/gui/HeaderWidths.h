#pragma once

#include <QList>

class QTreeWidget;

// Column widths for a list whose columns are given as shares of its width. Each column gets
// its wanted width but never less than its minimum (its header's text); what the widened
// columns take is given up by the others, in proportion to what they have above their own
// minimum and never below it. The total stays max(room, sum of wanted) where the minimums
// allow; otherwise every column is at its minimum.
QList<int> widthsAtLeast(const QList<int>& wanted, const QList<int>& minimum, int room);

// Sets the columns of list to clientWidth * percent / 100 each, widened to their header texts.
void setHeaderFittingWidths(QTreeWidget& list, const QList<int>& percents, int clientWidth);
