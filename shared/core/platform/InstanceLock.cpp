/*
 * Chooses the folder for the lock file and gives the lock up with its object.
 */
#include "core/platform/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::lockFilePath(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A folder that is set but doesn't exist is passed over; the temporary folder is the last
    // resort.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + u".lock"_s);
}
