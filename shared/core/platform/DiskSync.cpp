/*
 * Empties the file's own buffer first, since a descriptor sync can't see it.
 */
#include "core/platform/DiskSync.h"

#include <QFileDevice>

bool syncToDisk(QFileDevice& file)
{
    if (!file.flush())
        return false;
    const int fd = file.handle();
    if (fd < 0)
        return false;
    return syncDescriptorToDisk(fd);
}
