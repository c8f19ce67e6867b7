#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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

// Reads a whole record file, under a shared lock when it is free; never waits for a writer (a
// block being appended may then be read in part). nullopt when it can't be opened.
std::optional<QByteArray> readRecordFile(const QString& path);
