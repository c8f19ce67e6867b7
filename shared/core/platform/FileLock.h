#pragma once

#include <QString>

// Advisory locks on an open file: they belong to the open file, so they go with the descriptor and
// the system drops them when the process dies.

// Takes the lock on fd, exclusive or shared; without wait it gives up at once when another holder
// has it. True when it is held.
bool lockDescriptor(int fd, bool exclusive, bool wait);
void unlockDescriptor(int fd);

// Whether path (not followed when it is a link) still names the file open as fd: a lock taken on a
// file that was removed and made again meanwhile guards nothing.
bool descriptorHasName(int fd, const QString& path);
