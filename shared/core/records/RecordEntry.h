#pragma once

#include "core/platform/Result.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The results viewer's reading of record files.
struct RecordEntry
{
    QString dictionaryName;
    std::int64_t time = 0;
    QString dateText;   // "%02d/%02d　%02d:%02d:%02d" in local time
    QString numberText; // empty for a marker
    QString wordText;   // "# No Word!" when the dictionary lacks the number; empty for a marker
    QString resultMark; // empty for a marker
    bool isMarker() const { return numberText.isEmpty(); }
};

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
