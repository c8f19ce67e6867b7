#include "core/records/RecordFileLock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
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

bool descriptorHasName(int fd, const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat open
    {};
    struct stat named
    {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
#else
    Q_UNUSED(fd);
    Q_UNUSED(path);
    return true;
#endif
}

std::optional<QByteArray> readRecordFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const RecordFileLock lock(file, false);
    return file.readAll();
}

