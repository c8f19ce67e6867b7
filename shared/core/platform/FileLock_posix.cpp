/*
 * Wraps flock() and compares an open file with what its path names now.
 */
#include "core/platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

bool lockDescriptor(int fd, bool exclusive, bool wait)
{
    const int op = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int rc;
    // A signal can interrupt a waiting flock(), so it is tried again; a lock held elsewhere ends
    // the loop when wait is false.
    do
        rc = ::flock(fd, op);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void unlockDescriptor(int fd)
{
    ::flock(fd, LOCK_UN);
}

bool descriptorHasName(int fd, const QString& path)
{
    struct stat open
    {};
    struct stat named
    {};
    // Device and inode together identify a file.
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
