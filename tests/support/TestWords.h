#pragma once

#include "core/dictionary/WordEntry.h"

#include <QList>
#include <QString>

// Words numbered 1 to count: word "<wordPrefix>N", meaning "<meaningPrefix>N", nothing else set
// (a written dictionary reads each word back as its own base form).
QList<WordEntry> numberedWords(
    int count, const QString& wordPrefix = QStringLiteral("w"), const QString& meaningPrefix = QStringLiteral("m"));
