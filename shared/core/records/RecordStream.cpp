/*
 * Parses a record file piece by piece, carrying over between calls the bytes of an unfinished
 * record and the last few whole ones. Those and the running size are what planTailRepair needs, so
 * finish() can repair the end without the earlier bytes.
 */
#include "core/records/RecordStream.h"

#include "core/platform/ParallelSlices.h"

#include <algorithm>
#include <utility>

namespace {

// Below this many records one thread is quicker than starting others.
constexpr qsizetype kRecordsPerThread = 1 << 16;

} // namespace

void RecordStream::append(QByteArrayView bytes)
{
    m_size += bytes.size();
    // Declared outside the if because bytes may view it until the end of the call.
    QByteArray joined;
    if (!m_partial.isEmpty()) {
        joined = m_partial + bytes.toByteArray();
        bytes = joined;
    }
    const qsizetype whole = bytes.size() - bytes.size() % kRecordSize;
    const QByteArrayView records = bytes.first(whole);
    const qsizetype n = whole / kRecordSize;
    const std::size_t at = m_records.size();
    // Sized before the slices start, so that they write by index into storage that stays put.
    m_records.resize(at + static_cast<std::size_t>(n));
    ParsedRecord* const out = m_records.data() + at;
    inSlices(n, threadsFor(n, kRecordsPerThread), [&](qsizetype first, qsizetype last) {
        parseTestRecordsInto(records.sliced(first * kRecordSize, (last - first) * kRecordSize), out + first);
    });
    if (whole >= kTailRepairView) {
        m_lastWhole = records.last(kTailRepairView).toByteArray();
    } else if (whole > 0) {
        // A small piece adds to what is held: 48 bytes and 16 new ones make 64, of which the last
        // 48 stay.
        m_lastWhole += records.toByteArray();
        m_lastWhole = m_lastWhole.last(std::min<qsizetype>(m_lastWhole.size(), kTailRepairView));
    }
    m_partial = bytes.sliced(whole).toByteArray();
}

std::vector<ParsedRecord> RecordStream::finish(bool* repaired)
{
    const TailRepair repair = planTailRepair(m_size, m_lastWhole);
    if (repaired)
        *repaired = repair.changes(m_size);
    // Only ever shortens, by a start marker at most; a partial record was never parsed.
    m_records.resize(static_cast<std::size_t>(repair.keepBytes / kRecordSize));
    if (!repair.closing.isEmpty()) {
        const std::vector<ParsedRecord> closing = parseTestRecords(repair.closing);
        m_records.insert(m_records.end(), closing.begin(), closing.end());
    }
    // Leaves the stream empty, ready for another file.
    m_partial.clear();
    m_lastWhole.clear();
    m_size = 0;
    std::vector<ParsedRecord> records = std::move(m_records);
    m_records.clear();
    return records;
}
