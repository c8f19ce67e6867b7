#include "core/dictionary/DictionaryReader.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryRecords.h"
#include "core/platform/SystemMessages.h"
#include "core/platform/TreeReader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using dictionaryRecords::findUnit;
using dictionaryRecords::takeColumn;
using dictionaryRecords::takeLastColumn;
using dictionaryRecords::toInt;

namespace {

constexpr int kMinimumRecords = 8;

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

void fewerThanEight(Messages& messages)
{
    messages.append({MessageLevel::Warning, u"データが８件未満です。\n読み込みを行いませんでした。"_s});
}

void decodingFailed(Messages& messages)
{
    messages.append({MessageLevel::Warning, u"データの暗号解読に失敗しました。"_s});
}

// The loaded body, whose columns the stored words point into. The unit after each column is made
// NUL, so that every text the list hands out is NUL-ended as a QString is expected to be. No
// byte-order-mark handling: a leading U+FEFF or U+FFFE is kept as stored.
class BodyBlock
{
public:
    // Takes the block's units before the list shares it, so that writing the NULs never detaches.
    explicit BodyBlock(QString& block)
        : m_units(reinterpret_cast<char16_t*>(block.data()))
    {
    }

    const char16_t* begin() const { return m_units; }

    StoredWord::Text text(std::u16string_view column) const
    {
        if (column.empty())
            return {};
        return {static_cast<std::uint32_t>(column.data() - m_units), static_cast<std::uint32_t>(column.size())};
    }

    void endColumn(std::u16string_view column) const { m_units[column.data() + column.size() - m_units] = 0; }

private:
    char16_t* m_units;
};

// Every CR LF and every lone LF becomes CR LF; a lone CR stays. Only a changed text is copied.
StoredWord::Text toTextWithLineEnds(const BodyBlock& block, WordList& words, std::u16string_view column)
{
    const auto loneLineFeed = [column](std::size_t i) { return i == 0 || column[i - 1] != kCr; };
    qsizetype added = 0;
    const char16_t* const end = column.data() + column.size();
    const auto findLineFeed = [&](std::size_t from) {
        const char16_t* at = findUnit(column.data() + from, end, kLf);
        return at == end ? column.npos : static_cast<std::size_t>(at - column.data());
    };
    for (std::size_t i = findLineFeed(0); i != column.npos; i = findLineFeed(i + 1))
        added += loneLineFeed(i) ? 1 : 0;
    if (added == 0)
        return block.text(column);
    thread_local QString text;
    text.resize(static_cast<qsizetype>(column.size()) + added);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    std::size_t start = 0;
    for (std::size_t i = findLineFeed(0); i != column.npos; i = findLineFeed(i + 1)) {
        out = std::copy(column.data() + start, column.data() + i, out);
        if (loneLineFeed(i))
            *out++ = kCr;
        *out++ = kLf;
        start = i + 1;
    }
    std::copy(column.data() + start, column.data() + column.size(), out);
    return words.addChangedText(text);
}

// Most words are lower-case already; their key then is the word's own text.
StoredWord::Text wordKeyOf(std::u16string_view word, StoredWord::Text stored, WordList& words)
{
    const auto lowers = [](char16_t c) {
        return c < 0x80 ? (c >= u'A' && c <= u'Z') : QChar::toLower(char32_t{c}) != c;
    };
    if (std::none_of(word.begin(), word.end(), lowers))
        return stored;
    QString key = QString::fromRawData(
        reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size()));
    return words.addChangedText(makeWordKey(key));
}

// The content size a zstd frame header records: nullopt when the bytes are no zstd frame (an
// outside library's own form, which cannot be checked), the largest value when the frame is
// ours but does not record its size, so that it never counts as fitting.
std::optional<std::uint64_t> zstdContentSize(const char* frame, std::uint64_t length)
{
    const auto byte = [frame](std::uint64_t i) { return static_cast<unsigned char>(frame[i]); };
    if (length < 5 || byte(0) != 0x28 || byte(1) != 0xB5 || byte(2) != 0x2F || byte(3) != 0xFD)
        return std::nullopt;
    const unsigned descriptor = byte(4);
    const unsigned sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor >> 5) & 1;
    constexpr unsigned kDictionaryIdBytes[] = {0, 1, 2, 4};
    constexpr unsigned kContentSizeBytes[] = {0, 2, 4, 8};
    const unsigned sizeBytes = sizeFlag == 0 && singleSegment ? 1 : kContentSizeBytes[sizeFlag];
    const std::uint64_t at = 5 + (singleSegment ? 0 : 1) + kDictionaryIdBytes[descriptor & 3];
    if (sizeBytes == 0 || at + sizeBytes > length)
        return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (unsigned i = sizeBytes; i-- > 0;)
        value = value << 8 | byte(at + i);
    return sizeBytes == 2 ? value + 256 : value;
}

