#pragma once

#include <QString>

class QFileDevice;

// Flushing to the disk itself, not only to the system's cache, for files that are put in place by a
// rename: without it a power cut after the rename can leave the new name on an empty file.

// Flushes the open file's content and size to the disk. False when the system could not.
bool syncToDisk(QFileDevice& file);
// The same for an open descriptor, whose writes are no longer buffered in the program.
bool syncDescriptorToDisk(int fd);
// Flushes a folder's entries (a rename in it) to the disk; what it can't is left as it was.
void syncFolderToDisk(const QString& folder);
