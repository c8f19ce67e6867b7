#pragma once

#include "core/platform/Result.h"

#include <QList>
#include <QStringList>

// The texts and levels of a call's messages, to compare with a table's expectations.
inline QStringList textsOf(const Messages& messages)
{
    QStringList texts;
    for (const Message& m : messages)
        texts.append(m.text);
    return texts;
}

inline QList<MessageLevel> levelsOf(const Messages& messages)
{
    QList<MessageLevel> levels;
    for (const Message& m : messages)
        levels.append(m.level);
    return levels;
}