constexpr qint64 kMaxFileSize = DicHeader::kMaxFileSize;
// A test record names a word in six hexadecimal digits; a body with more records is damage,
// refused before an entry is made.
constexpr qsizetype kMaxRecordCount = 0xFFFFFF;

// The number of records parseBody would make, or -1 beyond MaxRecordCount. Walks the same
// terminators as the parse.
qsizetype countRecords(const char16_t* p, const char16_t* end)
{
    qsizetype count = 0;
    while (p < end) {
        if (++count > kMaxRecordCount)
            return -1;
        for (int column = 1; column <= 12; ++column)
            takeColumn(p, end);
        takeLastColumn(p, end);
    }
    return count;
}

// Parses the units [offset, offset + units) of block, whose texts the entries then share.
int parseBlock(QString& block, qsizetype offset, qsizetype units, WordList& words, DictionaryReading reading,
    Messages& messages, bool littleEndianBytes = true)
{
    if (units <= 0)
        return 0;
    const bool study = reading == DictionaryReading::Study;
    const BodyBlock body(block);
    char16_t* const first = const_cast<char16_t*>(body.begin()) + offset;
    const char16_t* p = first;
    const char16_t* const end = p + units;
    // The unit after the body ends its last text (a stray odd byte is no code unit).
    first[units] = 0;
    if (littleEndianBytes && std::endian::native == std::endian::big) {
        for (char16_t* u = first; u != end; ++u)
            *u = qFromLittleEndian(*u);
    }
    const qsizetype count = countRecords(p, end);
    if (count < 0) {
        messages.append(systemMessages::damaged());
        return 2;
    }
    words.reserve(static_cast<int>(count));

    const auto column = [&] {
        const std::u16string_view c = takeColumn(p, end);
        body.endColumn(c);
        return c;
    };
    words.setTextBlock(block);
    while (p < end) {
        // Appended before its columns are read, so that a record that fails still counts.
        StoredWord entry;
        const auto failedAt = [&](int result) {
            words.appendStored(entry);
            return result;
        };
        entry.number = toInt(column());
        const std::u16string_view word = column();
        entry.word = body.text(word);
        if (study && word.empty())
            return failedAt(2);
        entry.wordKey = wordKeyOf(word, entry.word, words);
        const std::u16string_view baseForm = column();
        entry.baseForm = baseForm.empty() ? entry.word : body.text(baseForm);
        const std::u16string_view meaning = column();
        entry.meaning = body.text(meaning);
        if (study && meaning.empty())
            return failedAt(3);
        entry.wordForm = toInt(column());
        entry.partOfSpeech = toInt(column());
        entry.spareText = body.text(column());
        entry.frequency = toInt(column());
        entry.section = body.text(column());
        entry.occurrence = body.text(column());
        entry.example = toTextWithLineEnds(body, words, column());
        entry.exampleTranslation = toTextWithLineEnds(body, words, column());
        const std::u16string_view last = takeLastColumn(p, end);
        body.endColumn(last);
        entry.readingKind = toInt(last);
        words.appendStored(entry);
    }
    return 0;
}

// A block of whole code units holding at least `bytes` bytes.
QString newBlock(qsizetype bytes)
{
    return QString((bytes + 1) / 2, Qt::Uninitialized);
}

// An encoded body: decoded straight into the block the entries keep.
int readEncodedBody(
    const DicHeader& header, const QByteArray& image, WordList& words, DictionaryReading reading, Messages& messages)
{
    if (header.decodedSize > DicHeader::kMaxDecodedSize) {
        messages.append(systemMessages::damaged());
        return 2;
    }
    const qsizetype capacity = static_cast<qsizetype>(header.decodedSize) + DicHeader::kDecodedSlack;
    QString block = newBlock(capacity);
    bool damaged = false;
    Result<qsizetype> decoded = decodeBody(
        image.constData(), image.size(), reinterpret_cast<char*>(block.data()), capacity, &damaged);
    messages.append(std::move(decoded.messages));
    const qsizetype length = decoded.value;
    if (damaged)
        return 2;
    if (length <= DicHeader::kSize)
        return 0;
    const qsizetype bodyBytes = length - DicHeader::kSize;
    return parseBlock(block, DicHeader::kSize / 2, bodyBytes / 2, words, reading, messages);
}

