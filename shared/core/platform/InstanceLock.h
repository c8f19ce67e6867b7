#pragma once

#include <QString>

// A lock that marks a running copy of a program on this desktop. It lives as long as the
// object (or the process: the kernel drops it when the process dies, even when killed).
class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock of that name.
    bool tryAcquire(const QString& name);
    void release();
    bool isHeld() const;

    // The lock file of a name: in the user's runtime folder, so one lock per desktop session.
    static QString lockFilePath(const QString& name);

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
