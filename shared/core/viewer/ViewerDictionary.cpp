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
    Result<QByteArray> body = loadBody(dictionaryFolder, name);
    return {fromBody(body.value), std::move(body.messages)};
}

Result<QByteArray> ViewerDictionary::loadBody(const QString& dictionaryFolder, const QString& name)
{
    TreeReader file(fileOf(dictionaryFolder, name), DicHeader::kMaxFileSize);
    if (file.status() == TreeReader::Status::TooLarge) {
        return {QByteArray(), {systemMessages::damaged()}};
    }
    if (!file.isOpen())
        return QByteArray();
    // The header first: a plain body is then read on its own, never beside a whole image.
    QByteArray head = file.read(DicHeader::kSize + 2);
    if (DicHeader::check(head) != DicHeader::Check::Ok || DicHeader::read(head).encoded)
        return plainBody(head + file.readAll());
    // The rest goes straight into the body that is kept: no piece is read to be copied after.
    const qsizetype headPart = head.size() - DicHeader::kSize;
    QByteArray body(
        static_cast<qsizetype>(std::max<qint64>(file.size() - DicHeader::kSize, headPart)), Qt::Uninitialized);
    std::memcpy(body.data(), head.constData() + DicHeader::kSize, static_cast<std::size_t>(headPart));
    const qint64 got = file.readInto(body.data() + headPart, body.size() - headPart);
    body.truncate(headPart + static_cast<qsizetype>(got));
    return body;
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