// The shared end of every load: the minimum of records, and an empty list after a failure.
Status finishLoad(int result, WordList& words, DictionaryReading reading, Messages& messages)
{
    if (reading == DictionaryReading::Study && words.count() < kMinimumRecords) {
        fewerThanEight(messages);
        result = 3;
    }
    if (result != 0)
        words.clearWords();
    return Status(result, std::move(messages));
}

} // namespace

Status loadDictionary(const QString& path, WordList& words, QString& dictionaryTitle, DictionaryReading reading)
{
    words.clearWords();
    Messages messages;
    const auto unopened = [&] {
        if (reading == DictionaryReading::Study)
            messages.append(systemMessages::cannotOpen());
        return Status(1, std::move(messages));
    };
#if defined(Q_OS_UNIX)
    // Without blocking, so that a FIFO or a device in the folder cannot hold the program; and
    // only a regular file within the bound is read.
    TreeReader reader(path, kMaxFileSize);
    if (reader.status() == TreeReader::Status::TooLarge) {
        messages.append(systemMessages::damaged());
        return finishLoad(2, words, reading, messages);
    }
    if (!reader.isOpen())
        return unopened();
    const qint64 size = reader.size();
    QByteArray head(static_cast<qsizetype>(std::min<qint64>(size, DicHeader::kSize + 2)), Qt::Uninitialized);
    const qint64 headRead = reader.readFully(head.data(), head.size());
    if (headRead < 0)
        return unopened();
    head.truncate(static_cast<qsizetype>(headRead));
    const auto check = DicHeader::check(head);
    if (check != DicHeader::Check::Ok || size <= head.size())
        return readDictionary(std::move(head), words, dictionaryTitle, reading);

    const DicHeader header = DicHeader::read(head);
    if (header.encoded) {
        // The encoded image is small; it is read whole and decoded into the block that stays.
        QByteArray image = head;
        image.resize(static_cast<qsizetype>(size));
        const qint64 rest = reader.readFully(image.data() + head.size(), size - head.size());
        if (rest < 0)
            return unopened();
        image.truncate(head.size() + static_cast<qsizetype>(rest));
        return readDictionary(std::move(image), words, dictionaryTitle, reading);
    }

    // A plain body is read straight into the block its entries keep: no file image beside it.
    dictionaryTitle = header.title;
    const qsizetype bodyBytes = static_cast<qsizetype>(size) - DicHeader::kSize;
    QString block = newBlock(bodyBytes);
    char* out = reinterpret_cast<char*>(block.data());
    std::memcpy(out, head.constData() + DicHeader::kSize, static_cast<std::size_t>(head.size() - DicHeader::kSize));
    const qint64 rest = reader.readFully(
        out + head.size() - DicHeader::kSize, bodyBytes - (head.size() - DicHeader::kSize));
    if (rest < 0)
        return unopened();
    // A file that shrank while being read gives what it still held.
    const qsizetype got = head.size() - DicHeader::kSize + static_cast<qsizetype>(rest);
    const int result = parseBlock(block, 0, got / 2, words, reading, messages);
    return finishLoad(result, words, reading, messages);
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unopened();
    if (file.size() > MaxFileSize) {
        messages.append(systemMessages::damaged());
        return finishLoad(2, words, reading, messages);
    }
    QByteArray image = file.read(MaxFileSize + 1);
    file.close();
    return readDictionary(std::move(image), words, dictionaryTitle, reading);
#endif
}

std::optional<QString> readDictionaryTitle(const QString& path)
{
    // Opened as loadDictionary opens it: a FIFO or a device in the folder cannot hold the caller.
    TreeReader file(path, kMaxFileSize);
    if (!file.isOpen())
        return std::nullopt;
    // One byte past the header: a file that is only a header has no body and is no dictionary.
    const QByteArray head = file.read(DicHeader::kSize + 1);
    if (DicHeader::check(head) != DicHeader::Check::Ok)
        return std::nullopt;
    return DicHeader::read(head).title;
}

