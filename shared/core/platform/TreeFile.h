#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/platform/DataTree.h"
#include "core/platform/Result.h"

#include <functional>

// Opens the folder path as TreeFile opens a tree's root: the last component not followed when it
// is a link (ELOOP), and only a folder owned by root or by the running account (EPERM otherwise).
// The descriptor (O_RDONLY | O_DIRECTORY), or -1 with errno set.
int openTrustedFolder(const QString& path);

// Writing below the shared data tree without following links.
//
// On a machine-wide install every learner may write in the tree, so anyone can plant a symbolic
// link where the programs write: a record file pointing at someone's ~/.bashrc, a learner's folder
// pointing at another folder, a profile .ini pointing anywhere. Every write into the tree therefore
// goes through this layer:
//
// - `tree` holds the tree's root folder (DataRoot). It is the program's own setting, but its last
//   component lies in a folder that other accounts may write (the machine's /srv/Tessel): it is
//   opened without following a link there, and only a folder owned by root or by the running
//   account is taken (EPERM otherwise), so that nobody can swap the tree for a link into a
//   victim's own folders.
// - `relative` is a '/'-separated path below the root ("Data/Ann/Sample_EN-JP.dat"). Each of its
//   components is opened from the descriptor of the one before with O_NOFOLLOW, so a link in any
//   folder component or in the last one is refused, whenever it was planted: there is no check that
//   could be raced, only the opens themselves. Empty, "." and ".." components are refused too.
// - The target must turn out to be a regular file with one name (no FIFO, device, folder or extra
//   hard link); it is opened without blocking, so a planted FIFO cannot freeze the program.
// - Access rights are granted on the open descriptor (grantUsersAccess()), never by path afterwards.
//
// A refused target is reported as a failure like any other open failure (error() is ELOOP for a
// link, EINVAL for a bad path, ENXIO for a FIFO, device or socket, EISDIR for a folder, EMLINK for a
// file with further hard links, EPERM for another account's folder or file in a shared tree);
// callers show their usual "could not open" message. Readers follow links (reading through one
// gives a learner nothing they could not read anyway) but open through TreeReader, which takes
// regular files of a bounded size only.
//
// Use it for every write into the tree: record appends, the answer journal, profile saves,
// dictionary and wallpaper imports (publish, moveInto), the bundled dictionaries' copy (publish),
// the viewer's deletion of record files (remove).
class TreeFile
{
public:
    enum class Mode {
        Append, // create when missing, keep the content, writes go to the end; readable where allowed
        Truncate, // create when missing, cut to zero
        Existing, // open only an existing file, keep the content (position 0); readable where allowed
    };

    TreeFile() = default;
    ~TreeFile();
    TreeFile(TreeFile&& other) noexcept;
    TreeFile& operator=(TreeFile&& other) noexcept;
    TreeFile(const TreeFile&) = delete;
    TreeFile& operator=(const TreeFile&) = delete;

