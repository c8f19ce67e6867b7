/*
 * Turns a record file's bytes into viewer entries and their texts. readViewerRecordFile reads the
 * file, closes a torn tail and passes the bytes to buildRecordEntries, which parses them and asks
 * wordOf for the words. The entry's text methods add only the marker check to the free viewer
 * functions.
 */
#include "core/records/RecordEntry.h"

#include "core/platform/SystemMessages.h"
#include "core/records/RecordFileLock.h"
#include "core/records/RecordFormat.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString RecordEntry::dateText() const
{
    // The cast keeps the low 32 bits, so a time of -1 becomes 4294967295 and shows a date in 2106.
    return viewerDateText(static_cast<std::uint32_t>(time));
}

QString RecordEntry::numberText() const
{
    return isMarker() ? QString() : QString::number(wordNumber);
}

QString RecordEntry::wordText() const
{
    return isMarker() ? QString() : viewerWordText(word);
}

QString RecordEntry::resultMark() const
{
    return isMarker() ? QString() : viewerResultMark(result);
}

QString viewerWordText(const std::optional<QString>& word)
{
    return word ? *word : u"# No Word!"_s;
}

QString viewerResultMark(std::int32_t result)
{
    return result != 0 ? u"○"_s : u"×"_s;
}

QString viewerDateText(std::uint32_t time)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
    return u"%1/%2　%3:%4:%5"_s.arg(t.date().month(), 2, 10, QChar(u'0'))
        .arg(t.date().day(), 2, 10, QChar(u'0'))
        .arg(t.time().hour(), 2, 10, QChar(u'0'))
        .arg(t.time().minute(), 2, 10, QChar(u'0'))
        .arg(t.time().second(), 2, 10, QChar(u'0'));
}

bool viewerReadsRecordFileOfSize(qint64 size)
{
    // With records of 16 bytes, 48 passes as three records, while 0 and 40 are refused.
    return size > 0 && size % kRecordSize == 0;
}

QString dictionaryNameOfRecordFile(const QString& fileName)
{
    // Only the last suffix goes, in either case: "a.dat.DAT" gives "a.dat".
    if (fileName.endsWith(u".dat"_s, Qt::CaseInsensitive))
        return fileName.chopped(4);
    return fileName;
}

QList<RecordEntry> buildRecordEntries(QByteArrayView raw, const QString& dictionaryName,
    const std::function<std::optional<QString>(std::int32_t)>& wordOf)
{
    QList<RecordEntry> entries;
    for (const ParsedRecord& r : parseTestRecords(raw)) {
        RecordEntry e{dictionaryName, r.time, r.wordNumber, r.result, std::nullopt};
        // An empty wordOf is allowed: calling it would throw, so the words stay nullopt and show
        // as "# No Word!".
        if (!r.isMarker() && wordOf)
            e.word = wordOf(r.wordNumber);
        entries.append(std::move(e));
    }
    return entries;
}

Result<std::optional<QList<RecordEntry>>> readViewerRecordFile(
    const QString& path, const std::function<std::optional<QString>(std::int32_t)>& wordOf)
{
    const std::optional<QByteArray> bytes = readRecordFile(path);
    if (!bytes)
        return {std::nullopt, {systemMessages::cannotOpen()}};
    // A block torn by a killed writer reads as the next append will leave it.
    return std::optional(
        buildRecordEntries(withClosedTail(*bytes), dictionaryNameOfRecordFile(QFileInfo(path).fileName()), wordOf));
}
