#pragma once

#include <QString>

#include <optional>

namespace regbox {

// The version record that lexfolio_version_note() puts into a binary: an ELF note of owner
// "Tessel", type 1, holding NUL-terminated UTF-8 name/value pairs.
struct VersionRecord
{
    std::optional<QString> productVersion;
    std::optional<QString> fileVersion;
};

// The record of an ELF file of this process's class and byte order; nothing when the file has
// none or cannot be read.
std::optional<VersionRecord> readVersionRecord(const QString& filePath);

// The file of the loaded module named name (its file name or its path); the program's own file
// when the name is empty or names no loaded module.
QString loadedModuleFile(const QString& name);

} // namespace regbox
