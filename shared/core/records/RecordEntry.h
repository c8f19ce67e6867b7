#pragma once

#include "core/platform/Result.h"
#include "core/records/RecordFormat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The results viewer's reading of record files. An entry keeps the record's numbers and makes its
// texts from them when they are shown.
struct RecordEntry
{
    QString dictionaryName;
    std::int64_t time = 0;
    std::int32_t wordNumber = kMarkerNumber; // kMarkerNumber for a marker
    std::int32_t result = 0; // non-zero: answered right
    std::optional<QString> word; // the dictionary's word of the number; nullopt when it lacks it

    bool isMarker() const { return wordNumber == kMarkerNumber; }
    // "%02d/%02d　%02d:%02d:%02d" in local time.
    QString dateText() const;
    // The word number in decimal, the word ("# No Word!" when the dictionary lacks the number) and
    // "○" or "×"; each empty for a marker.
    QString numberText() const;
    QString wordText() const;
    QString resultMark() const;
};

// The texts the viewer shows of a record's word and result, for the viewer's own lists too.
QString viewerWordText(const std::optional<QString>& word);
QString viewerResultMark(std::int32_t result);

QString viewerDateText(std::uint32_t time);
// The viewer reads only files whose length is a non-zero multiple of 16.
bool viewerReadsRecordFileOfSize(qint64 size);
// The dictionary name of a record file name: "update.dat" gives "update".
QString dictionaryNameOfRecordFile(const QString& fileName);
// wordOf gives the first word with the number in the dictionary, nullopt when absent.
QList<RecordEntry> buildRecordEntries(QByteArrayView raw, const QString& dictionaryName,
    const std::function<std::optional<QString>(std::int32_t)>& wordOf);
// Reads one record file for the viewer; nullopt with "ファイルを開けませんでした。" when it can't be
// opened.
Result<std::optional<QList<RecordEntry>>> readViewerRecordFile(
    const QString& path, const std::function<std::optional<QString>(std::int32_t)>& wordOf);
