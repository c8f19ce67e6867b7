#include "core/study/MarkedText.h"

MarkedText MarkedText::parse(const QString& raw)
{
    MarkedText result;
    result.text.reserve(raw.size());
    int position = 0;
    int openedAt = -1;
    for (const QChar c : raw) {
        if (c == u'^') {
            if (openedAt < 0) {
                openedAt = position;
            } else {
                result.spans.append(MarkedSpan{openedAt, position});
                openedAt = -1;
            }
            continue;
        }
        result.text.append(c);
        // The rich edit keeps CR LF as one paragraph mark: the CR takes no position.
        if (c != u'\r')
            ++position;
    }
    return result;
}
