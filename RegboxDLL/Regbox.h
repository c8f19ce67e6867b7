#pragma once

// The C interface of the Regbox library. Programs never link against it: they load the library
// by file name and look each export up by its plain name, so these declarations also serve as
// the function types for that look-up. Text is UTF-16 (char16_t; wchar_t on Windows); every
// buffer belongs to the caller.

#include <cstdint>

#if defined(_WIN32)
#define REGBOX_EXPORT __declspec(dllexport)
#else
#define REGBOX_EXPORT __attribute__((visibility("default")))
#endif

#if defined(REGBOX_BUILDING)
#define REGBOX_API extern "C" REGBOX_EXPORT
#else
#define REGBOX_API extern "C"
#endif

// Units every out buffer of the library must hold; at most one less is written before the NUL.
inline constexpr int kRegboxBufferUnits = 256;

// Root selectors: 3 the user's store, 4 the machine's; every other value names no root.
// Results are Windows error numbers: 0 success, 2 key or value not found, 5 denied (also: the
// store cannot hold or write what was asked), 6 no root for the selector, 234 value too long for
// the 256-unit read buffer.

// Reads a string value into out (at least 256 units). Out is left untouched when the key cannot be
// opened; otherwise it receives the value (empty when missing or too long), always terminated.
REGBOX_API std::int32_t RegistrySReadW(
    std::int64_t root, const char16_t* keyPath, const char16_t* valueName, char16_t* out);
// Stores text under valueName, creating the missing keys of keyPath.
REGBOX_API std::int32_t RegistrySWriteW(
    std::int64_t root, const char16_t* keyPath, const char16_t* valueName, const char16_t* text);
// Kind 1 deletes the value name of keyPath, kind 2 its subkey name (refused with 5 while that has
// subkeys of its own), any other kind deletes nothing and returns 0 once keyPath exists.
REGBOX_API std::int32_t RegistryDeleteW(
    std::int64_t root, std::int64_t kind, const char16_t* keyPath, const char16_t* name);
// Numeric values are not supported: both names are one routine that returns -1.
REGBOX_API std::int32_t RegistryNReadW(std::int64_t, const char16_t*, const char16_t*);
REGBOX_API std::int32_t RegistryNWriteW(std::int64_t, const char16_t*, const char16_t*);

// Grants the local group account an ACL entry on path (access mask GENERIC_READ/WRITE/EXECUTE →
// r/w/x, GENERIC_ALL → rwx), replacing the group's earlier entry; on a folder the ACE flags
// OBJECT_INHERIT or CONTAINER_INHERIT also set the inheritable default entry. Results: 0 success,
// 15 unknown group, 22 the path's ACL cannot be read, 71/101/131/141/181 the new ACL cannot be
// built, 201 it cannot be written (also: the file system has no ACLs). The path changes only on 0.
REGBOX_API std::int32_t AddAccessRightsW(
    const char16_t* path, const char16_t* account, std::uint32_t aceFlags, std::uint32_t accessMask);

// Reports the version record of the loaded module named moduleName (its file name or path); a null
// name or one that is not loaded means the program itself. Returns 1 and fills productVersion and
// fileVersion (each at least 256 units; a string the record lacks stays untouched), or 0 and
// touches neither when the module has no readable record.
REGBOX_API std::int32_t DllFileVersion(const char16_t* moduleName, char16_t* productVersion, char16_t* fileVersion);
