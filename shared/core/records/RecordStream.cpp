#include "core/records/RecordStream.h"

#include <algorithm>
#include <utility>

void RecordStream::append(QByteArrayView bytes)
{
    m_size += bytes.size();
    QByteArray joined;
    if (!m_partial.isEmpty()) {
        joined = m_partial + bytes.toByteArray();
        bytes = joined;
    }
    const qsizetype whole = bytes.size() - bytes.size() % kRecordSize;
    const QByteArrayView records = bytes.first(whole);
    const std::vector<ParsedRecord> parsed = parseTestRecords(records);
    m_records.insert(m_records.end(), parsed.begin(), parsed.end());
    if (whole >= kTailRepairView) {
        m_lastWhole = records.last(kTailRepairView).toByteArray();
    } else if (whole > 0) {
        m_lastWhole += records.toByteArray();
        m_lastWhole = m_lastWhole.last(std::min<qsizetype>(m_lastWhole.size(), kTailRepairView));
    }
    m_partial = bytes.sliced(whole).toByteArray();
}

std::vector<ParsedRecord> RecordStream::finish()
{
    const TailRepair repair = planTailRepair(m_size, m_lastWhole);
    m_records.resize(static_cast<std::size_t>(repair.keepBytes / kRecordSize));
    if (!repair.closing.isEmpty()) {
        const std::vector<ParsedRecord> closing = parseTestRecords(repair.closing);
        m_records.insert(m_records.end(), closing.begin(), closing.end());
    }
    m_partial.clear();
    m_lastWhole.clear();
    m_size = 0;
    std::vector<ParsedRecord> records = std::move(m_records);
    m_records.clear();
    return records;
}
