#pragma once

#include "core/dictionary/WordEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Dictionaries going back out to the other trainers, in what their own readers open.

// KVTML 2 as Parley and KWordQuiz write it: English (identifier 0, locale "en") and Japanese
// (identifier 1, locale "ja"), the title, one entry a word, the word's example with the English and
// its translation with the Japanese, every entry in one lesson named by the title. Line breaks of
// examples are written as LF; characters XML cannot hold are left out.
QByteArray toKvtml(const QString& title, const QList<WordEntry>& entries);

// Anki's "Notes in Plain Text": "#separator:tab", "#html:false", "#columns:Front Back Example
// Translation Tags" and "#tags column:5" (so that Anki maps Front and Back of its Basic note type by
// name and takes no text as tags), then one note a line. A field with a TAB, a line break or a
// quote, or a note's first field starting with '#', is quoted, quotes doubled.
QByteArray toAnkiText(const QList<WordEntry>& entries);
