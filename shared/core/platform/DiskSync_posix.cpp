/*
 * Syncs through fsync(), starting again when a signal interrupts a descriptor's sync.
 */
#include "core/platform/DiskSync.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool syncDescriptorToDisk(int fd)
{
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void syncFolderToDisk(const QString& folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
