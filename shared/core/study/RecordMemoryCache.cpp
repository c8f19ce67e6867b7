#include "core/study/RecordMemoryCache.h"

#include "core/records/RecordFileLock.h"

namespace {

// Enough of the end of what was read to tell a grown file from one written anew.
constexpr qsizetype kCheckedBytes = 256;

} // namespace

RecordMemoryCache::~RecordMemoryCache()
{
    if (m_pending.valid())
        m_pending.wait();
}

std::unique_ptr<RecordMemoryCache::Reading> RecordMemoryCache::readWhole(const QString& path)
{
    auto reading = std::make_unique<Reading>();
    reading->path = path;
    const std::optional<QByteArray> bytes = readRecordFile(path);
    if (!bytes)
        return reading;
    reading->hasFile = true;
    reading->canGrow = reading->memory.append(*bytes);
    reading->size = bytes->size();
    reading->lastRecords = bytes->right(kCheckedBytes);
    return reading;
}

void RecordMemoryCache::prefetch(const QString& path)
{
    if (m_pending.valid())
        m_pending.wait();
    m_pendingPath = path;
    m_pending = std::async(std::launch::async, [path] { return readWhole(path); });
}

const LearnerMemory& RecordMemoryCache::memoryOf(const QString& path, bool* hasFile)
{
    if (m_pending.valid()) {
        std::unique_ptr<Reading> fetched = m_pending.get();
        if (m_pendingPath == path)
            m_reading = std::move(fetched);
    }
    Reading* r = m_reading.get();
    // The record readers' reading, also of what was appended: a block being appended is seen whole
    // or not at all while its writer holds the lock, and a torn tail reads as the viewer reads it
    // (the next use then reads the file whole again).
    bool grown = false;
    if (r && r->path == path && r->hasFile && r->canGrow) {
        // Only what follows the bytes folded in is read, with their end to recognise the file.
        const qint64 from = r->size - r->lastRecords.size();
        const std::optional<QByteArray> rest = readRecordFileFrom(path, from);
        grown = rest && rest->startsWith(r->lastRecords);
        if (grown && rest->size() > r->lastRecords.size()) {
            r->canGrow = r->memory.append(QByteArrayView(*rest).sliced(r->lastRecords.size()));
            r->size = from + rest->size();
            r->lastRecords = rest->right(kCheckedBytes);
        }
    }
    if (!grown)
        m_reading = readWhole(path);
    if (hasFile)
        *hasFile = m_reading->hasFile;
    return m_reading->memory;
}
