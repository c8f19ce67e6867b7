#include "core/viewer/ViewerDictionary.h"

#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryFileName.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/DictionaryRecords.h"
#include "core/dictionary/WordList.h"
#include "core/platform/SystemMessages.h"
#include "core/platform/TreeReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

// The viewer reads only two columns of a dictionary's records. Loading whole WordEntry records
// (loadDictionary) would make a dozen texts per word only to drop them, which costs more than all
// the rest of a large load; so the body is walked here with the loader's own record grammar and
// only number and word are taken. The header checks, messages and decoding are the loader's.
ViewerDictionary::ViewerDictionary(const WordList& words)
{
    m_words.reserve(words.count());
    for (int position = 1; position <= words.count(); ++position) {
        const WordEntry& entry = words.at(position);
        add(entry.number, entry.word);
    }
}

namespace {

QString fileOf(const QString& dictionaryFolder, const QString& name)
{
    QString folder = dictionaryFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // The listed name's file, also when its extension is not in lower case ("B.DIC").
    return dictionaryFilePath(folder, name);
}

} // namespace

Result<ViewerDictionary> ViewerDictionary::load(const QString& dictionaryFolder, const QString& name)
{
    QByteArray buffer;
    Result<QByteArrayView> body = loadBody(dictionaryFolder, name, buffer);
    return {fromBody(body.value), std::move(body.messages)};
}

namespace {

// Makes buffer hold at least size bytes, keeping what it holds; it never shrinks, so that the
// next file of the same size or smaller allocates nothing.
char* atLeast(QByteArray& buffer, qsizetype size)
{
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer.data();
}

} // namespace

Result<QByteArrayView> ViewerDictionary::loadBody(
    const QString& dictionaryFolder, const QString& name, QByteArray& buffer)
{
    TreeReader file(fileOf(dictionaryFolder, name), DicHeader::kMaxFileSize);
    if (file.status() == TreeReader::Status::TooLarge) {
        return {QByteArrayView(), {systemMessages::damaged()}};
    }
    if (!file.isOpen())
        return QByteArrayView();
    // The header first: it tells what the buffer must hold, the image and (when encoded) after it
    // the decoded image, so that each is read or decoded straight into its place.
    char head[DicHeader::kSize + 2];
    const qsizetype headLength = static_cast<qsizetype>(file.readInto(head, sizeof head));
    const QByteArrayView headView(head, headLength);
    if (DicHeader::check(headView) != DicHeader::Check::Ok) {
        Result<QByteArray> body = plainBody(headView.toByteArray() + file.readAll());
        std::memcpy(atLeast(buffer, body.value.size()), body.value.constData(), static_cast<std::size_t>(body.value.size()));
        return {QByteArrayView(buffer.constData(), body.value.size()), std::move(body.messages)};
    }
    const DicHeader header = DicHeader::read(headView); // the title is not used
    if (header.encoded && header.decodedSize > DicHeader::kMaxDecodedSize)
        return {QByteArrayView(), {systemMessages::damaged()}};
    const qsizetype imageSize = static_cast<qsizetype>(std::max<qint64>(file.size(), headLength));
    // The decoded image starts aligned, so that its UTF-16 body is walked in place.
    const qsizetype decodedFrom = (imageSize + 15) / 16 * 16;
    const qsizetype capacity
        = header.encoded ? static_cast<qsizetype>(header.decodedSize) + DicHeader::kDecodedSlack : 0;
    char* const image = atLeast(buffer, header.encoded ? decodedFrom + capacity : imageSize);
    std::memcpy(image, head, static_cast<std::size_t>(headLength));
    const qsizetype length = headLength + static_cast<qsizetype>(file.readInto(image + headLength, imageSize - headLength));
    if (!header.encoded)
        return QByteArrayView(image + DicHeader::kSize, length - DicHeader::kSize);
    Result<qsizetype> decoded = decodeBody(image, length, image + decodedFrom, capacity);
    if (decoded.value <= DicHeader::kSize)
        return {QByteArrayView(), std::move(decoded.messages)};
    return {QByteArrayView(image + decodedFrom + DicHeader::kSize, decoded.value - DicHeader::kSize),
        std::move(decoded.messages)};
}

