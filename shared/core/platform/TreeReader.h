#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file of the shared data tree, where any account of the machine may have planted
// something at the name: a FIFO that would freeze the reader, a link to /dev/zero that never ends,
// a sparse file of many GiB that no buffer can hold. Every reader of the tree (profiles, record
// files, the loader's and the viewer's dictionaries) opens through here:
//
// - the file is opened without blocking and only a regular file is taken (links are followed: a
//   learner may read what they name anyway, and fstat on the open file tells its kind without a
//   race);
// - its size is checked against a bound that fits the format before anything is read; a larger
//   file is reported as TooLarge, which callers show as a damaged file;
// - reads never go beyond the size seen at the open, so a file that grows meanwhile cannot make
//   the read endless either.
class TreeReader
{
public:
    enum class Status {
        Open, // a regular file within the bound
        CannotOpen, // missing, not readable, or no regular file (FIFO, device, socket, folder)
        TooLarge, // a regular file larger than the bound
    };

    TreeReader(const QString& path, qint64 maxSize);
    ~TreeReader();
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::Open; }
    // The descriptor, for locks; -1 unless open.
    int handle() const { return m_fd; }
    // The size at the open.
    qint64 size() const { return m_size; }

    // Takes the file's size again, for a reader that has just taken a lock on it (a writer may have
    // appended meanwhile); over the bound the reader turns TooLarge and reads nothing more.
    void remeasure();

    // The next bytes, at most length of them; empty at the end or after a read error.
    QByteArray read(qint64 length);
    // The same into the caller's buffer of at least length bytes; the number of bytes read.
    qint64 readInto(char* data, qint64 length);
    // The same, but -1 when a read fails rather than the bytes read before it.
    qint64 readFully(char* data, qint64 length);
    // Moves to position (at most the size); false if it can't.
    bool seek(qint64 position);
    // The rest of the file.
    QByteArray readAll();

    // A whole file, or nullopt with why in status (when given).
    static std::optional<QByteArray> readFile(const QString& path, qint64 maxSize, Status* status = nullptr);

private:
    // Up to length bytes into data; failed tells a read error from the end of the file.
    qint64 readSome(char* data, qint64 length, bool& failed);

    int m_fd = -1;
    Status m_status = Status::CannotOpen;
    qint64 m_size = 0;
    qint64 m_position = 0;
    qint64 m_maxSize = 0;
};
