/*
 * Waits for a process through a pidfd where the system offers one, and otherwise asks every 20 ms
 * whether the pid still exists. A pidfd becomes readable when its process ends, so poll() can
 * sleep until then.
 */
#include "core/platform/ProcessWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool processExists(pid_t pid)
{
    // Signal 0 only checks; EPERM means the process exists but may not be signalled.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

ProcessWaitResult pollUntilGone(pid_t pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (processExists(pid)) {
        if (timer.elapsed() >= timeoutMs)
            return ProcessWaitResult::TimedOut;
        QThread::msleep(20);
    }
    return ProcessWaitResult::Ended;
}

} // namespace

ProcessWaitResult waitForProcessEnd(std::int64_t pid, int timeoutMs)
{
    // For kill(), zero and negative numbers would mean process groups.
    if (pid <= 0 || pid > 0x7FFFFFFF)
        return ProcessWaitResult::NotRunning;
    const auto p = static_cast<pid_t>(pid);
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, p, 0);
    if (fd >= 0) {
        pollfd pfd{static_cast<int>(fd), POLLIN, 0};
        QElapsedTimer timer;
        timer.start();
        int r;
        do {
            // After a signal only the rest is waited: of 500 ms with 200 gone, 300 remain.
            const int left = timeoutMs - static_cast<int>(timer.elapsed());
            r = ::poll(&pfd, 1, left > 0 ? left : 0);
        } while (r < 0 && errno == EINTR);
        ::close(static_cast<int>(fd));
        return r > 0 ? ProcessWaitResult::Ended : ProcessWaitResult::TimedOut;
    }
    // Any other error, such as ENOSYS on an older kernel, falls through to the polling below.
    if (errno == ESRCH)
        return ProcessWaitResult::NotRunning;
#endif
    if (!processExists(p))
        return ProcessWaitResult::NotRunning;
    return pollUntilGone(p, timeoutMs);
}
