#pragma once

#include <QList>
#include <QString>

// A stretch of a shown text to draw in colour, as positions [start, end) in the text the way
// a rich edit numbers it: every carriage return left out, so that CR LF is one position.
struct MarkedSpan
{
    int start = 0;
    int end = 0;

    friend bool operator==(const MarkedSpan&, const MarkedSpan&) = default;
};

// A dictionary text whose "^" pairs mark stretches to be coloured, split into the text to
// show (every "^" removed, everything else kept, CR LF included) and its spans. Markers pair
// up in order; an unpaired last marker colours nothing. Texts of any length and any number
// of markers are handled.
struct MarkedText
{
    QString text;
    QList<MarkedSpan> spans;

    static MarkedText parse(const QString& raw);
};
