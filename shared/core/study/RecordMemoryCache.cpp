#include "core/study/RecordMemoryCache.h"

#include "core/platform/TreeReader.h"
#include "core/records/RecordFileLock.h"

#include <QFile>

namespace {

// Enough of the end of what was read to tell a grown file from one written anew.
constexpr qsizetype kCheckedBytes = 256;

} // namespace

RecordMemoryCache::~RecordMemoryCache()
{
    if (m_pending.valid())
        m_pending.wait();
}

std::unique_ptr<RecordMemoryCache::Reading> RecordMemoryCache::readWhole(
    const QString& path, const QByteArray* alreadyRead)
{
    auto reading = std::make_unique<Reading>();
    reading->path = path;
    const std::optional<QByteArray> bytes = alreadyRead ? std::optional<QByteArray>(*alreadyRead)
                                                        : readRecordFile(path);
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
    // Without blocking on what is no regular file, within the bound every record reader keeps.
    TreeReader file(path, kMaxRecordFileSize);
    if (!file.isOpen()) {
        m_reading = std::make_unique<Reading>();
        m_reading->path = path;
    } else {
        // Under the readers' lock when it is free, so that a block being appended is seen whole or
        // not at all; a writer that stalls holding it is not waited for (a torn tail then reads
        // as the viewer reads it, and the next use reads the file whole again).
        const RecordFileLock lock(file.handle(), false, RecordFileLock::Wait::DontWait);
        file.remeasure();
        const qint64 size = file.size();
        bool grown = file.isOpen() && r && r->path == path && r->hasFile && r->canGrow && size >= r->size;
        QByteArray rest;
        if (grown) {
            // Only what follows the bytes folded in is read, with their end to recognise the file.
            const qint64 from = r->size - r->lastRecords.size();
            grown = file.seek(from);
            rest = file.readAll();
            grown = grown && rest.startsWith(r->lastRecords);
        }
        if (grown) {
            if (rest.size() > r->lastRecords.size()) {
                r->canGrow = r->memory.append(QByteArrayView(rest).sliced(r->lastRecords.size()));
                r->size = r->size - r->lastRecords.size() + rest.size();
                r->lastRecords = rest.right(kCheckedBytes);
            }
        } else if (!file.isOpen() || !file.seek(0)) {
            m_reading = std::make_unique<Reading>();
            m_reading->path = path;
        } else {
            const QByteArray bytes = file.readAll();
            m_reading = readWhole(path, &bytes);
        }
    }
    if (hasFile)
        *hasFile = m_reading->hasFile;
    return m_reading->memory;
}
