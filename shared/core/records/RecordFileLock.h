#pragma once

#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

#include "core/platform/FileLock.h"
#include "core/records/RecordFormat.h"

class QFile;

// The lock that record writers, readers and the viewer's deleter take: advisory, on the open
// file, so it goes with the descriptor and the kernel drops it if the process dies. Writers take
// it exclusively, so two writers never interleave their blocks; readers try it shared and read
// on without it when a writer holds it.
class RecordFileLock
{
public:
    enum class Wait { Block, DontWait };
    RecordFileLock(QFile& file, bool exclusive);
    // On a descriptor; DontWait gives up at once when another holder has it (a live journal).
    RecordFileLock(int fd, bool exclusive, Wait wait = Wait::Block);
    ~RecordFileLock();
    RecordFileLock(const RecordFileLock&) = delete;
    RecordFileLock& operator=(const RecordFileLock&) = delete;
    bool locked() const { return m_locked; }
    // Leaves the lock held until the descriptor is closed.
    void keepUntilClosed() { m_locked = false; }

private:
    int m_fd;
    bool m_locked = false;
};

// The largest record file the readers take: 1,048,576 records, some 20,000 tests of fifty
// questions; anything larger is reported as damaged.
inline constexpr qint64 kMaxRecordFileSize = qint64{16} * 1024 * 1024;

enum class RecordFileStatus {
    Read,
    CannotOpen, // missing, unreadable, or no regular file
    TooLarge, // over kMaxRecordFileSize: shown as a damaged file
};

// Reads a whole record file, under a shared lock when it is free; never waits for a writer (a
// block being appended may then be read in part). nullopt when it can't be read, why in status.
std::optional<QByteArray> readRecordFile(const QString& path, RecordFileStatus* status = nullptr);
// The same from byte from on (empty when the file is shorter), for a reader that has the rest.
std::optional<QByteArray> readRecordFileFrom(const QString& path, qint64 from, RecordFileStatus* status = nullptr);
// Reads a record file under a shared lock in pieces and gives its records as
// parseTestRecords(withClosedTail(bytes)) would, without holding the bytes whole.
RecordFileStatus readRecordFileRecords(const QString& path, std::vector<ParsedRecord>& records);
