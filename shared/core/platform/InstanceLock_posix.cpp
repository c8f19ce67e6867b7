/*
 * Holds the instance lock as an exclusive flock() on an open file; m_fd is -1 while nothing is
 * held.
 */
#include "core/platform/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool InstanceLock::tryAcquire(const QString& name)
{
    // Without this a second call would lose the earlier descriptor; a failed attempt therefore
    // leaves the object holding nothing.
    release();
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool InstanceLock::isHeld() const
{
    return m_fd >= 0;
}
