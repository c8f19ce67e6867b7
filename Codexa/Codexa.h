#pragma once

// C ABI of the dictionary decoding library, loaded at run time by file name.
//
// Encoded form of a dictionary body: the plain UTF-16 body with the two 4-bit halves of every byte
// exchanged, then compressed as one zstd frame that records its content size. The header's
// decodedSize is 384 + the plain body's size.

#include <stdint.h>

#if defined(_WIN32)
#define CODEXA_EXPORT __declspec(dllexport)
#else
#define CODEXA_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The two fixed calls every decoding library offers.
// Decompresses inLen bytes at in to out and returns the bytes written, 0 on failure. The call gives
// no capacity: out must hold the frame's recorded content size.
CODEXA_EXPORT uint64_t DoDeCompressUTF16(void* out, const void* in, uint64_t inLen);
// Exchanges the two 4-bit halves of each of len bytes in place; it is its own inverse.
CODEXA_EXPORT void Exchange4bit(void* data, uint64_t len);

// As DoDeCompressUTF16, but never writes more than outCapacity bytes: a body that would decode to
// more is refused with 0. Readers prefer this call when the library has it.
CODEXA_EXPORT uint64_t DoDeCompressUTF16Bounded(void* out, const void* in, uint64_t inLen, uint64_t outCapacity);

// The encoder: the largest encoded size of inLen plain bytes, and the encoding itself, which
// returns the bytes written to out (at most outCapacity), 0 on failure.
CODEXA_EXPORT uint64_t CompressUTF16Bound(uint64_t inLen);
CODEXA_EXPORT uint64_t DoCompressUTF16(void* out, uint64_t outCapacity, const void* in, uint64_t inLen);

#ifdef __cplusplus
}
#endif
