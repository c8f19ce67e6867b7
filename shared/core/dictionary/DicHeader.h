#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// The 384-byte header that starts every dictionary file; the body follows it. Text is UTF-16LE.
//
//   0   2  byte-order mark FF FE
//   2  38  magic "This is a WordData." (19 code units, no terminator)
//  48  48  title, NUL-ended; readers take at most 48 code units from here
// 112   1  encodedFlag: 1 the body is encoded, anything else plain
// 113  12  decodedSize: ASCII hexadecimal, header included; only meaningful when encoded
//
// Everything else is reserved and written as zero bytes.
struct DicHeader
{
    static constexpr qsizetype kSize = 384;
    static constexpr qsizetype kMagicOffset = 2;
    static constexpr qsizetype kMagicBytes = 38;
    static constexpr qsizetype kTitleOffset = 48;
    static constexpr qsizetype kTitleFieldBytes = 48;
    static constexpr qsizetype kTitleReadUnits = 48;
    // The field holds 24 code units; one of them is kept for the NUL.
    static constexpr qsizetype kMaxTitleUnits = kTitleFieldBytes / 2 - 1;
    static constexpr qsizetype kEncodedFlagOffset = 112;
    static constexpr qsizetype kDecodedSizeOffset = 113;
    static constexpr qsizetype kDecodedSizeDigits = 12;
    // Readers reserve decodedSize + DecodedSlack bytes for the decoded image.
    static constexpr qsizetype kDecodedSlack = 2048;
    // A dictionary file larger than this is damage, not a word collection; nothing of it is read.
    static constexpr qint64 kMaxFileSize = qint64{512} * 1024 * 1024;
    // The same bound for the decoded image, so that an encoded dictionary whose plain form would
    // be read is never refused; a larger decodedSize is damage, refused before anything is reserved.
    static constexpr std::uint64_t kMaxDecodedSize = static_cast<std::uint64_t>(kMaxFileSize);

    enum class Check {
        Ok,
        TooShort, // 384 bytes or less: no body
        NoByteOrderMark, // first two bytes are not FF FE
        WrongMagic, // the magic text differs
    };

    QString title;
    bool encoded = false;
    std::uint64_t decodedSize = 0;

    // The checks in the order the loader applies them.
    static Check check(QByteArrayView image);
    // The fields of an image that passed check().
    static DicHeader read(QByteArrayView image);
    // The 384 bytes of a header; nullopt when the title or decodedSize does not fit its field.
    static std::optional<QByteArray> make(const DicHeader& header);

    // decodedSize as written: leading hexadecimal digits of the 12 bytes, either letter case,
    // reading stops at the first other byte.
    static std::uint64_t parseDecodedSize(QByteArrayView digits);
};
