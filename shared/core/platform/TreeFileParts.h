#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// What TreeFile's implementation for each system shares: the tests' hooks, the checks of a path
// below the root and the names of the temporary files that replace and publish write.
namespace treefile {

// Runs the tests' hook (setBeforeOpenHookForTesting) for a component about to be opened.
void beforeOpen(const QString& component);

// How many of length bytes the tests' full disk (setFreeSpaceForTesting) takes now; all of them
// without a limit.
qsizetype takeFreeSpace(qsizetype length);

// The components of a relative path, in the file system's encoding; false for an empty path or an
// empty, "." or ".." component.
bool splitRelative(const QString& relative, QList<QByteArray>& parts);

// A fresh name for a temporary file, and whether a name is one of those.
QByteArray temporaryName();
bool isTemporaryName(const char* name);

// A temporary file older than this is no running save's: a killed one left it.
inline constexpr std::int64_t kStaleTemporarySeconds = 60;

} // namespace treefile
