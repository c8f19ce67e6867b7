#pragma once

#include "core/platform/Result.h"

#include <QString>

// File-level work of bringing files into the data tree. Each operation on a target in the tree is
// one small function here, and all of them go through the tree-file layer (TreeFile): the target's
// folder is walked without following links (the folder itself included: a link there is refused),
// nothing is written through a link planted at the target's name, and the target's rights are set
// on its open descriptor, never by path afterwards. The sources are the user's own files outside
// the tree and are read and deleted by path as usual.

enum class CopyResult {
    Copied, // the target holds the whole source, flushed to the disk
    TargetExists, // a file (or a link) of that name was there first; it is unchanged
    Failed, // the source could not be read or the target not written; nothing was left behind
};

// What an imported file gets on its own descriptor once it has its name.
struct ImportRights
{
    int permissions = -1; // these permission bits; -1 keeps the source's (without set-id bits)
    bool readOnly = false; // the owner's write bit cleared
    bool grantUsers = false; // lasting access for group Users, with grantUsersAccess()'s messages
};

// Copies source to target, never replacing an existing target, not even one that appears while
// the copy runs: the bytes go to a temporary file in the target's folder, are flushed, and the
// temporary file is then given the target's name only if that name is still free.
// The grant's messages come with the result.
Result<CopyResult> copyFileNoReplace(const QString& source, const QString& target, const ImportRights& rights = {});

// Moves source to target, replacing a file (or a link, which is not followed) of that name. Within
// one file system this is a rename; across file systems (or for a symbolic link as source) it is a
// flushed copy that atomically takes the target's name, and the source is deleted only after that.
// False when the target could not be made; the source is then where it was.
Result<bool> moveFileReplacing(const QString& source, const QString& target, const ImportRights& rights = {});

// Grants group Users lasting access to a folder of the tree (walked as targets are: a link is
// refused, never granted); grantUsersAccess()'s result and messages.
Status grantFolderAccess(const QString& folder);

// The read-only attribute of one of the user's files: the owner's write bit. False when the mode
// could not be changed.
bool setReadOnly(const QString& path, bool readOnly);

// Deletes one of the user's files (not a folder).
bool removeFile(const QString& path);
