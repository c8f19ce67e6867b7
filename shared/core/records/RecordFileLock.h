#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

// The lock that record writers, readers and the viewer's deleter take: advisory, on the open
// file, so it goes with the descriptor and the kernel drops it if the process dies. Writers take
// it exclusively, readers shared, so a block being appended is seen whole or not at all.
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

// Whether path (not followed when it is a link) still names the file open as fd: a lock taken on a
// file that was removed and made again meanwhile guards nothing.
bool descriptorHasName(int fd, const QString& path);

// Reads a whole record file under a shared lock. nullopt when it can't be opened.
std::optional<QByteArray> readRecordFile(const QString& path);