Result<ViewerDictionary> ViewerDictionary::fromImage(QByteArrayView image)
{
    Result<QByteArray> body = plainBody(image);
    return {fromBody(body.value), std::move(body.messages)};
}

Result<QByteArray> ViewerDictionary::plainBody(QByteArrayView image)
{
    Messages messages;
    switch (DicHeader::check(image)) {
    case DicHeader::Check::TooShort:
        messages.append(systemMessages::damaged());
        return {QByteArray(), std::move(messages)};
    case DicHeader::Check::NoByteOrderMark:
    case DicHeader::Check::WrongMagic:
        return {};
    case DicHeader::Check::Ok:
        break;
    }
    const DicHeader header = DicHeader::read(image); // the title is not used
    if (!header.encoded)
        return image.sliced(DicHeader::kSize).toByteArray();
    if (header.decodedSize > DicHeader::kMaxDecodedSize) {
        messages.append(systemMessages::damaged());
        return {QByteArray(), std::move(messages)};
    }
    const qsizetype capacity = static_cast<qsizetype>(header.decodedSize) + DicHeader::kDecodedSlack;
    const auto decoded = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
    Result<qsizetype> length = decodeBody(image.data(), image.size(), decoded.get(), capacity);
    if (length.value <= DicHeader::kSize)
        return {QByteArray(), std::move(length.messages)};
    return {QByteArray(decoded.get() + DicHeader::kSize, length.value - DicHeader::kSize), std::move(length.messages)};
}

ViewerDictionary ViewerDictionary::fromBody(QByteArrayView body)
{
    ViewerDictionary dictionary;
    dictionary.addBody(body.data(), body.size());
    return dictionary;
}

void ViewerDictionary::addBody(const char* bytes, qsizetype length)
{
    const qsizetype units = length / 2; // a stray last byte is no code unit
    if (units <= 0)
        return;
    std::vector<char16_t> copy;
    const char16_t* body = nullptr;
    if (std::endian::native == std::endian::little
        && reinterpret_cast<std::uintptr_t>(bytes) % alignof(char16_t) == 0) {
        body = reinterpret_cast<const char16_t*>(bytes);
    } else {
        copy.resize(static_cast<std::size_t>(units));
        for (qsizetype i = 0; i < units; ++i)
            copy[static_cast<std::size_t>(i)] = static_cast<char16_t>(
                static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        body = copy.data();
    }
    const char16_t* p = body;
    const char16_t* const end = body + units;
    // Dictionaries are mostly one record per line of about a hundred units, words of a dozen.
    m_words.reserve(m_words.size() + units / 64 + 1);
    m_text.reserve(m_text.size() + units / 8 + 1);
    using namespace dictionaryRecords;
    while (p < end) {
        const std::int32_t number = toInt(takeColumn(p, end));
        const std::u16string_view word = takeColumn(p, end);
        for (int column = 3; column < kColumns; ++column)
            takeColumn(p, end);
        takeLastColumn(p, end);
        // The units as stored, as the study loader keeps them: a decoding conversion would
        // drop a leading U+FEFF and byte-swap a word that begins with U+FFFE.
        addWord(number, reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size()));
    }
    m_text.squeeze();
}

void ViewerDictionary::addWord(std::int32_t number, const QChar* units, qsizetype length)
{
    if (m_words.contains(number))
        return;
    m_words.insert(number, Span{m_text.size(), length});
    m_text.append(units, length);
}

void ViewerDictionary::add(std::int32_t number, const QString& word)
{
    addWord(number, word.constData(), word.size());
}

std::optional<QString> ViewerDictionary::wordOf(std::int32_t number) const
{
    const auto it = m_words.constFind(number);
    if (it == m_words.constEnd())
        return std::nullopt;
    if (it->length == 0)
        return QString();
    return m_text.sliced(it->from, it->length);
}
