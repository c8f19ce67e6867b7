#include "core/platform/DiskSync.h"

#include <io.h>

bool syncDescriptorToDisk(int fd)
{
    return ::_commit(fd) == 0;
}

void syncFolderToDisk(const QString& folder)
{
    // Windows keeps a folder's entries with the rename itself.
    Q_UNUSED(folder);
}
