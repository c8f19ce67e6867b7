#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Files a test makes and reads back, byte for byte.

// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class MakeFolder { No, Yes };

// Writes bytes as the whole file, made or emptied first; false when it cannot. With
// MakeFolder::Yes the missing folders on the way are made first.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& bytes, MakeFolder folder = MakeFolder::No)
{
    if (folder == MakeFolder::Yes)
        QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Adds bytes at the end of the file, made when missing; false when it cannot.
[[nodiscard]] inline bool appendFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}
