#pragma once

#include "core/dictionary/WordEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Whether a written dictionary's body is stored plain or encoded through the decoding library.
enum class DictionaryStorage { Plain, Encoded };

// Why a dictionary could not be written.
enum class DictionaryWriteError {
    None = 0,
    TitleTooLong, // the title has more code units than the header holds (DicHeader::MaxTitleUnits)
    TabInField, // a text field holds a TAB, which would split its record
    EncodingFailed, // the decoding library or its encoder is missing, or encoding failed
    FileError, // the file could not be written
};

// A short English description for tools and logs.
QString dictionaryWriteErrorText(DictionaryWriteError error);

// The plain body of the entries: one record per entry, 13 TAB-separated columns, CR LF after each.
// wordKey is derived on reading and not stored. Fails with TabInField.
DictionaryWriteError formatDictionaryBody(const QList<WordEntry>& entries, QByteArray& body);

// Appends one entry's record to a plain body; false (body unchanged) when a text field holds a TAB.
bool appendDictionaryRecord(QByteArray& body, const WordEntry& entry);

// A complete file image (header and body) from a plain body; decodedSize is 384 + its size.
DictionaryWriteError makeDictionaryImage(
    const QString& title, QByteArrayView plainBody, DictionaryStorage storage, QByteArray& image);

// Writes the file through QSaveFile, so that a failed write leaves any earlier file as it was.
DictionaryWriteError writeDictionaryBody(
    const QString& path, const QString& title, QByteArrayView plainBody, DictionaryStorage storage);
DictionaryWriteError writeDictionary(
    const QString& path, const QString& title, const QList<WordEntry>& entries, DictionaryStorage storage);
