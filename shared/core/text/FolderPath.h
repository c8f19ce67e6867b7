#pragma once

#include <QString>

// folder with one '/' at its end, so that file names can follow it. An empty folder stays empty:
// a folder not known is not the root of the file system.
inline QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}
