#pragma once

#include <optional>
#include <QString>

// Whether the group Users has rwx on a path, as getfacl shows it; nullopt where that can't be
// seen (no access-rights library beside the tests, or no getfacl).
std::optional<bool> usersMayWrite(const QString& path);