Status readDictionary(QByteArray image, WordList& words, QString& dictionaryTitle, DictionaryReading reading)
{
    words.clearWords();
    Messages messages;
    int result = 0;
    switch (DicHeader::check(image)) {
    case DicHeader::Check::TooShort:
        messages.append(systemMessages::damaged());
        result = 2;
        break;
    case DicHeader::Check::NoByteOrderMark:
    case DicHeader::Check::WrongMagic:
        return 1;
    case DicHeader::Check::Ok: {
        const DicHeader header = DicHeader::read(image);
        dictionaryTitle = header.title;
        if (header.encoded) {
            result = readEncodedBody(header, image, words, reading, messages);
        } else {
            // The parse needs the body in a block of its own; the image goes as soon as it is copied.
            const qsizetype bodyBytes = image.size() - DicHeader::kSize;
            QString block = newBlock(bodyBytes);
            std::memcpy(static_cast<void*>(block.data()), image.constData() + DicHeader::kSize,
                static_cast<std::size_t>(bodyBytes));
            image = QByteArray();
            result = parseBlock(block, 0, bodyBytes / 2, words, reading, messages);
        }
        break;
    }
    }
    image = QByteArray();
    return finishLoad(result, words, reading, messages);
}

Status parseBody(const char16_t* body, qsizetype units, WordList& words, DictionaryReading reading)
{
    if (!body || units <= 0)
        return 0;
    QString block(units, Qt::Uninitialized);
    std::memcpy(static_cast<void*>(block.data()), body, static_cast<std::size_t>(units) * sizeof(char16_t));
    Messages messages;
    const int result = parseBlock(block, 0, units, words, reading, messages, false);
    return Status(result, std::move(messages));
}

Result<qsizetype> decodeBody(
    const char* fileImage, qsizetype fileLength, char* decodedImage, qsizetype decodedCapacity, bool* damaged)
{
    Messages messages;
    if (damaged)
        *damaged = false;
    if (!fileImage || !decodedImage || fileLength <= DicHeader::kSize || decodedCapacity < DicHeader::kSize)
        return 0;
    CodexaLibrary codexa;
    if (!codexa.isLoaded()) {
        decodingFailed(messages);
        return {0, std::move(messages)};
    }

    const char* in = fileImage + DicHeader::kSize;
    const auto inLength = static_cast<std::uint64_t>(fileLength - DicHeader::kSize);
    char* out = decodedImage + DicHeader::kSize;
    const auto outCapacity = static_cast<std::uint64_t>(decodedCapacity - DicHeader::kSize);

    qsizetype decodedLength = 0;
    bool decoded = false;
    std::uint64_t written = 0;
    // The fixed call cannot be told the capacity; ours can, and is taken when the library has it.
    const auto bounded = codexa.boundedDecompress();
    const auto decompress = codexa.decompress();
    // The fixed call writes as much as the frame says; one of our frames that says more than
    // the buffer holds is damage, refused before the call.
    if (!bounded && decompress) {
        const std::optional<std::uint64_t> contentSize = zstdContentSize(in, inLength);
        if (contentSize && *contentSize > outCapacity) {
            messages.append(systemMessages::damaged());
            if (damaged)
                *damaged = true;
            return {0, std::move(messages)};
        }
    }
    if (bounded || decompress) {
        std::memcpy(decodedImage, fileImage, DicHeader::kSize);
        written = bounded ? bounded(out, in, inLength, outCapacity) : decompress(out, in, inLength);
        // A count beyond the buffer cannot be true of anything readable.
        decoded = written <= outCapacity;
        if (decoded)
            decodedLength = DicHeader::kSize + static_cast<qsizetype>(written);
    } else {
        messages.append(systemMessages::exportMissing());
    }

    const auto exchange = codexa.exchange4bit();
    if (!exchange)
        messages.append(systemMessages::exportMissing());
    else if (decoded)
        exchange(out, written);
    return {decodedLength, std::move(messages)};
}

int listDictionaries(const QString& dictionaryFolder, QStringList& names)
{
    names.clear();
    // The folder search ignores case, as on the system the dictionaries come from: "B.DIC".
    QDirIterator it(dictionaryFolder, {u"*.dic"_s}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName().chopped(4));
    }
    return static_cast<int>(names.size());
}
