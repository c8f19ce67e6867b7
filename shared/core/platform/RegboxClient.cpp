/*
 * Calls the Regbox library's exports for registry strings and access rights, loading the library
 * anew for each call. The RegboxClient methods wrap their arguments in a lambda for callExport(),
 * which reports a missing library or export as a status and otherwise passes on the function's own
 * result. The grant functions build on addAccessRights() and turn that status into a result with
 * messages, or without them when quiet is set.
 */
#include "core/platform/RegboxClient.h"

#include "core/platform/ProgramLibrary.h"
#include "core/platform/SystemMessages.h"

#include <QFileInfo>
#include <QLibrary>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// While empty, the usual search applies; once set, it is the only folder tried. LoadedLibrary
// reads it on construction, so a change holds from the next call on.
QString g_testingFolder;

constexpr std::uint32_t kUsersAceFlags = 2; // CONTAINER_INHERIT_ACE
constexpr std::uint32_t kUsersAccessMask = 0xE0000000; // GENERIC_READ | WRITE | EXECUTE
constexpr std::uint32_t kUsersReadMask = 0x80000000; // GENERIC_READ
// Counted in UTF-16 units, the last of which is kept for the terminator: at most 255 units of text
// come back.
constexpr int kBufferUnits = 256;

using SReadFn = std::int32_t (*)(std::int64_t, const char16_t*, const char16_t*, char16_t*);
using SWriteFn = std::int32_t (*)(std::int64_t, const char16_t*, const char16_t*, const char16_t*);
using DeleteFn = std::int32_t (*)(std::int64_t, std::int64_t, const char16_t*, const char16_t*);
using AccessFn = std::int32_t (*)(const char16_t*, const char16_t*, std::uint32_t, std::uint32_t);

// The pointer leads into text's own storage, so it holds only while text lives unchanged.
const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// The library for the length of one call.
class LoadedLibrary
{
public:
    LoadedLibrary() { loadProgramLibrary(m_library, RegboxClient::libraryFileName(), g_testingFolder); }
    // Function pointers from resolve() must not be used after this point.
    ~LoadedLibrary()
    {
        if (m_library.isLoaded())
            m_library.unload();
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool isLoaded() const { return m_library.isLoaded(); }
    // The cast checks nothing: Fn has to match the export's real signature. A name that isn't
    // found gives null.
    template <typename Fn> Fn resolve(const char* exportName)
    {
        return reinterpret_cast<Fn>(m_library.resolve(exportName));
    }

private:
    QLibrary m_library;
};

// Loads, looks up exportName, calls call(function) for its result and unloads.
template <typename Fn, typename Call> RegboxClient::CallResult callExport(const char* exportName, Call&& call)
{
    LoadedLibrary library;
    if (!library.isLoaded())
        return {RegboxClient::Status::LibraryMissing, 0};
    const Fn function = library.resolve<Fn>(exportName);
    if (!function)
        return {RegboxClient::Status::ExportMissing, 0};
    // The call runs while library is still alive; its destructor unloads only once the result has
    // been taken.
    return {RegboxClient::Status::Ok, call(function)};
}

// Declared here with its defaults so that the functions below can call it; the body stands in the
// second unnamed namespace, which is the same one.
Status grantUsersAccessAt(const QString& path, bool quiet = false, std::uint32_t accessMask = kUsersAccessMask);

} // namespace

QString RegboxClient::libraryFileName()
{
#if defined(Q_OS_WIN)
    return u"Regbox%1.dll"_s.arg(LEXFOLIO_LIB_BITS);
#else
    return u"libRegbox%1.so"_s.arg(LEXFOLIO_LIB_BITS);
#endif
}

RegboxClient::StringResult RegboxClient::readString(std::int64_t root, const QString& keyPath, const QString& valueName)
{
    std::array<char16_t, kBufferUnits> buffer{};
    const CallResult call = callExport<SReadFn>(
        "RegistrySReadW", [&](SReadFn read) { return read(root, utf16(keyPath), utf16(valueName), buffer.data()); });
    // The library terminates what it writes; the last unit stays NUL whatever it did.
    buffer.back() = u'\0';
    // When the function was never called, the buffer is still all NUL and the text is empty;
    // call.status tells this from an empty value.
    return {call.status, call.result, QString::fromUtf16(buffer.data())};
}

RegboxClient::CallResult RegboxClient::writeString(
    std::int64_t root, const QString& keyPath, const QString& valueName, const QString& text)
{
    return callExport<SWriteFn>(
        "RegistrySWriteW", [&](SWriteFn write) { return write(root, utf16(keyPath), utf16(valueName), utf16(text)); });
}

RegboxClient::CallResult RegboxClient::deleteEntry(
    std::int64_t root, std::int64_t kind, const QString& keyPath, const QString& name)
{
    return callExport<DeleteFn>(
        "RegistryDeleteW", [&](DeleteFn remove) { return remove(root, kind, utf16(keyPath), utf16(name)); });
}

RegboxClient::CallResult RegboxClient::addAccessRights(
    const QString& path, const QString& account, std::uint32_t aceFlags, std::uint32_t accessMask)
{
    return callExport<AccessFn>(
        "AddAccessRightsW", [&](AccessFn grant) { return grant(utf16(path), utf16(account), aceFlags, accessMask); });
}

void RegboxClient::setSearchFolderForTesting(const QString& folder)
{
    g_testingFolder = folder;
}

Status grantUsersAccess(const QString& path)
{
    return grantUsersAccessAt(path);
}

Status grantUsersAccessOnDescriptor(int fd, bool quiet)
{
    // This entry leads to the file open as fd, whatever now stands at its former name.
    const QString entry = u"/proc/self/fd/%1"_s.arg(fd);
    // Never fall back to the path: that is exactly what a planted link would redirect.
    if (fd < 0 || !QFileInfo::exists(entry))
        return 0;
    return grantUsersAccessAt(entry, quiet);
}

Status grantUsersReadAccessOnDescriptor(int fd, bool quiet)
{
    const QString entry = u"/proc/self/fd/%1"_s.arg(fd);
    // A negative or closed descriptor gives 0 and no message, even when quiet is false.
    if (fd < 0 || !QFileInfo::exists(entry))
        return 0;
    // The same route as the full grant, with the mask narrowed to reading.
    return grantUsersAccessAt(entry, quiet, kUsersReadMask);
}

namespace {

Status grantUsersAccessAt(const QString& path, bool quiet, std::uint32_t accessMask)
{
    const auto call = RegboxClient::addAccessRights(path, u"Users"_s, kUsersAceFlags, accessMask);
    // Quiet drops the messages but not a result the library gave; a missing library or export
    // becomes a plain 0.
    if (quiet)
        return call.status == RegboxClient::Status::Ok ? call.result : 0;
    // The two missing cases differ only in their message, so a caller who looks at the number
    // alone sees 0 for both.
    switch (call.status) {
    case RegboxClient::Status::Ok:
        return call.result;
    case RegboxClient::Status::LibraryMissing:
        return {0, {systemMessages::libraryMissing()}};
    case RegboxClient::Status::ExportMissing:
        return {0, {systemMessages::exportMissing()}};
    }
    return 0;
}

} // namespace
