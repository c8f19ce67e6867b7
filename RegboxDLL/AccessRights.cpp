#include "Regbox.h"
#include "RegboxBuffers.h"

#include <QFile>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Result codes of AddAccessRightsW, named after the step that failed.
constexpr std::int32_t kGranted = 0;
constexpr std::int32_t kAccountUnknown = 15;
constexpr std::int32_t kSecurityUnreadable = 22;
constexpr std::int32_t kNoMemoryForAcl = 71;
constexpr std::int32_t kEntryUnreadable = 101;
constexpr std::int32_t kEntryNotCopied = 131;
constexpr std::int32_t kEntryNotAdded = 141;
constexpr std::int32_t kAclNotUsable = 181;
constexpr std::int32_t kSecurityNotWritten = 201;

constexpr std::uint32_t kObjectInheritAce = 0x1;
constexpr std::uint32_t kContainerInheritAce = 0x2;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericExecute = 0x20000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kGenericRead = 0x80000000;

// Owns one libacl list; libacl may move the list while entries are added, hence address().
class Acl
{
public:
    explicit Acl(acl_t acl = nullptr)
        : m_acl(acl)
    {
    }
    ~Acl()
    {
        if (m_acl)
            acl_free(m_acl);
    }
    Acl(const Acl&) = delete;
    Acl& operator=(const Acl&) = delete;

    acl_t get() const { return m_acl; }
    acl_t* address() { return &m_acl; }
    explicit operator bool() const { return m_acl != nullptr; }

private:
    acl_t m_acl;
};

std::optional<gid_t> groupByExactName(const QByteArray& name)
{
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    int rc = 0;
    while ((rc = getgrnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found)
        return std::nullopt;
    return found->gr_gid;
}

// Windows compares account names without regard to case, so "Users" finds the group users.
std::optional<gid_t> groupByNameIgnoringCase(const QString& name)
{
    // The group database cursor is one per process.
    static std::mutex cursorMutex;
    const std::lock_guard lock(cursorMutex);
    std::optional<gid_t> result;
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    setgrent();
    for (;;) {
        const int rc = getgrent_r(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found)
            break;
        if (QString::fromLocal8Bit(found->gr_name).compare(name, Qt::CaseInsensitive) == 0) {
            result = found->gr_gid;
            break;
        }
    }
    endgrent();
    return result;
}

std::optional<gid_t> localGroup(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (const auto gid = groupByExactName(name.toLocal8Bit()))
        return gid;
    return groupByNameIgnoringCase(name);
}

acl_perm_t permissionsOf(std::uint32_t accessMask)
{
    unsigned perms = 0;
    if (accessMask & (kGenericRead | kGenericAll))
        perms |= ACL_READ;
    if (accessMask & (kGenericWrite | kGenericAll))
        perms |= ACL_WRITE;
    if (accessMask & (kGenericExecute | kGenericAll))
        perms |= ACL_EXECUTE;
    return static_cast<acl_perm_t>(perms);
}

// A path on a file system without ACLs reads as the ACL of its mode bits; the write then fails.
// With fd, the access ACL is read from the open file itself.
acl_t readAcl(const QByteArray& path, acl_type_t type, mode_t mode, int fd = -1)
{
    acl_t acl = fd >= 0 && type == ACL_TYPE_ACCESS ? acl_get_fd(fd) : acl_get_file(path.constData(), type);
    if (!acl && (errno == ENOTSUP || errno == EOPNOTSUPP))
        acl = type == ACL_TYPE_ACCESS ? acl_from_mode(mode) : acl_init(0);
    return acl;
}

bool isGroupEntryFor(acl_entry_t entry, acl_tag_t tag, gid_t gid)
{
    if (tag != ACL_GROUP)
        return false;
    auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
    const bool same = qualifier && *qualifier == gid;
    if (qualifier)
        acl_free(qualifier);
    return same;
}

// Copies source without the group's entry and without the mask (which is recomputed), keeping
// only the owner, owning group and other entries when baseOnly.
std::int32_t copyEntries(acl_t source, gid_t gid, bool baseOnly, Acl& target)
{
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY;; which = ACL_NEXT_ENTRY) {
        const int got = acl_get_entry(source, which, &entry);
        if (got == 0)
            return kGranted;
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (got < 0 || acl_get_tag_type(entry, &tag) != 0)
            return kEntryUnreadable;
        if (tag == ACL_MASK || isGroupEntryFor(entry, tag, gid))
            continue;
        if (baseOnly && tag != ACL_USER_OBJ && tag != ACL_GROUP_OBJ && tag != ACL_OTHER)
            continue;
        acl_entry_t copy = nullptr;
        if (acl_create_entry(target.address(), &copy) != 0 || acl_copy_entry(copy, entry) != 0)
            return kEntryNotCopied;
    }
}

