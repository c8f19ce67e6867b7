/*
 * Marks the running copy with a named mutex, whose handle stays in m_handle while held.
 */
#include "core/platform/InstanceLock.h"

#include <windows.h>

bool InstanceLock::tryAcquire(const QString& name)
{
    release();
    HANDLE h = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(name.utf16()));
    if (!h)
        return false;
    // An existing mutex also yields a valid handle, so only the last error tells the cases apart.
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
