/*
 * Loads the codec library for the life of one object and uses it to turn a plain body into its
 * encoded form. The constructor reads the file-wide search folder, so a change of folder affects
 * only objects made afterwards. encode makes its own object, asks the library for an output bound,
 * compresses into a buffer of that size and cuts it to the bytes written.
 */
#include "core/dictionary/CodexaLibrary.h"

#include "core/platform/ProgramLibrary.h"

#include <QCoreApplication>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString g_searchFolder;

} // namespace

// m_library is declared before m_loaded, so it is already constructed when this initializer passes
// it on.
CodexaLibrary::CodexaLibrary()
    : m_loaded(loadProgramLibrary(m_library, fileName(), g_searchFolder))
{
}

CodexaLibrary::~CodexaLibrary()
{
    if (m_loaded)
        m_library.unload();
}

QString CodexaLibrary::fileName()
{
#if defined(Q_OS_WIN)
    return u"Codexa%1.dll"_s.arg(LEXFOLIO_LIB_BITS);
#elif defined(Q_OS_MACOS)
    return u"libCodexa%1.dylib"_s.arg(LEXFOLIO_LIB_BITS);
#else
    return u"libCodexa%1.so"_s.arg(LEXFOLIO_LIB_BITS);
#endif
}

void CodexaLibrary::setSearchFolder(const QString& folder)
{
    g_searchFolder = folder;
}

QString CodexaLibrary::searchFolder()
{
    return g_searchFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_searchFolder;
}

std::optional<QByteArray> CodexaLibrary::encode(QByteArrayView plainBody, QString* error)
{
    // Takes a null error pointer too; on success *error keeps its old value.
    auto fail = [error](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    CodexaLibrary codexa;
    if (!codexa.isLoaded())
        return fail(u"cannot load %1: %2"_s.arg(fileName(), codexa.errorString()));
    const auto bound = codexa.resolve<CompressBoundFn>("CompressUTF16Bound");
    const auto compress = codexa.resolve<CompressFn>("DoCompressUTF16");
    if (!bound || !compress)
        return fail(u"%1 has no encoder"_s.arg(fileName()));
    const std::uint64_t capacity = bound(static_cast<std::uint64_t>(plainBody.size()));
    // The upper limit keeps the cast to qsizetype below from overflowing; a bound of zero counts
    // as a failure.
    if (capacity == 0 || capacity > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max() / 2))
        return fail(u"body too large to encode"_s);
    QByteArray encoded(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    const std::uint64_t written = compress(
        encoded.data(), capacity, plainBody.data(), static_cast<std::uint64_t>(plainBody.size()));
    if (written == 0 || written > capacity)
        return fail(u"encoding failed"_s);
    encoded.truncate(static_cast<qsizetype>(written));
    return encoded;
}
