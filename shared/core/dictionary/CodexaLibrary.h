#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLibrary>
#include <QString>

#include <cstdint>
#include <optional>

// The dictionary decoding library, loaded by its file name for one use and unloaded when the
// object goes: libCodexa64.so / libCodexa32.so (Codexa64.dll / Codexa32.dll), by the caller's
// bitness. The program folder is tried first, then the system's library search.
class CodexaLibrary final
{
public:
    // The two fixed calls of any decoding library.
    using DecompressFn = std::uint64_t (*)(void* out, const void* in, std::uint64_t inLen);
    using ExchangeFn = void (*)(void* data, std::uint64_t len);
    // Ours only: decoding that never writes past outCapacity (0 when the body needs more).
    using BoundedDecompressFn = std::uint64_t (*)(
        void* out, const void* in, std::uint64_t inLen, std::uint64_t outCapacity);
    using CompressBoundFn = std::uint64_t (*)(std::uint64_t inLen);
    using CompressFn = std::uint64_t (*)(void* out, std::uint64_t outCapacity, const void* in, std::uint64_t inLen);

    CodexaLibrary();
    ~CodexaLibrary();
    CodexaLibrary(const CodexaLibrary&) = delete;
    CodexaLibrary& operator=(const CodexaLibrary&) = delete;

    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_library.errorString(); }

    // nullptr when the library lacks the export (or is not loaded).
    DecompressFn decompress() { return resolve<DecompressFn>("DoDeCompressUTF16"); }
    ExchangeFn exchange4bit() { return resolve<ExchangeFn>("Exchange4bit"); }
    BoundedDecompressFn boundedDecompress() { return resolve<BoundedDecompressFn>("DoDeCompressUTF16Bounded"); }

    // The library's file name for this build.
    static QString fileName();
    // Where the library is looked for: one folder only when one was set, otherwise the program
    // folder and then the system search. Tests point it at folders with or without the library.
    static void setSearchFolder(const QString& folder);
    static QString searchFolder();

    // A plain body in encoded form, through the library's encoder; nullopt when the library or
    // its encoder is missing or fails, with the reason in *error.
    static std::optional<QByteArray> encode(QByteArrayView plainBody, QString* error = nullptr);

private:
    template <typename Fn> Fn resolve(const char* name)
    {
        return m_loaded ? reinterpret_cast<Fn>(m_library.resolve(name)) : nullptr;
    }

    QLibrary m_library;
    bool m_loaded = false;
};
