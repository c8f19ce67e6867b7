/*
 * Opens, measures and reads a regular file through one POSIX descriptor. The constructor stores
 * the descriptor only after the kind and size checks pass, so m_fd stays -1 on failure and the
 * other methods test it first. readSome and seek keep m_position in step with the descriptor's own
 * offset, and m_size is the limit for both.
 */
#include "core/platform/TreeReader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TreeReader::TreeReader(const QString& path, qint64 maxSize)
    : m_maxSize(maxSize)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info
    {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    if (info.st_size > maxSize) {
        ::close(fd);
        m_status = Status::TooLarge;
        return;
    }
    m_fd = fd;
    m_size = info.st_size;
    m_status = Status::Open;
}

TreeReader::~TreeReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TreeReader::remeasure()
{
    struct stat info
    {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return;
    if (info.st_size > m_maxSize) {
        ::close(m_fd);
        // Keeps the destructor from closing the same descriptor number twice.
        m_fd = -1;
        m_status = Status::TooLarge;
        return;
    }
    m_size = info.st_size;
}

qint64 TreeReader::readSome(char* data, qint64 length, bool& failed)
{
    const qint64 wanted = std::min(length, m_size - m_position);
    if (m_fd < 0 || wanted <= 0)
        return 0;
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(m_fd, data + got, static_cast<size_t>(wanted - got));
        // A signal came before any byte did, so the same request is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the end of the file and leaves failed false.
        failed = n < 0;
        if (n <= 0)
            break;
        got += n;
    }
    m_position += got;
    // A file that shrank meanwhile ends here.
    if (got < wanted)
        m_size = m_position;
    return got;
}

bool TreeReader::seek(qint64 position)
{
    if (m_fd < 0 || position < 0 || position > m_size || ::lseek(m_fd, position, SEEK_SET) != position)
        return false;
    m_position = position;
    return true;
}
