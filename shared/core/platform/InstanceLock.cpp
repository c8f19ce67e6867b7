#include "core/platform/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::lockFilePath(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + u".lock"_s);
}

#ifdef Q_OS_WIN

bool InstanceLock::tryAcquire(const QString& name)
{
    release();
    HANDLE h = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(name.utf16()));
    if (!h)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return false;
    }
    m_handle = h;
    return true;
}

void InstanceLock::release()
{
    if (m_handle) {
        ReleaseMutex(m_handle);
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

bool InstanceLock::isHeld() const
{
    return m_handle != nullptr;
}

#else

bool InstanceLock::tryAcquire(const QString& name)
{
    release();
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool InstanceLock::isHeld() const
{
    return m_fd >= 0;
}

#endif
