/*
 * Works by path: setReadOnly() follows a symbolic link to its target, while removeFile() removes
 * the link itself.
 */
#include "core/platform/FileImport.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool setReadOnly(const QString& path, bool readOnly)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    // Only the owner's bit changes: 0644 becomes 0444, and back.
    const mode_t mode = readOnly ? (info.st_mode & ~S_IWUSR) : (info.st_mode | S_IWUSR);
    return ::chmod(name.constData(), mode & 07777) == 0;
}

bool removeFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}
