#include "core/platform/TreeFile.h"

#include "core/platform/TreeFileParts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

std::function<void(const QString&)>& beforeOpenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Bytes the test's full disk still takes; -1 without a limit.
std::atomic<qint64> freeSpaceForTesting{-1};

} // namespace

namespace treefile {

void beforeOpen(const QString& component)
{
    if (beforeOpenHook())
        beforeOpenHook()(component);
}

qsizetype takeFreeSpace(qsizetype length)
{
    qint64 left = freeSpaceForTesting.load();
    while (left >= 0) {
        const qint64 taken = std::min<qint64>(left, length);
        if (freeSpaceForTesting.compare_exchange_weak(left, left - taken))
            return static_cast<qsizetype>(taken);
    }
    return length;
}

bool splitRelative(const QString& relative, QList<QByteArray>& parts)
{
    if (relative.isEmpty() || relative.contains(QChar(0)))
        return false;
    for (const QString& part : relative.split(u'/')) {
        if (part.isEmpty() || part == u"."_s || part == u".."_s)
            return false;
        parts.append(QFile::encodeName(part));
    }
    return true;
}

// Short and of its own kind: a name near the longest a folder allows must still get a partner, and
// no listing of "*.ini" or "*.dat" may pick it up.
constexpr char kTemporaryPrefix[] = ".lexfolio-";
constexpr char kTemporarySuffix[] = ".tmp";

QByteArray temporaryName()
{
    return kTemporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + kTemporarySuffix;
}

// The prefix, 1 to 13 base-36 digits, the suffix.
bool isTemporaryName(const char* name)
{
    const QByteArrayView text(name);
    const qsizetype prefix = sizeof kTemporaryPrefix - 1;
    const qsizetype suffix = sizeof kTemporarySuffix - 1;
    if (!text.startsWith(kTemporaryPrefix) || !text.endsWith(kTemporarySuffix))
        return false;
    const QByteArrayView digits = text.sliced(prefix, std::max<qsizetype>(0, text.size() - prefix - suffix));
    if (digits.isEmpty() || digits.size() > 13)
        return false;
    return std::all_of(
        digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

} // namespace treefile

TreeFile::TreeFile(TreeFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_error(other.m_error)
    , m_inPlace(other.m_inPlace)
    , m_sharedTree(other.m_sharedTree)
{
}

TreeFile& TreeFile::operator=(TreeFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_inPlace = other.m_inPlace;
        m_sharedTree = other.m_sharedTree;
    }
    return *this;
}

TreeFile TreeFile::failed(int error)
{
    TreeFile file;
    file.m_error = error != 0 ? error : EIO;
    return file;
}

void TreeFile::setFreeSpaceForTesting(qint64 bytes)
{
    freeSpaceForTesting.store(bytes);
}

void TreeFile::setBeforeOpenHookForTesting(std::function<void(const QString& component)> hook)
{
    beforeOpenHook() = std::move(hook);
}