    // Opens root/relative for writing. makeFolders creates the missing folder components (without
    // following links either); failures there surface as the open failure.
    static TreeFile openForWrite(const DataTree& tree, const QString& relative, Mode mode, bool makeFolders = true);
    // Creates root/relative, failing when anything (a file, a link, a folder) already has the name.
    static TreeFile createExclusive(const DataTree& tree, const QString& relative, bool makeFolders = true);
    // Replaces root/relative with bytes atomically (a temporary file beside it, then a rename), keeping
    // the old file's permission bits, ACL entries and, where allowed, its owner. When the folder
    // cannot take a new file (a learner may write the file but not the folder) the file is written in
    // place instead. On success the returned file is the new content's descriptor, open for
    // granting; on failure it is closed and error() says why.
    static TreeFile replace(const DataTree& tree, const QString& relative, QByteArrayView bytes);
    enum class Naming {
        NoReplace, // the name is taken only while it is free; whatever has it stays as it is (EEXIST)
        Replace, // whatever has the name (a file, a link) is replaced; a link is never followed
    };
    // Makes root/relative from a temporary file in its folder, so that no reader ever sees it half
    // written: fill writes the content on the temporary file (and may set its permission bits); the
    // file is then flushed and named in one step relative to the folder's descriptor
    // (renameat2 with RENAME_NOREPLACE, or a hard link where the file system lacks it, for NoReplace;
    // renameat for Replace), and the folder is flushed. With NoReplace a name already taken fails
    // with EEXIST before fill runs, and one taken meanwhile by a racing writer fails the same way.
    // On success the returned file is the new file's descriptor (write-only), open for setting its
    // rights; on failure nothing is left behind, fill's errno (or EIO) is error().
    static TreeFile publish(const DataTree& tree, const QString& relative, Naming naming,
        const std::function<bool(TreeFile& temporary)>& fill, bool makeFolders = false);
    // Moves source, a regular file outside the tree named by its path (not a link), to root/relative
    // by a rename relative to the folder's descriptor, replacing whatever has that name without
    // following a link there. The returned file is the moved file's descriptor (read-only), open for
    // setting its rights; EXDEV when source is on another file system (copy it with publish then),
    // ELOOP when source is a link. The folder is flushed.
    static TreeFile moveInto(const QString& source, const DataTree& tree, const QString& relative);
    // Removes the file root/relative; a link is refused rather than removed or followed, as is a folder.
    // Returns 0 or the errno of the failure.
    static int remove(const DataTree& tree, const QString& relative);

    // A file of a tree, for callers that keep where they write.
    struct Location
    {
        DataTree tree;
        QString relative;
    };

    bool isOpen() const { return m_fd >= 0; }
    // Whether the file lies in a tree used by several accounts. There each account's folders
    // below the shared ones and its files are its own: a folder or an existing file of another
    // account is not written (EPERM), a folder made here is readable but not writable by the
    // others, and grantUsersAccess() lets the group read the file, not write it.
    bool isShared() const { return m_sharedTree; }
    int handle() const { return m_fd; }
    int error() const { return m_error; }
    // Whether the last open wrote in place because the folder could not take a replacement.
    bool wroteInPlace() const { return m_inPlace; }

    // The whole of bytes, at the current position (the end in Append mode); false on a short write.
    bool write(QByteArrayView bytes);
    qint64 size() const;
    // The open file's permission bits (-1 when closed) and setting them on the descriptor.
    int permissions() const;
    bool setPermissions(int bits);
    bool resize(qint64 size);
    // Reads up to length bytes at offset (empty when the file is open for writing only).
    QByteArray readAt(qint64 offset, qint64 length) const;
    void close();

    // Grants the local group Users lasting access to this open file through the Regbox library, with
    // grantUsersAccess()'s warning for a missing library or export unless quiet. In a tree used by
    // several accounts (its root belongs to another account, as the package's /srv/Tessel/Lexfolio
    // does) the group may only read the file: see isShared().
    Status grantUsersAccess(bool quiet = false) const;

    // Grants the local group Users lasting access to the folder root/relative (and what is later made
    // in it), opened as the files are: a folder component that is a link is refused (ELOOP), never
    // granted. Gives the library's result and grantUsersAccess()'s messages, 0 when the folder was
    // refused.
    static Status grantUsersAccessOnFolder(const DataTree& tree, const QString& relative);

    // Removes the temporary files that a replace or publish killed before its rename left in the
    // folder root/relative (only names of our own pattern, regular files older than a minute, so
    // that a running save keeps its file). replace and publish sweep their folder the same way.
    // Returns how many went.
    static int removeStaleTemporaries(const DataTree& tree, const QString& relative);

    // Called with each component just before it is opened; tests plant links there.
    static void setBeforeOpenHookForTesting(std::function<void(const QString& component)> hook);
    // A full disk for tests: once bytes more have been written through this layer, every write stops
    // short with ENOSPC, as on a file system with that much room left. -1 lifts the limit.
    static void setFreeSpaceForTesting(qint64 bytes);

private:
    explicit TreeFile(int fd)
        : m_fd(fd)
    {
    }
    static TreeFile failed(int error);

    int m_fd = -1;
    int m_error = 0;
    bool m_inPlace = false;
    bool m_sharedTree = false;
};
