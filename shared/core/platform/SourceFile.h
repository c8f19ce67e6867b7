#pragma once

#include <QString>

class TreeFile;

// One of the user's own files outside the data tree, opened by its path to be brought into the
// tree (FileImport). Only a regular file is taken; the open does not block, so that a named pipe
// chosen by mistake is refused instead of waiting for a writer.
class SourceFile
{
public:
    // What a path names, not following a link.
    enum class Kind {
        Missing, // nothing, or it cannot be looked at
        Regular,
        Link,
        Other, // a folder, pipe, device or socket
    };
    static Kind kindOf(const QString& path);

    explicit SourceFile(const QString& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The file's permission bits without the set-id bits.
    int mode() const { return m_mode; }
    // All of the file into out; false (errno set) on a read or write failure.
    bool copyTo(TreeFile& out) const;

private:
    int m_fd = -1;
    int m_mode = 0;
};
