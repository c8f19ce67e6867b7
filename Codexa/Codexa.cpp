#include "Codexa.h"

#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The test fixtures build this same source with some exports left out, to stand for outside
// libraries that lack them; the real library has all of them.
#ifndef CODEXA_OMIT_DECOMPRESS
#define CODEXA_HAS_DECOMPRESS 1
#endif
#ifndef CODEXA_OMIT_BOUNDED
#define CODEXA_HAS_BOUNDED 1
#endif
#ifndef CODEXA_OMIT_EXCHANGE
#define CODEXA_HAS_EXCHANGE 1
#endif
#ifndef CODEXA_OMIT_ENCODER
#define CODEXA_HAS_ENCODER 1
#endif

namespace {

[[maybe_unused]] bool fitsSize(uint64_t value)
{
    return value <= static_cast<uint64_t>(SIZE_MAX);
}

[[maybe_unused]] void exchangeHalves(unsigned char* bytes, std::size_t len)
{
    for (std::size_t i = 0; i < len; ++i)
        bytes[i] = static_cast<unsigned char>((bytes[i] << 4) | (bytes[i] >> 4));
}

[[maybe_unused]] uint64_t decompressInto(void* out, std::size_t capacity, const void* in, std::size_t inLen)
{
    const std::size_t written = ZSTD_decompress(out, capacity, in, inLen);
    return ZSTD_isError(written) ? 0 : static_cast<uint64_t>(written);
}

} // namespace

#ifdef CODEXA_HAS_DECOMPRESS
uint64_t DoDeCompressUTF16(void* out, const void* in, uint64_t inLen)
{
    if (!out || !in || !fitsSize(inLen))
        return 0;
    // Without a capacity the frame's recorded size is all there is to go by; frames that do not
    // record it are refused rather than decoded without any limit.
    const unsigned long long size = ZSTD_getFrameContentSize(in, static_cast<std::size_t>(inLen));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || !fitsSize(size))
        return 0;
    return decompressInto(out, static_cast<std::size_t>(size), in, static_cast<std::size_t>(inLen));
}
#endif

#ifdef CODEXA_HAS_BOUNDED
uint64_t DoDeCompressUTF16Bounded(void* out, const void* in, uint64_t inLen, uint64_t outCapacity)
{
    if (!out || !in || !fitsSize(inLen))
        return 0;
    const std::size_t capacity = fitsSize(outCapacity) ? static_cast<std::size_t>(outCapacity) : SIZE_MAX;
    // zstd never writes past the capacity; a body that needs more fails as dstSize_tooSmall.
    return decompressInto(out, capacity, in, static_cast<std::size_t>(inLen));
}
#endif

#ifdef CODEXA_HAS_EXCHANGE
void Exchange4bit(void* data, uint64_t len)
{
    if (!data || !fitsSize(len))
        return;
    exchangeHalves(static_cast<unsigned char*>(data), static_cast<std::size_t>(len));
}
#endif

#ifdef CODEXA_HAS_ENCODER
uint64_t CompressUTF16Bound(uint64_t inLen)
{
    if (!fitsSize(inLen))
        return 0;
    const std::size_t bound = ZSTD_compressBound(static_cast<std::size_t>(inLen));
    return ZSTD_isError(bound) ? 0 : static_cast<uint64_t>(bound);
}

uint64_t DoCompressUTF16(void* out, uint64_t outCapacity, const void* in, uint64_t inLen)
{
    if (!out || (!in && inLen) || !fitsSize(inLen) || !fitsSize(outCapacity))
        return 0;
    const std::size_t len = static_cast<std::size_t>(inLen);
    // malloc(0) may give nullptr; one byte keeps the empty body an ordinary case.
    auto* exchanged = static_cast<unsigned char*>(std::malloc(len ? len : 1));
    if (!exchanged)
        return 0;
    if (len)
        std::memcpy(exchanged, in, len);
    exchangeHalves(exchanged, len);
    const std::size_t written = ZSTD_compress(
        out, static_cast<std::size_t>(outCapacity), exchanged, len, ZSTD_CLEVEL_DEFAULT);
    std::free(exchanged);
    return ZSTD_isError(written) ? 0 : static_cast<uint64_t>(written);
}
#endif
