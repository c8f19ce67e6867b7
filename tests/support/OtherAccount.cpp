/*
 * Runs a test's check as another account in a forked child, so the test process itself stays root.
 * The child sends the resulting text back through a pipe, and the parent collects it before
 * looking at how the child ended.
 */
#include "support/OtherAccount.h"

#include <QByteArray>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

std::optional<OtherAccount> OtherAccount::find(QString* reason)
{
    if (::geteuid() != 0) {
        *reason = u"only root can act as a second account"_s;
        return std::nullopt;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) {
        *reason = u"no account \"nobody\" to act as"_s;
        return std::nullopt;
    }
    return OtherAccount{nobody->pw_uid, nobody->pw_gid, {}};
}

QString runAs(const OtherAccount& account, const std::function<QString()>& check)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return u"no pipe"_s;
    const pid_t child = ::fork();
    if (child < 0)
        return u"no child"_s;
    if (child == 0) {
        ::close(fds[0]);
        QByteArray problem;
        // The user id goes last: once it has changed, the child may no longer change its groups or
        // group id.
        if (::setgroups(account.groups.size(), account.groups.data()) != 0
            || ::setresgid(account.gid, account.gid, account.gid) != 0
            || ::setresuid(account.uid, account.uid, account.uid) != 0)
            problem = "could not become the other account";
        else
            problem = check().toUtf8();
        (void)!::write(fds[1], problem.constData(), static_cast<size_t>(problem.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray problem;
    char buffer[512];
    // Read to the end before waitpid(): a child with more text than the pipe holds would otherwise
    // block while the parent waits.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        problem.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return u"the child died"_s;
    return QString::fromUtf8(problem);
}
