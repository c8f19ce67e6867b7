#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// "<temporary folder>/Data/", emptied, as each test case of the record and profile tests starts
// with it; made when make is true.
inline QString freshDataFolder(const QTemporaryDir& dir, bool make = false)
{
    const QString folder = dir.path() + QStringLiteral("/Data/");
    QDir(folder).removeRecursively();
    if (make)
        QDir().mkpath(folder);
    return folder;
}
