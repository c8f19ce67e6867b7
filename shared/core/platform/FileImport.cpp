#include "core/platform/FileImport.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray folderOf(const QString& path)
{
    return native(QFileInfo(path).absolutePath());
}

// Makes a rename or link in a folder last across a power cut.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A temporary file in target's folder holding source's bytes and permission bits, flushed.
// Returns its path, or an empty path when that failed (nothing is left behind then).
QByteArray copyToTemporary(const QString& source, const QString& target)
{
    // Non-blocking, so that a named pipe chosen by mistake is refused below instead of waiting
    // for a writer; a regular file reads the same either way.
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return {};
    struct stat info
    {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return {};
    }
    QByteArray temporary = folderOf(target) + "/.import-XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return {};
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer, got)) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fchmod(out, info.st_mode & 07777 & ~(S_ISUID | S_ISGID)) == 0;
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok) {
        ::unlink(temporary.constData());
        return {};
    }
    return temporary;
}

// Gives temporary the name target unless target exists; the check and the naming are one step.
CopyResult nameWithoutReplacing(const QByteArray& temporary, const QByteArray& target)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return CopyResult::Copied;
    if (errno == EEXIST) {
        ::unlink(temporary.constData());
        return CopyResult::TargetExists;
    }
#endif
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name just as well.
    CopyResult result = CopyResult::Failed;
    if (::link(temporary.constData(), target.constData()) == 0)
        result = CopyResult::Copied;
    else if (errno == EEXIST)
        result = CopyResult::TargetExists;
    ::unlink(temporary.constData());
    return result;
}

} // namespace

CopyResult copyFileNoReplace(const QString& source, const QString& target)
{
    const QByteArray to = native(target);
    struct stat existing
    {};
    // Spares copying a large file only to find the name taken; the naming below decides.
    if (::lstat(to.constData(), &existing) == 0)
        return CopyResult::TargetExists;
    const QByteArray temporary = copyToTemporary(source, target);
    if (temporary.isEmpty())
        return CopyResult::Failed;
    const CopyResult result = nameWithoutReplacing(temporary, to);
    if (result == CopyResult::Copied)
        syncFolder(folderOf(target));
    return result;
}

bool moveFileReplacing(const QString& source, const QString& target)
{
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    struct stat info
    {};
    if (::lstat(from.constData(), &info) != 0)
        return false;
    // A link is not moved into the tree: what it points to is copied.
    if (S_ISREG(info.st_mode)) {
        if (::rename(from.constData(), to.constData()) == 0) {
            syncFolder(folderOf(target));
            return true;
        }
        if (errno != EXDEV)
            return false;
    } else if (!S_ISLNK(info.st_mode)) {
        return false;
    }
    const QByteArray temporary = copyToTemporary(source, target);
    if (temporary.isEmpty())
        return false;
    if (::rename(temporary.constData(), to.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(folderOf(target));
    // The copy is whole and on the disk: only now does the source go.
    ::unlink(from.constData());
    return true;
}

bool setReadOnly(const QString& path, bool readOnly)
{
    const QByteArray name = native(path);
    struct stat info
    {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    const mode_t mode = readOnly ? (info.st_mode & ~S_IWUSR) : (info.st_mode | S_IWUSR);
    return ::chmod(name.constData(), mode & 07777) == 0;
}

bool removeFile(const QString& path)
{
    return ::unlink(native(path).constData()) == 0;
}

#else

// Elsewhere the file system's own calls: CopyFile's refusal of an existing target and MoveFileEx.
CopyResult copyFileNoReplace(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return CopyResult::TargetExists;
    if (QFile::copy(source, target))
        return CopyResult::Copied;
    return QFileInfo::exists(target) ? CopyResult::TargetExists : CopyResult::Failed;
}

bool moveFileReplacing(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::rename(source, target);
}

bool setReadOnly(const QString& path, bool readOnly)
{
    QFile::Permissions permissions = QFile::permissions(path);
    if (readOnly)
        permissions &= ~(QFile::WriteOwner | QFile::WriteUser);
    else
        permissions |= QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(path, permissions);
}

bool removeFile(const QString& path)
{
    return QFile::remove(path);
}

#endif
