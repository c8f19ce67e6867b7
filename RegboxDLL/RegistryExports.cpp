/*
 * Exports the registry calls as plain C functions over RegistryKey. Read, write and delete turn
 * the caller's pointers into QStrings, open or create the key, return its error at once if there
 * is one, and otherwise pass on the result of a single operation. The key object lives for one
 * call only.
 */
#include "Regbox.h"
#include "RegboxBuffers.h"
#include "RegistryKey.h"

using regbox::copyToCaller;
using regbox::fromCaller;
using regbox::RegistryKey;

REGBOX_API std::int32_t RegistrySReadW(
    std::int64_t root, const char16_t* keyPath, const char16_t* valueName, char16_t* out)
{
    const RegistryKey key = RegistryKey::open(root, fromCaller(keyPath));
    if (key.error() != regbox::kErrorSuccess)
        return key.error();
    QString text;
    const std::int32_t status = key.readString(fromCaller(valueName), text);
    // Whatever the query said, the caller gets the text up to its first NUL, terminated.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    // Also reached when readString fails: it clears text first, so the caller's buffer then gets
    // an empty string.
    copyToCaller(nul < 0 ? text : text.left(nul), out);
    return status;
}

REGBOX_API std::int32_t RegistrySWriteW(
    std::int64_t root, const char16_t* keyPath, const char16_t* valueName, const char16_t* text)
{
    RegistryKey key = RegistryKey::create(root, fromCaller(keyPath));
    if (key.error() != regbox::kErrorSuccess)
        return key.error();
    return key.writeString(fromCaller(valueName), fromCaller(text));
}

REGBOX_API std::int32_t RegistryDeleteW(
    std::int64_t root, std::int64_t kind, const char16_t* keyPath, const char16_t* name)
{
    RegistryKey key = RegistryKey::open(root, fromCaller(keyPath));
    if (key.error() != regbox::kErrorSuccess)
        return key.error();
    switch (kind) {
    case 1:
        return key.deleteValue(fromCaller(name));
    case 2:
        return key.deleteSubkey(fromCaller(name));
    // An unknown kind gets here only after open succeeded, so a bad root or a missing key is still
    // reported.
    default:
        return regbox::kErrorSuccess;
    }
}

REGBOX_API std::int32_t RegistryNReadW(std::int64_t, const char16_t*, const char16_t*)
{
    return -1;
}

// Both numeric names are bound to the one routine.
#if defined(_WIN32)
REGBOX_API std::int32_t RegistryNWriteW(std::int64_t root, const char16_t* keyPath, const char16_t* valueName)
{
    return RegistryNReadW(root, keyPath, valueName);
}
#else
// The alias names its target by symbol, which works because extern "C" leaves RegistryNReadW
// unmangled and it is defined above in this same unit.
REGBOX_API std::int32_t RegistryNWriteW(std::int64_t, const char16_t*, const char16_t*)
    __attribute__((alias("RegistryNReadW")));
#endif
