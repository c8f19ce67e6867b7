/*
 * Checks, reads and writes the fixed-size header in front of a dictionary body, with all text in
 * little-endian code units whatever the host's byte order. check must accept an image before read
 * is given it, since read looks at neither the mark nor the magic. make refuses values that do not
 * fit, so that what it writes can be read back unchanged.
 */
#include "core/dictionary/DicHeader.h"

#include "core/text/HexField.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kMagic[] = u"This is a WordData.";
// The array is 40 bytes with its terminator, which is not stored in the file, leaving 38.
static_assert(sizeof(kMagic) - sizeof(char16_t) == DicHeader::kMagicBytes);

char16_t unitAt(QByteArrayView image, qsizetype offset)
{
    return qFromLittleEndian<char16_t>(image.data() + offset);
}

} // namespace

DicHeader::Check DicHeader::check(QByteArrayView image)
{
    if (image.size() <= kSize)
        return Check::TooShort;
    if (static_cast<unsigned char>(image[0]) != 0xFF || static_cast<unsigned char>(image[1]) != 0xFE)
        return Check::NoByteOrderMark;
    for (qsizetype i = 0; i < kMagicBytes / 2; ++i) {
        if (unitAt(image, kMagicOffset + 2 * i) != kMagic[i])
            return Check::WrongMagic;
    }
    return Check::Ok;
}

DicHeader DicHeader::read(QByteArrayView image)
{
    Q_ASSERT(image.size() >= kSize);
    DicHeader header;
    // A title that fills its field runs on into the reserved zero bytes after it.
    qsizetype units = 0;
    // At most 48 units from byte 48 end at byte 144, well inside the 384 that the assertion asks
    // for.
    while (units < kTitleReadUnits && unitAt(image, kTitleOffset + 2 * units) != 0)
        ++units;
    header.title.resize(units);
    for (qsizetype i = 0; i < units; ++i)
        header.title[i] = QChar(unitAt(image, kTitleOffset + 2 * i));
    header.encoded = image[kEncodedFlagOffset] == 1;
    header.decodedSize = parseDecodedSize(image.sliced(kDecodedSizeOffset, kDecodedSizeDigits));
    return header;
}

std::optional<QByteArray> DicHeader::make(const DicHeader& header)
{
    // Twelve hexadecimal digits hold 48 bits, so any bit left after the shift means the size is
    // too large.
    if (header.title.size() > kMaxTitleUnits || header.decodedSize >> (4 * kDecodedSizeDigits) != 0)
        return std::nullopt;
    QByteArray bytes(kSize, '\0');
    char* data = bytes.data();
    data[0] = static_cast<char>(0xFF);
    data[1] = static_cast<char>(0xFE);
    for (qsizetype i = 0; i < kMagicBytes / 2; ++i)
        qToLittleEndian<char16_t>(kMagic[i], data + kMagicOffset + 2 * i);
    for (qsizetype i = 0; i < header.title.size(); ++i)
        qToLittleEndian<char16_t>(header.title[i].unicode(), data + kTitleOffset + 2 * i);
    data[kEncodedFlagOffset] = header.encoded ? 1 : 0;
    // Zeros pad on the left because parsing starts at the first byte: 0x1A2B becomes 000000001A2B.
    // The check above keeps the text at exactly twelve digits, which the copy relies on.
    const QByteArray digits = QByteArray::number(static_cast<qulonglong>(header.decodedSize), 16)
                                  .toUpper()
                                  .rightJustified(kDecodedSizeDigits, '0');
    std::memcpy(data + kDecodedSizeOffset, digits.constData(), kDecodedSizeDigits);
    return bytes;
}

std::uint64_t DicHeader::parseDecodedSize(QByteArrayView digits)
{
    return leadingHexValue(digits.first(std::min(digits.size(), kDecodedSizeDigits)));
}
