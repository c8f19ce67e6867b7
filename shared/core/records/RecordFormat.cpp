#include "core/records/RecordFormat.h"

#include "core/text/HexField.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Leading hex digits of a fixed-width field, as the runtime's conversion reads them.
std::uint32_t hexField(QByteArrayView bytes, qsizetype from, int width)
{
    return static_cast<std::uint32_t>(leadingHexValue(bytes.sliced(from, width)));
}

} // namespace

QString TestRecordPlace::folderPath() const
{
    if (firstName.isEmpty())
        return dataFolder;
    return dataFolder + firstName + u'/';
}

QString TestRecordPlace::filePath() const
{
    return folderPath() + dictionaryName + u".dat"_s;
}

QByteArray formatTestRecord(const TestRecord& record)
{
    // Each field is masked to its width so that a record is always 16 characters.
    char text[kRecordSize + 1];
    std::snprintf(text, sizeof text, "%08X%06X%01X%01X",
                  static_cast<unsigned>(static_cast<std::uint64_t>(record.time) & 0xFFFFFFFFu),
                  static_cast<unsigned>(record.wordNumber) & 0xFFFFFFu,
                  static_cast<unsigned>(record.result) & 0xFu, static_cast<unsigned>(record.kind) & 0xFu);
    return QByteArray(text, kRecordSize);
}

std::vector<ParsedRecord> parseTestRecords(QByteArrayView bytes)
{
    std::vector<ParsedRecord> records;
    const qsizetype n = bytes.size() / kRecordSize;
    records.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype at = i * kRecordSize;
        ParsedRecord r;
        r.time = hexField(bytes, at, 8);
        r.wordNumber = static_cast<std::int32_t>(hexField(bytes, at + 8, 6));
        r.result = static_cast<std::int32_t>(hexField(bytes, at + 14, 1));
        r.kind = static_cast<std::int32_t>(hexField(bytes, at + 15, 1));
        records.push_back(r);
    }
    return records;
}

