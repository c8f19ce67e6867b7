#include "core/dictionary/DictionaryReader.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryRecords.h"
#include "core/platform/SystemMessages.h"
#include "core/platform/TreeReader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using dictionaryRecords::Columns;
using dictionaryRecords::findUnit;
using dictionaryRecords::takeRecord;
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

// Every CR LF and every lone LF becomes CR LF; a lone CR stays. Only a changed text is copied,
// into changed.
std::u16string_view withLineEnds(std::u16string_view column, QString& changed)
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
        return column;
    changed.resize(static_cast<qsizetype>(column.size()) + added);
    auto* out = reinterpret_cast<char16_t*>(changed.data());
    std::size_t start = 0;
    for (std::size_t i = findLineFeed(0); i != column.npos; i = findLineFeed(i + 1)) {
        out = std::copy(column.data() + start, column.data() + i, out);
        if (loneLineFeed(i))
            *out++ = kCr;
        *out++ = kLf;
        start = i + 1;
    }
    std::copy(column.data() + start, column.data() + column.size(), out);
    return std::u16string_view(reinterpret_cast<const char16_t*>(changed.constData()), changed.size());
}

// Most words are lower-case already; their key then is the word's own view.
std::u16string_view wordKeyOf(std::u16string_view word, QString& key)
{
    const auto lowers = [](char16_t c) {
        return c < 0x80 ? (c >= u'A' && c <= u'Z') : QChar::toLower(char32_t{c}) != c;
    };
    if (std::none_of(word.begin(), word.end(), lowers))
        return word;
    key = makeWordKey(
        QString::fromRawData(reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size())));
    return std::u16string_view(reinterpret_cast<const char16_t*>(key.constData()), key.size());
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

// The shortest record but the last: twelve TABs, the CR and the unit after it.
constexpr qsizetype kShortestRecord = 14;

// Counts the whole records from p on into count, leaving p as parseRecords would; false once
// beyond kMaxRecordCount.
bool countRecords(const char16_t*& p, const char16_t* end, bool atEnd, qsizetype& count)
{
    Columns columns;
    while (p < end && takeRecord(p, end, atEnd, columns)) {
        if (++count > kMaxRecordCount)
            return false;
    }
    return true;
}

// Appends the whole records from p on to words and leaves p at the first that runs to end while
// more is to come. 0, or in Study the failing record's result (that record stays appended,
// unfinished, so that it counts).
int parseRecords(const char16_t*& p, const char16_t* end, bool atEnd, WordList& words, bool study)
{
    Columns c;
    // Texts the loader changes, reused from record to record.
    QString key;
    QString example;
    QString translation;
    while (p < end && takeRecord(p, end, atEnd, c)) {
        WordList::LoadedWord w;
        const auto failedAt = [&](int result) {
            words.appendLoaded(w);
            return result;
        };
        w.number = toInt(c[0]);
        if (study && c[1].empty())
            return failedAt(2);
        w.word = c[1];
        w.wordKey = wordKeyOf(c[1], key);
        w.baseForm = c[2].empty() ? w.word : c[2];
        if (study && c[3].empty())
            return failedAt(3);
        w.meaning = c[3];
        w.wordForm = toInt(c[4]);
        w.partOfSpeech = toInt(c[5]);
        w.spareText = c[6];
        w.frequency = toInt(c[7]);
        w.section = c[8];
        w.occurrence = c[9];
        w.example = withLineEnds(c[10], example);
        w.exampleTranslation = withLineEnds(c[11], translation);
        w.readingKind = toInt(c[12]);
        words.appendLoaded(w);
    }
    return 0;
}

// Parses a body of `units` UTF-16 code units held whole in memory, in the host's byte order.
int parseUnits(const char16_t* body, qsizetype units, WordList& words, DictionaryReading reading, Messages& messages)
{
    if (units <= 0)
        return 0;
    const char16_t* p = body;
    const char16_t* const end = body + units;
    qsizetype count = 0;
    if (const char16_t* q = p; !countRecords(q, end, true, count)) {
        messages.append(systemMessages::damaged());
        return 2;
    }
    words.reserveLoaded(static_cast<int>(count), static_cast<std::size_t>(units));
    const int result = parseRecords(p, end, true, words, reading == DictionaryReading::Study);
    words.finishLoading();
    return result;
}

// The same for a body in the file's byte order (little-endian), at an even address.
int parseFileUnits(const char* body, qsizetype units, WordList& words, DictionaryReading reading, Messages& messages)
{
    if constexpr (std::endian::native == std::endian::big) {
        std::vector<char16_t> turned(static_cast<std::size_t>(units));
        qFromLittleEndian<char16_t>(body, units, turned.data());
        return parseUnits(turned.data(), units, words, reading, messages);
    }
    return parseUnits(reinterpret_cast<const char16_t*>(body), units, words, reading, messages);
}

