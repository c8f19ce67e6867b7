#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

// A second account for tests of what one account may do to another's files: "nobody", which
// belongs to none of our groups. Only a test running as root can become it.
struct OtherAccount
{
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // supplementary groups
    // nullopt, with why in reason, when the test cannot act as another account.
    static std::optional<OtherAccount> find(QString* reason);
};

// Runs check in a child process that has dropped to account (setgroups, setresgid, setresuid) and gives back what check
// returned (empty: all went well), or what went wrong with the child.
QString runAs(const OtherAccount& account, const std::function<QString()>& check);
