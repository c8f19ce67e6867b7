#pragma once

#include "core/platform/Result.h"

#include <QString>

#include <cstdint>

// The programs' side of the Regbox library. Every call loads the library by file name (the
// program's folder first, then the system's normal search), looks its export up by name, calls
// it and unloads the library again; nothing is kept between calls. These functions show no
// messages: callers decide what to say about a missing library or export.
class RegboxClient
{
public:
    enum class Status { Ok, LibraryMissing, ExportMissing };
    struct StringResult
    {
        Status status = Status::LibraryMissing;
        std::int32_t error = 0; // the export's result (0, or a Windows error number)
        QString value; // at most 255 characters
    };
    struct CallResult
    {
        Status status = Status::LibraryMissing;
        std::int32_t result = 0; // the export's result
    };

    // The build that matches this program's bitness: "libRegbox64.so" / "libRegbox32.so"
    // ("Regbox64.dll" / "Regbox32.dll" on Windows).
    static QString libraryFileName();

    static StringResult readString(std::int64_t root, const QString& keyPath, const QString& valueName);
    static CallResult writeString(
        std::int64_t root, const QString& keyPath, const QString& valueName, const QString& text);
    static CallResult deleteEntry(std::int64_t root, std::int64_t kind, const QString& keyPath, const QString& name);
    static CallResult addAccessRights(
        const QString& path, const QString& account, std::uint32_t aceFlags, std::uint32_t accessMask);

    // A folder that takes the place of the program's folder and of the normal search, so that a
    // test decides exactly which library is found; empty restores the program's folder.
    static void setSearchFolderForTesting(const QString& folder);
};

// Grants the local group Users lasting read, write and execute access to a file or folder (and,
// for a folder, to the folders later made in it). Gives the library's result; a missing library
// or export gives 0 with its warning.
Status grantUsersAccess(const QString& path);

// The same grant on an open file, so that a link planted at its path after it was opened changes
// nothing: the library is handed the descriptor's own entry (/proc/self/fd/N), whose every lookup
// ends at the open file itself. Gives 0 without calling the library where that entry is missing.
// quiet leaves a missing library or export unsaid (files the learner never hears of).
Status grantUsersAccessOnDescriptor(int fd, bool quiet = false);
// The same with read access only (GENERIC_READ), for files of a tree used by several accounts.
Status grantUsersReadAccessOnDescriptor(int fd, bool quiet = false);
