#include "core/records/RecordFileLock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/file.h>
#endif

RecordFileLock::RecordFileLock(QFile& file, bool exclusive)
    : RecordFileLock(file.handle(), exclusive)
{
}

RecordFileLock::RecordFileLock(int fd, bool exclusive, Wait wait)
    : m_fd(fd)
{
#ifdef Q_OS_UNIX
    const int op = (exclusive ? LOCK_EX : LOCK_SH) | (wait == Wait::DontWait ? LOCK_NB : 0);
    int rc;
    do
        rc = ::flock(m_fd, op);
    while (rc != 0 && errno == EINTR);
    m_locked = rc == 0;
#else
    Q_UNUSED(exclusive);
    Q_UNUSED(wait);
    m_locked = true;
#endif
}

RecordFileLock::~RecordFileLock()
{
#ifdef Q_OS_UNIX
    if (m_locked)
        ::flock(m_fd, LOCK_UN);
#endif
}

std::optional<QByteArray> readRecordFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // A writer that stalls (or was stopped) while holding its lock must not stop a reader: if the
    // lock is held the file is read as it stands, and a block still being written reads as torn.
    const RecordFileLock lock(file.handle(), false, RecordFileLock::Wait::DontWait);
    return file.readAll();
}

