#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: one application object (the decoding library is found beside the
// program through it) and a way to report a broken property as a crash the fuzzer keeps.

inline void fuzzStartApplication(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
}

// The readers load and unload a library on every call; an instrumented library unmapped under the
// fuzzer leaves its coverage counters dangling. Marked never to be unloaded, it stays mapped.
inline void fuzzKeepLibraryLoaded(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationDirPath() + u'/' + fileName);
    if (!dlopen(path.constData(), RTLD_NOW | RTLD_NODELETE))
        std::fprintf(stderr, "cannot keep %s loaded: %s\n", path.constData(), dlerror());
}

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

#define FUZZ_REQUIRE(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
