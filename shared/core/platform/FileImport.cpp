#include "core/platform/FileImport.h"

#include "core/platform/RegboxClient.h"
#include "core/platform/TreeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The tree's root and the target below it: the target's folder is walked from its parent.
TreeFile::Location locateTarget(const QString& target)
{
    const QFileInfo info(target);
    return TreeFile::locate(info.path(), info.fileName());
}

// An open source file, read by path: it is the user's own, outside the tree.
class Source
{
public:
    explicit Source(const QString& path)
        // Non-blocking, so that a named pipe chosen by mistake is refused below instead of
        // waiting for a writer; a regular file reads the same either way.
        : m_fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        if (m_fd >= 0 && (::fstat(m_fd, &m_info) != 0 || !S_ISREG(m_info.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Source()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int mode() const { return static_cast<int>(m_info.st_mode & 07777 & ~(S_ISUID | S_ISGID)); }

    // All of the file into out; false (errno set) on a read or write failure.
    bool copyTo(TreeFile& out) const
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (!out.write(QByteArrayView(buffer, got)))
                return false;
        }
    }

private:
    int m_fd;
    struct stat m_info
    {};
};

// The bytes and permission bits of source for a temporary file in the tree.
std::function<bool(TreeFile&)> filledFrom(const Source& source, const ImportRights& rights)
{
    return [&source, &rights](TreeFile& out) {
        return source.copyTo(out) && out.setPermissions(rights.permissions >= 0 ? rights.permissions : source.mode());
    };
}

void settle(TreeFile& file, const ImportRights& rights)
{
    if (rights.readOnly)
        file.setPermissions(file.permissions() & ~S_IWUSR);
    if (rights.grantUsers)
        file.grantUsersAccess();
}

} // namespace

CopyResult copyFileNoReplace(const QString& source, const QString& target, const ImportRights& rights)
{
    const Source in(source);
    if (!in.isOpen())
        return CopyResult::Failed;
    const TreeFile::Location at = locateTarget(target);
    TreeFile file = TreeFile::publish(at.root, at.relative, TreeFile::Naming::NoReplace, filledFrom(in, rights));
    if (!file.isOpen())
        return file.error() == EEXIST ? CopyResult::TargetExists : CopyResult::Failed;
    settle(file, rights);
    return CopyResult::Copied;
}

bool moveFileReplacing(const QString& source, const QString& target, const ImportRights& rights)
{
    const TreeFile::Location at = locateTarget(target);
    struct stat info
    {};
    if (::lstat(native(source).constData(), &info) != 0)
        return false;
    // A link is not moved into the tree: what it points to is copied.
    if (S_ISREG(info.st_mode)) {
        TreeFile moved = TreeFile::moveInto(source, at.root, at.relative);
        if (moved.isOpen()) {
            settle(moved, rights);
            return true;
        }
        if (moved.error() != EXDEV)
            return false;
    } else if (!S_ISLNK(info.st_mode)) {
        return false;
    }
    const Source in(source);
    if (!in.isOpen())
        return false;
    TreeFile copy = TreeFile::publish(at.root, at.relative, TreeFile::Naming::Replace, filledFrom(in, rights));
    if (!copy.isOpen())
        return false;
    settle(copy, rights);
    // The copy is whole and on the disk: only now does the source go.
    ::unlink(native(source).constData());
    return true;
}

int grantFolderAccess(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QFileInfo info(path);
    return TreeFile::grantUsersAccessOnFolder(info.path(), info.fileName());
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