// A block of whole code units holding at least `bytes` bytes.
QString newBlock(qsizetype bytes)
{
    return QString((bytes + 1) / 2, Qt::Uninitialized);
}

// An encoded body: decoded whole into one block and its records parsed from there.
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
    return parseFileUnits(
        reinterpret_cast<const char*>(block.constData()) + DicHeader::kSize, bodyBytes / 2, words, reading, messages);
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

// Hands the plain body after the header to take(p, end, atEnd) in pieces of whole code units,
// each beginning with what take left of the one before (p is left at what it did not take); a
// record longer than a piece gets a larger one. take's first nonzero result ends the walk.
// Reads no more than bodyBytes; a file that shrank meanwhile ends where it ends. -1 on a read
// error.
template <typename Take> int walkBody(TreeReader& reader, qint64 bodyBytes, Take take)
{
    if (!reader.seek(DicHeader::kSize))
        return -1;
    constexpr qsizetype kPieceUnits = qsizetype{1} << 19;
    std::vector<char16_t> piece(static_cast<std::size_t>(kPieceUnits));
    qsizetype held = 0; // bytes
    qint64 offset = DicHeader::kSize;
    const qint64 bodyEnd = DicHeader::kSize + bodyBytes;
    for (;;) {
        auto* bytes = reinterpret_cast<char*>(piece.data());
        const qint64 wanted = std::min<qint64>(static_cast<qint64>(piece.size()) * 2 - held, bodyEnd - offset);
        const qint64 got = reader.readFully(bytes + held, wanted);
        if (got < 0)
            return -1;
        offset += got;
        const bool atEnd = got < wanted || offset == bodyEnd;
        const qsizetype units = (held + static_cast<qsizetype>(got)) / 2;
        if constexpr (std::endian::native == std::endian::big) {
            for (qsizetype u = held / 2; u < units; ++u)
                piece[static_cast<std::size_t>(u)] = qFromLittleEndian(piece[static_cast<std::size_t>(u)]);
        }
        const char16_t* p = piece.data();
        const int result = take(p, piece.data() + units, atEnd);
        if (result != 0 || atEnd)
            return result;
        const auto taken = static_cast<qsizetype>(p - piece.data());
        held += static_cast<qsizetype>(got) - taken * 2;
        std::memmove(bytes, bytes + taken * 2, static_cast<std::size_t>(held));
        if (taken == 0)
            piece.resize(piece.size() * 2);
    }
}

// Parses the plain body of a file through walkBody. A body that could hold more records than a
// test record can name is counted first, so that it is refused before an entry is made.
int loadPlainBody(TreeReader& reader, qint64 bodyBytes, WordList& words, DictionaryReading reading, Messages& messages)
{
    const qint64 bodyUnits = bodyBytes / 2;
    if ((bodyUnits + kShortestRecord - 1) / kShortestRecord > kMaxRecordCount) {
        qsizetype count = 0;
        const int counted = walkBody(reader, bodyBytes, [&](const char16_t*& p, const char16_t* end, bool atEnd) {
            return countRecords(p, end, atEnd, count) ? 0 : 2;
        });
        if (counted == 2)
            messages.append(systemMessages::damaged());
        if (counted != 0)
            return counted;
    }
    // Packed texts are never longer than the body they come from but for changed ones; room for
    // the body is taken once, and only what is written of it is ever touched.
    words.reserveLoaded(0, static_cast<std::size_t>(bodyUnits));
    const bool study = reading == DictionaryReading::Study;
    bool first = true;
    const int result = walkBody(reader, bodyBytes, [&](const char16_t*& p, const char16_t* end, bool atEnd) {
        const char16_t* const start = p;
        const int parsed = parseRecords(p, end, atEnd, words, study);
        if (first && words.count() > 0) {
            // The records' count from the first piece's, with a margin: one allocation for most.
            first = false;
            const double perRecord = static_cast<double>(p - start) / words.count();
            const auto estimate = static_cast<qint64>(static_cast<double>(bodyUnits) / std::max(perRecord, 1.0) * 1.1);
            words.reserve(static_cast<int>(std::min<qint64>(estimate, kMaxRecordCount + 1)) - words.count());
        }
        return parsed;
    });
    words.finishLoading();
    return result;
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

    // A plain body is read and parsed piece by piece: only the words' packed texts stay, and the
    // body is never held whole beside them.
    dictionaryTitle = header.title;
    const int result = loadPlainBody(reader, size - DicHeader::kSize, words, reading, messages);
    if (result < 0) {
        // A read error partway leaves nothing of what was read before it.
        words.clearWords();
        return unopened();
    }
    return finishLoad(result, words, reading, messages);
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
            // Parsed where it lies: the words keep packed copies of their texts.
            const qsizetype bodyBytes = image.size() - DicHeader::kSize;
            result = parseFileUnits(image.constData() + DicHeader::kSize, bodyBytes / 2, words, reading, messages);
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
    Messages messages;
    const int result = parseUnits(body, units, words, reading, messages);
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