std::int32_t addGroupEntry(gid_t gid, acl_perm_t perms, Acl& target)
{
    acl_entry_t entry = nullptr;
    acl_permset_t permset = nullptr;
    if (acl_create_entry(target.address(), &entry) != 0 || acl_set_tag_type(entry, ACL_GROUP) != 0
        || acl_set_qualifier(entry, &gid) != 0 || acl_get_permset(entry, &permset) != 0
        || acl_clear_perms(permset) != 0)
        return kEntryNotAdded;
    for (const acl_perm_t perm : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if ((perms & perm) && acl_add_perm(permset, perm) != 0)
            return kEntryNotAdded;
    }
    return acl_set_permset(entry, permset) == 0 ? kGranted : kEntryNotAdded;
}

// The group's earlier entry is replaced by the new one and the mask recomputed, as setfacl -m does.
// An empty default ACL starts from the base entries of the access ACL, as setfacl -d -m does.
std::int32_t withGroupEntry(acl_t source, acl_t baseSource, gid_t gid, acl_perm_t perms, Acl& result)
{
    Acl built(acl_init(acl_entries(source) + 4));
    if (!built)
        return kNoMemoryForAcl;
    const bool startFromBase = acl_entries(source) == 0;
    if (const auto rc = copyEntries(startFromBase ? baseSource : source, gid, startFromBase, built))
        return rc;
    if (const auto rc = addGroupEntry(gid, perms, built))
        return rc;
    if (acl_calc_mask(built.address()) != 0 || acl_valid(built.get()) != 0)
        return kAclNotUsable;
    std::swap(*result.address(), *built.address());
    return kGranted;
}

void restoreDefaultAcl(const QByteArray& path, acl_t old)
{
    if (acl_entries(old) == 0)
        acl_delete_def_file(path.constData());
    else
        acl_set_file(path.constData(), ACL_TYPE_DEFAULT, old);
}

// A descriptor for the length of one call.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

REGBOX_API std::int32_t AddAccessRightsW(
    const char16_t* path, const char16_t* account, std::uint32_t aceFlags, std::uint32_t accessMask)
{
    const auto gid = localGroup(regbox::fromCaller(account));
    if (!gid)
        return kAccountUnknown;
    const acl_perm_t perms = permissionsOf(accessMask);

    const QByteArray named = QFile::encodeName(regbox::fromCaller(path));
    if (named.isEmpty())
        return kSecurityUnreadable;
    // The path is resolved once: the reading, the building and the writing all concern the file
    // opened here, whatever is renamed or linked at the path meanwhile. A file this caller may not
    // read is handled by path, as before.
    const Descriptor opened(::open(named.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const QByteArray file = opened.get() >= 0 ? "/proc/self/fd/" + QByteArray::number(opened.get()) : named;
    const int fd = opened.get() >= 0 && ::access(file.constData(), F_OK) == 0 ? opened.get() : -1;
    struct stat info
    {};
    if (fd >= 0 ? fstat(fd, &info) != 0 : stat(named.constData(), &info) != 0)
        return kSecurityUnreadable;
    const QByteArray& target = fd >= 0 ? file : named;
    // POSIX has one default ACL for files and folders created inside alike.
    const bool inheritable = S_ISDIR(info.st_mode) && (aceFlags & (kObjectInheritAce | kContainerInheritAce));

    const Acl oldAccess(readAcl(target, ACL_TYPE_ACCESS, info.st_mode, fd));
    if (!oldAccess)
        return kSecurityUnreadable;
    const Acl oldDefault(inheritable ? readAcl(target, ACL_TYPE_DEFAULT, info.st_mode) : nullptr);
    if (inheritable && !oldDefault)
        return kSecurityUnreadable;

    Acl newAccess;
    if (const auto rc = withGroupEntry(oldAccess.get(), oldAccess.get(), *gid, perms, newAccess))
        return rc;
    Acl newDefault;
    if (inheritable) {
        if (const auto rc = withGroupEntry(oldDefault.get(), oldAccess.get(), *gid, perms, newDefault))
            return rc;
    }

    // The path changes here only, and on a failed second write the first is undone.
    if (inheritable && acl_set_file(target.constData(), ACL_TYPE_DEFAULT, newDefault.get()) != 0)
        return kSecurityNotWritten;
    const int written = fd >= 0 ? acl_set_fd(fd, newAccess.get())
                                : acl_set_file(target.constData(), ACL_TYPE_ACCESS, newAccess.get());
    if (written != 0) {
        if (inheritable)
            restoreDefaultAcl(target, oldDefault.get());
        return kSecurityNotWritten;
    }
    return kGranted;
}
