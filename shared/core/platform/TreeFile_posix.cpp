#include "core/platform/TreeFile.h"

#include "core/platform/RegboxClient.h"
#include "core/platform/TreeFileParts.h"

#include <QFile>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>

using namespace treefile;

namespace {

// A descriptor for the length of one step.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

} // namespace

int openTrustedFolder(const QString& path)
{
    // A trailing '/' would make the open follow a link at the last component.
    QByteArray name = QFile::encodeName(path);
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    Descriptor dir(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info
    {};
    if (dir.get() < 0) {
        // With O_DIRECTORY a link reads as ENOTDIR; it is a link that was refused.
        if (errno == ENOTDIR && ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            errno = ELOOP;
        return -1;
    }
    if (::fstat(dir.get(), &info) != 0)
        return -1;
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
        errno = EPERM;
        return -1;
    }
    return dir.release();
}

namespace {

// Whether a tree is used by several accounts: its root belongs to another account (root, as the
// package makes /srv/Tessel/Lexfolio). Each learner's files and folders are then theirs alone.
bool isSharedRoot(int rootFd)
{
    struct stat info
    {};
    return ::fstat(rootFd, &info) == 0 && info.st_uid != ::geteuid();
}

// In a shared tree a folder or file of another account is not written (EPERM); root's shared
// folders are taken as they are.
bool ownedHere(int fd, bool alsoRoot)
{
    struct stat info
    {};
    return ::fstat(fd, &info) == 0 && (info.st_uid == ::geteuid() || (alsoRoot && info.st_uid == 0));
}

// Opens the folder that holds the last component of parts, walking from the root with O_NOFOLLOW.
// -1 with errno set on failure. shared tells whether the tree is used by several accounts.
int openParentFolder(const QString& root, const QList<QByteArray>& parts, bool makeFolders, bool* shared = nullptr)
{
    Descriptor dir(openTrustedFolder(root));
    if (dir.get() < 0)
        return -1;
    const bool sharedTree = isSharedRoot(dir.get());
    if (shared)
        *shared = sharedTree;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray& name = parts.at(i);
        // mkdirat never follows a link in its last component: a planted one gives EEXIST, and the
        // open below refuses it.
        const bool made = makeFolders && ::mkdirat(dir.get(), name.constData(), 0777) == 0;
        beforeOpen(QFile::decodeName(name));
        const int next = ::openat(dir.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        dir.reset(next);
        if (sharedTree && !ownedHere(dir.get(), true)) {
            errno = EPERM;
            return -1;
        }
        // A learner's own folder: the others may read it, never add to it or remove from it.
        struct stat info
        {};
        if (sharedTree && made && ::fstat(dir.get(), &info) == 0)
            ::fchmod(dir.get(), (info.st_mode & S_ISGID) | 0755);
    }
    return dir.release();
}

// The folder that holds a path below a tree's root, opened as openParentFolder does, with the name
// in it and whether the tree is shared.
class HoldingFolder
{
public:
    // False with errno set for a bad path or a folder that cannot be opened.
    bool open(const DataTree& tree, const QString& relative, bool makeFolders)
    {
        if (!splitRelative(relative, m_parts)) {
            errno = EINVAL;
            return false;
        }
        m_dir.reset(openParentFolder(tree.root(), m_parts, makeFolders, &m_shared));
        return m_dir.get() >= 0;
    }
    int fd() const { return m_dir.get(); }
    const QByteArray& name() const { return m_parts.constLast(); }
    bool shared() const { return m_shared; }

private:
    Descriptor m_dir;
    QList<QByteArray> m_parts;
    bool m_shared = false;
};

// The folder root/relative itself; -1 for a bad path or a folder that cannot be opened.
int openTreeFolder(const QString& root, const QString& relative)
{
    QList<QByteArray> parts;
    if (!splitRelative(relative, parts))
        return -1;
    // Walked as the folder of a name below it, so that the folder itself is opened like the others.
    parts.append(QByteArray("."));
    return openParentFolder(root, parts, false);
}

// errno for a file that was opened but is not a plain, singly linked regular file; 0 when it is.
int unwantedKind(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return ENXIO;
    if (info.st_nlink > 1)
        return EMLINK;
    return 0;
}

// Opens name in dir for writing with flags (plus the safety flags), checks the kind of file and
// clears O_NONBLOCK again. -1 with errno set on failure.
int openTarget(int dir, const QByteArray& name, int flags, int access = O_WRONLY)
{
    beforeOpen(QFile::decodeName(name));
    Descriptor fd(::openat(dir, name.constData(), flags | access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return -1;
    struct stat info
    {};
    if (::fstat(fd.get(), &info) != 0)
        return -1;
    if (const int kind = unwantedKind(info)) {
        errno = kind;
        return -1;
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return -1;
    return fd.release();
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    const qsizetype room = takeFreeSpace(bytes.size());
    qsizetype left = room;
    const auto full = [&] {
        errno = ENOSPC;
        return false;
    };
    if (left == 0 && bytes.size() > 0)
        return full();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return room == bytes.size() || full();
}

// The old file's permission bits, owner (where we may set it) and ACL onto its replacement.
void carryAttributes(int dir, const QByteArray& name, const struct stat& old, int replacement)
{
    // Only root may give a file away; a learner's save keeps at least the group where it can.
    if (::fchown(replacement, old.st_uid, old.st_gid) != 0)
        (void)::fchown(replacement, static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(replacement, old.st_mode & 07777);
    Descriptor source(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0)
        return;
    // The access ACL as the kernel stores it; copying the attribute copies every entry and the mask.
    static constexpr char kAclAttribute[] = "system.posix_acl_access";
    QByteArray acl(256, Qt::Uninitialized);
    ssize_t n = ::fgetxattr(source.get(), kAclAttribute, acl.data(), static_cast<size_t>(acl.size()));
    if (n < 0 && errno == ERANGE) {
        n = ::fgetxattr(source.get(), kAclAttribute, nullptr, 0);
        if (n > 0) {
            acl.resize(n);
            n = ::fgetxattr(source.get(), kAclAttribute, acl.data(), static_cast<size_t>(acl.size()));
        }
    }
    if (n > 0)
        ::fsetxattr(replacement, kAclAttribute, acl.constData(), static_cast<size_t>(n), 0);
}

// Removes the stale temporary files in the open folder dir; returns how many.
int sweepStaleTemporaries(int dir)
{
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return 0;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return 0;
    }
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat info
        {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - info.st_mtime < kStaleTemporarySeconds)
            continue;
        // Another account's file in a folder with the sticky bit stays; that is its owner's to sweep.
        if (::unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(entries);
    return removed;
}

} // namespace

TreeFile::~TreeFile()
{
    close();
}

TreeFile TreeFile::openForWrite(const DataTree& tree, const QString& relative, Mode mode, bool makeFolders)
{
    HoldingFolder dir;
    if (!dir.open(tree, relative, makeFolders))
        return failed(errno);
    const int flags = mode == Mode::Append ? O_CREAT | O_APPEND : mode == Mode::Truncate ? O_CREAT : 0;
    const int access = mode == Mode::Truncate ? O_WRONLY : O_RDWR;
    // Appenders read the tail back (record repair); a file they may only write still takes writes.
    TreeFile file(openTarget(dir.fd(), dir.name(), flags, access));
    if (!file.isOpen() && access == O_RDWR && errno == EACCES)
        file = TreeFile(openTarget(dir.fd(), dir.name(), flags));
    if (!file.isOpen())
        return failed(errno);
    if (dir.shared() && !ownedHere(file.m_fd, false))
        return failed(EPERM);
    file.m_sharedTree = dir.shared();
    // Cut only once the file is known to be ours to cut.
    if (mode == Mode::Truncate && !file.resize(0))
        return failed(errno);
    return file;
}

TreeFile TreeFile::createExclusive(const DataTree& tree, const QString& relative, bool makeFolders)
{
    HoldingFolder dir;
    if (!dir.open(tree, relative, makeFolders))
        return failed(errno);
    TreeFile file(openTarget(dir.fd(), dir.name(), O_CREAT | O_EXCL));
    file.m_sharedTree = dir.shared();
    return file.isOpen() ? std::move(file) : failed(errno);
}

TreeFile TreeFile::replace(const DataTree& tree, const QString& relative, QByteArrayView bytes)
{
    HoldingFolder dir;
    if (!dir.open(tree, relative, true))
        return failed(errno);
    const QByteArray& name = dir.name();
    sweepStaleTemporaries(dir.fd());

    beforeOpen(QFile::decodeName(name));
    struct stat old
    {};
    bool hadOld = ::fstatat(dir.fd(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (hadOld && S_ISLNK(old.st_mode))
        return failed(ELOOP);
    if (hadOld && dir.shared() && old.st_uid != ::geteuid())
        return failed(EPERM);
    if (hadOld) {
        if (const int kind = unwantedKind(old))
            return failed(kind);
    }

    QByteArray temporary;
    Descriptor fresh;
    for (int attempt = 0; attempt < 8 && fresh.get() < 0; ++attempt) {
        temporary = temporaryName();
        fresh.reset(
            ::openat(dir.fd(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fresh.get() < 0 && errno != EEXIST)
            break;
    }
    if (fresh.get() < 0) {
        // The folder takes no new file, but the file itself may still be writable.
        if (!hadOld || (errno != EACCES && errno != EPERM))
            return failed(errno);
        TreeFile file(openTarget(dir.fd(), name, 0));
        if (!file.isOpen() || !file.resize(0) || !file.write(bytes) || ::fdatasync(file.m_fd) != 0)
            return failed(errno);
        file.m_inPlace = true;
        file.m_sharedTree = dir.shared();
        return file;
    }

    if (!writeAll(fresh.get(), bytes) || ::fdatasync(fresh.get()) != 0) {
        const int error = errno;
        ::unlinkat(dir.fd(), temporary.constData(), 0);
        return failed(error);
    }
    if (hadOld)
        carryAttributes(dir.fd(), name, old, fresh.get());
    // A link planted at the name meanwhile is itself replaced, never followed.
    if (::renameat(dir.fd(), temporary.constData(), dir.fd(), name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir.fd(), temporary.constData(), 0);
        return failed(error);
    }
    TreeFile file(fresh.release());
    file.m_sharedTree = dir.shared();
    return file;
}

TreeFile TreeFile::publish(const DataTree& tree, const QString& relative, Naming naming,
    const std::function<bool(TreeFile& temporary)>& fill, bool makeFolders)
{
    HoldingFolder dir;
    if (!dir.open(tree, relative, makeFolders))
        return failed(errno);
    const QByteArray& name = dir.name();
    sweepStaleTemporaries(dir.fd());

    struct stat existing
    {};
    const bool taken = ::fstatat(dir.fd(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // Spares writing a large file only to find the name taken; the naming below decides.
    if (naming == Naming::NoReplace && taken)
        return failed(EEXIST);
    // Only its owner replaces a file of a shared tree (the sticky folders say the same).
    if (taken && dir.shared() && existing.st_uid != ::geteuid())
        return failed(EPERM);

    QByteArray temporary;
    TreeFile fresh;
    for (int attempt = 0; attempt < 8 && !fresh.isOpen(); ++attempt) {
        temporary = temporaryName();
        fresh = TreeFile(
            ::openat(dir.fd(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fresh.isOpen() && errno != EEXIST)
            break;
    }
    if (!fresh.isOpen())
        return failed(errno);
    const auto discard = [&](int error) {
        ::unlinkat(dir.fd(), temporary.constData(), 0);
        return failed(error);
    };
    errno = 0;
    if (!fill(fresh))
        return discard(errno);
    if (::fsync(fresh.m_fd) != 0)
        return discard(errno);

    // The naming is the one step that decides; whatever has the name by now is never followed.
    beforeOpen(QFile::decodeName(name));
    if (naming == Naming::Replace) {
        if (::renameat(dir.fd(), temporary.constData(), dir.fd(), name.constData()) != 0)
            return discard(errno);
    } else {
#ifdef RENAME_NOREPLACE
        const bool named = ::renameat2(dir.fd(), temporary.constData(), dir.fd(), name.constData(), RENAME_NOREPLACE)
                           == 0;
        const bool unsupported = !named && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP);
#else
        const bool named = false;
        const bool unsupported = true;
#endif
        if (!named && !unsupported)
            return discard(errno);
        // A file system without RENAME_NOREPLACE: a hard link refuses an existing name just as well.
        if (!named) {
            if (::linkat(dir.fd(), temporary.constData(), dir.fd(), name.constData(), 0) != 0)
                return discard(errno);
            ::unlinkat(dir.fd(), temporary.constData(), 0);
        }
    }
    ::fsync(dir.fd());
    fresh.m_sharedTree = dir.shared();
    return fresh;
}

TreeFile TreeFile::moveInto(const QString& source, const DataTree& tree, const QString& relative)
{
    QList<QByteArray> parts;
    if (!splitRelative(relative, parts))
        return failed(EINVAL);
    const QByteArray from = QFile::encodeName(source);
    TreeFile moved(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!moved.isOpen())
        return failed(errno);
    struct stat info
    {};
    if (::fstat(moved.m_fd, &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return failed(S_ISDIR(info.st_mode) ? EISDIR : ENXIO);
    const Descriptor dir(openParentFolder(tree.root(), parts, false));
    if (dir.get() < 0)
        return failed(errno);
    const QByteArray& name = parts.constLast();
    beforeOpen(QFile::decodeName(name));
    if (::renameat(AT_FDCWD, from.constData(), dir.get(), name.constData()) != 0)
        return failed(errno);
    ::fsync(dir.get());
    return moved;
}

int TreeFile::remove(const DataTree& tree, const QString& relative)
{
    HoldingFolder dir;
    if (!dir.open(tree, relative, false))
        return errno;
    const QByteArray& name = dir.name();
    beforeOpen(QFile::decodeName(name));
    struct stat info
    {};
    if (::fstatat(dir.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(info.st_mode))
        return ELOOP;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return ::unlinkat(dir.fd(), name.constData(), 0) == 0 ? 0 : errno;
}

bool TreeFile::write(QByteArrayView bytes)
{
    return isOpen() && writeAll(m_fd, bytes);
}

qint64 TreeFile::size() const
{
    struct stat info
    {};
    if (!isOpen() || ::fstat(m_fd, &info) != 0)
        return -1;
    return info.st_size;
}

int TreeFile::permissions() const
{
    struct stat info
    {};
    if (!isOpen() || ::fstat(m_fd, &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

bool TreeFile::setPermissions(int bits)
{
    return isOpen() && ::fchmod(m_fd, static_cast<mode_t>(bits & 07777)) == 0;
}

bool TreeFile::resize(qint64 size)
{
    int rc;
    do
        rc = ::ftruncate(m_fd, static_cast<off_t>(size));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

QByteArray TreeFile::readAt(qint64 offset, qint64 length) const
{
    if (!isOpen() || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < length) {
        const ssize_t n = ::pread(
            m_fd, bytes.data() + got, static_cast<size_t>(length - got), static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

void TreeFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Status TreeFile::grantUsersAccess(bool quiet) const
{
    if (!isOpen())
        return 0;
    if (!m_sharedTree)
        return grantUsersAccessOnDescriptor(m_fd, quiet);
    // In a tree of several accounts the group reads (the teacher, the reports) but never writes:
    // read access for Users, and no write bit for the group or others (on a file with an ACL
    // that is the mask, which also caps the entries the folder's default ACL gave it).
    Status result = grantUsersReadAccessOnDescriptor(m_fd, quiet);
    struct stat info
    {};
    if (::fstat(m_fd, &info) == 0)
        ::fchmod(m_fd, info.st_mode & 07777 & ~(S_IWGRP | S_IWOTH));
    return result;
}

Status TreeFile::grantUsersAccessOnFolder(const DataTree& tree, const QString& relative)
{
    const Descriptor dir(openTreeFolder(tree.root(), relative));
    return dir.get() >= 0 ? grantUsersAccessOnDescriptor(dir.get()) : Status(0);
}

int TreeFile::removeStaleTemporaries(const DataTree& tree, const QString& relative)
{
    const Descriptor dir(openTreeFolder(tree.root(), relative));
    return dir.get() >= 0 ? sweepStaleTemporaries(dir.get()) : 0;
}
