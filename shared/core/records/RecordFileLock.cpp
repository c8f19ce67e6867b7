#include "core/records/RecordFileLock.h"

#include "core/platform/TreeReader.h"
#include "core/records/RecordStream.h"

#include <QFile>

#include <functional>

RecordFileLock::RecordFileLock(QFile& file, bool exclusive)
    : RecordFileLock(file.handle(), exclusive)
{
}

RecordFileLock::RecordFileLock(int fd, bool exclusive, Wait wait)
    : m_fd(fd)
    , m_locked(lockDescriptor(fd, exclusive, wait == Wait::Block))
{
}

RecordFileLock::~RecordFileLock()
{
    if (m_locked)
        unlockDescriptor(m_fd);
}

namespace {

constexpr qint64 kPieceSize = 1024 * 1024;

// Hands the file from byte from on to piece in parts, under the shared lock.
RecordFileStatus readInPieces(const QString& path, qint64 from, const std::function<void(QByteArrayView)>& piece)
{
    TreeReader file(path, kMaxRecordFileSize);
    switch (file.status()) {
    case TreeReader::Status::Open:
        break;
    case TreeReader::Status::CannotOpen:
        return RecordFileStatus::CannotOpen;
    case TreeReader::Status::TooLarge:
        return RecordFileStatus::TooLarge;
    }
    // A writer that stalls (or was stopped) while holding its lock must not stop a reader: if the
    // lock is held the file is read as it stands, and a block still being written reads as torn.
    const RecordFileLock lock(file.handle(), false, RecordFileLock::Wait::DontWait);
    // What was appended since the size was taken belongs to the read.
    file.remeasure();
    if (file.status() == TreeReader::Status::TooLarge)
        return RecordFileStatus::TooLarge;
    // A file shorter than from has nothing there.
    if (from > 0 && !file.seek(from))
        return RecordFileStatus::Read;
    for (QByteArray bytes = file.read(kPieceSize); !bytes.isEmpty(); bytes = file.read(kPieceSize))
        piece(bytes);
    return RecordFileStatus::Read;
}

} // namespace

std::optional<QByteArray> readRecordFile(const QString& path, RecordFileStatus* status)
{
    return readRecordFileFrom(path, 0, status);
}

std::optional<QByteArray> readRecordFileFrom(const QString& path, qint64 from, RecordFileStatus* status)
{
    QByteArray whole;
    const RecordFileStatus read = readInPieces(path, from, [&](QByteArrayView bytes) { whole += bytes; });
    if (status)
        *status = read;
    if (read != RecordFileStatus::Read)
        return std::nullopt;
    return whole;
}

RecordFileStatus readRecordFileRecords(const QString& path, std::vector<ParsedRecord>& records)
{
    RecordStream stream;
    const RecordFileStatus read = readInPieces(path, 0, [&](QByteArrayView bytes) { stream.append(bytes); });
    records = read == RecordFileStatus::Read ? stream.finish() : std::vector<ParsedRecord>();
    return read;
}
