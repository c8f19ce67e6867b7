/*
 * Opens the process with the SYNCHRONIZE right alone, which is what waiting on its handle needs,
 * and closes the handle after the wait.
 */
#include "core/platform/ProcessWait.h"

#include <windows.h>

ProcessWaitResult waitForProcessEnd(std::int64_t pid, int timeoutMs)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return ProcessWaitResult::NotRunning;
    const DWORD r = WaitForSingleObject(h, static_cast<DWORD>(timeoutMs));
    CloseHandle(h);
    return r == WAIT_TIMEOUT ? ProcessWaitResult::TimedOut : ProcessWaitResult::Ended;
}
