#include "core/dictionary/DicHeader.h"

#include "core/text/HexField.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t Magic[] = u"This is a WordData.";
static_assert(sizeof(Magic) - sizeof(char16_t) == DicHeader::MagicBytes);

char16_t unitAt(QByteArrayView image, qsizetype offset)
{
    return qFromLittleEndian<char16_t>(image.data() + offset);
}

} // namespace

DicHeader::Check DicHeader::check(QByteArrayView image)
{
    if (image.size() <= Size)
        return Check::TooShort;
    if (static_cast<unsigned char>(image[0]) != 0xFF || static_cast<unsigned char>(image[1]) != 0xFE)
        return Check::NoByteOrderMark;
    for (qsizetype i = 0; i < MagicBytes / 2; ++i) {
        if (unitAt(image, MagicOffset + 2 * i) != Magic[i])
            return Check::WrongMagic;
    }
    return Check::Ok;
}

DicHeader DicHeader::read(QByteArrayView image)
{
    Q_ASSERT(image.size() >= Size);
    DicHeader header;
    // A title that fills its field runs on into the reserved zero bytes after it.
    qsizetype units = 0;
    while (units < TitleReadUnits && unitAt(image, TitleOffset + 2 * units) != 0)
        ++units;
    header.title.resize(units);
    for (qsizetype i = 0; i < units; ++i)
        header.title[i] = QChar(unitAt(image, TitleOffset + 2 * i));
    header.encoded = image[EncodedFlagOffset] == 1;
    header.decodedSize = parseDecodedSize(image.sliced(DecodedSizeOffset, DecodedSizeDigits));
    return header;
}

std::optional<QByteArray> DicHeader::make(const DicHeader& header)
{
    if (header.title.size() > MaxTitleUnits || header.decodedSize >> (4 * DecodedSizeDigits) != 0)
        return std::nullopt;
    QByteArray bytes(Size, '\0');
    char* data = bytes.data();
    data[0] = static_cast<char>(0xFF);
    data[1] = static_cast<char>(0xFE);
    for (qsizetype i = 0; i < MagicBytes / 2; ++i)
        qToLittleEndian<char16_t>(Magic[i], data + MagicOffset + 2 * i);
    for (qsizetype i = 0; i < header.title.size(); ++i)
        qToLittleEndian<char16_t>(header.title[i].unicode(), data + TitleOffset + 2 * i);
    data[EncodedFlagOffset] = header.encoded ? 1 : 0;
    const QByteArray digits = QByteArray::number(static_cast<qulonglong>(header.decodedSize), 16)
                                  .toUpper()
                                  .rightJustified(DecodedSizeDigits, '0');
    std::memcpy(data + DecodedSizeOffset, digits.constData(), DecodedSizeDigits);
    return bytes;
}

std::uint64_t DicHeader::parseDecodedSize(QByteArrayView digits)
{
    return leadingHexValue(digits.first(std::min(digits.size(), DecodedSizeDigits)));
}
