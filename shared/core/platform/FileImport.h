#pragma once

#include <QString>

// File-level work of bringing files into the data tree. Each operation on a target in the tree is
// one small function here, so that all of them can be routed through one safe tree-file layer.

enum class CopyResult {
    Copied, // the target holds the whole source, flushed to the disk
    TargetExists, // a file of that name was there first; it is unchanged
    Failed, // the source could not be read or the target not written; nothing was left behind
};

// Copies source to target, never replacing an existing target, not even one that appears while
// the copy runs: the bytes go to a temporary file in the target's folder, are flushed, and the
// temporary file is then given the target's name only if that name is still free. The copy
// keeps the source's permission bits.
CopyResult copyFileNoReplace(const QString& source, const QString& target);

// Moves source to target, replacing a file of that name. Within one file system this is a
// rename; across file systems (or for a symbolic link as source) it is a flushed copy that
// atomically takes the target's name, and the source is deleted only after that. False when the
// target could not be made; the source is then where it was.
bool moveFileReplacing(const QString& source, const QString& target);

// The read-only attribute: the owner's write bit. False when the mode could not be changed.
bool setReadOnly(const QString& path, bool readOnly);

// Deletes a file (not a folder).
bool removeFile(const QString& path);
