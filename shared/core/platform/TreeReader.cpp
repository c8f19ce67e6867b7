/*
 * Builds the public reads on readSome, which moves the position and caps a read at the size last
 * measured. The variants differ in who owns the buffer and in whether a read error shows as -1 or
 * just as fewer bytes.
 */
#include "core/platform/TreeReader.h"

#include <algorithm>

QByteArray TreeReader::read(qint64 length)
{
    const qint64 wanted = std::min(length, m_size - m_position);
    if (m_fd < 0 || wanted <= 0)
        return {};
    QByteArray bytes(static_cast<qsizetype>(wanted), Qt::Uninitialized);
    // Cuts off the uninitialised tail when fewer bytes arrive than were asked for.
    bytes.truncate(static_cast<qsizetype>(readInto(bytes.data(), wanted)));
    return bytes;
}

qint64 TreeReader::readInto(char* data, qint64 length)
{
    bool failed = false;
    return readSome(data, length, failed);
}

qint64 TreeReader::readFully(char* data, qint64 length)
{
    bool failed = false;
    const qint64 got = readSome(data, length, failed);
    return failed ? -1 : got;
}

QByteArray TreeReader::readAll()
{
    return read(m_size - m_position);
}

std::optional<QByteArray> TreeReader::readFile(const QString& path, qint64 maxSize, Status* status)
{
    TreeReader file(path, maxSize);
    if (status)
        *status = file.status();
    if (!file.isOpen())
        return std::nullopt;
    return file.readAll();
}
