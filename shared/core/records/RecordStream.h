#pragma once

#include "core/records/RecordFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Takes a record file apart as it arrives in pieces of any size, so that a large file is never
// held whole beside its records: whole records are parsed as they come (a large piece on several
// threads) and the tail repair of withClosedTail is applied at the end. finish() gives exactly
// parseTestRecords(withClosedTail(all bytes)); repaired, when given, says whether the repair
// changed anything.
class RecordStream
{
public:
    void append(QByteArrayView bytes);
    std::vector<ParsedRecord> finish(bool* repaired = nullptr);

private:
    std::vector<ParsedRecord> m_records;
    QByteArray m_partial; // the start of a record not yet whole
    QByteArray m_lastWhole; // the last whole records' bytes, at most kTailRepairView of them
    qint64 m_size = 0;
};
