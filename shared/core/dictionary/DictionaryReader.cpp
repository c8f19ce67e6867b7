#include "core/dictionary/DictionaryReader.h"

#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/platform/MessageService.h"
#include "core/text/LeadingNumber.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int MinimumRecords = 8;

constexpr char16_t Tab = u'\t';
constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

void showCannotOpen()
{
    showMessage(u"ファイルを開けませんでした。"_s, MessageIcon::Error);
}

void showDamaged()
{
    showMessage(u"データが壊れています。"_s, MessageIcon::Error);
}

void showFewerThanEight()
{
    showMessage(u"データが８件未満です。\n読み込みを行いませんでした。"_s, MessageIcon::Warning);
}

void showDecodingFailed()
{
    showMessage(u"データの暗号解読に失敗しました。"_s, MessageIcon::Warning);
}

void showExportMissing()
{
    showMessage(u"エクスポート関数が見つかりません。"_s, MessageIcon::Warning);
}

// Columns 1 to 12 end at the next TAB, or at the end of the body.
std::u16string_view takeColumn(const char16_t*& p, const char16_t* end)
{
    const char16_t* stop = std::find(p, end, Tab);
    const std::u16string_view column(p, static_cast<std::size_t>(stop - p));
    p = stop == end ? end : stop + 1;
    return column;
}

// Column 13 ends at the next CR; the unit after it (the LF) is skipped unseen.
std::u16string_view takeLastColumn(const char16_t*& p, const char16_t* end)
{
    const char16_t* stop = std::find(p, end, Cr);
    const std::u16string_view column(p, static_cast<std::size_t>(stop - p));
    p = end - stop > 2 ? stop + 2 : end;
    return column;
}

QString toText(std::u16string_view column)
{
    if (column.empty())
        return {};
    return QString::fromUtf16(column.data(), static_cast<qsizetype>(column.size()));
}

// Every CR LF and every lone LF becomes CR LF; a lone CR stays.
QString toTextWithLineEnds(std::u16string_view column)
{
    const auto loneLineFeed = [column](std::size_t i) { return i == 0 || column[i - 1] != Cr; };
    qsizetype added = 0;
    for (std::size_t i = column.find(Lf); i != column.npos; i = column.find(Lf, i + 1))
        added += loneLineFeed(i) ? 1 : 0;
    if (added == 0)
        return toText(column);
    QString text(static_cast<qsizetype>(column.size()) + added, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    std::size_t start = 0;
    for (std::size_t i = column.find(Lf); i != column.npos; i = column.find(Lf, i + 1)) {
        out = std::copy(column.data() + start, column.data() + i, out);
        if (loneLineFeed(i))
            *out++ = Cr;
        *out++ = Lf;
        start = i + 1;
    }
    std::copy(column.data() + start, column.data() + column.size(), out);
    return text;
}

// Most words are lower-case already; their key then shares the word's text instead of a copy.
QString wordKeyOf(const QString& word)
{
    const bool changes = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.toLower() != c; });
    return changes ? makeWordKey(word) : word;
}

// Numeric columns read as the runtime's wide conversion reads them.
std::int32_t toInt(std::u16string_view column)
{
    return runtimeInteger(QStringView(column.data(), static_cast<qsizetype>(column.size())));
}

int parseBodyBytes(const char* body, qsizetype bytes, WordList& words, DictionaryReading reading)
{
    const qsizetype units = bytes / 2; // a stray last byte is no code unit
    if constexpr (std::endian::native == std::endian::little) {
        return parseBody(reinterpret_cast<const char16_t*>(body), units, words, reading);
    } else {
        std::vector<char16_t> swapped(static_cast<std::size_t>(units));
        for (qsizetype i = 0; i < units; ++i)
            swapped[static_cast<std::size_t>(i)] = static_cast<char16_t>(
                static_cast<unsigned char>(body[2 * i]) | static_cast<unsigned char>(body[2 * i + 1]) << 8);
        return parseBody(swapped.data(), units, words, reading);
    }
}

// Header accepted: the title, the decoding and the body. Releases the image as soon as it is done.
int readBody(QByteArray& image, WordList& words, QString& dictionaryTitle, DictionaryReading reading)
{
    const DicHeader header = DicHeader::read(image);
    dictionaryTitle = header.title;
    if (!header.encoded)
        return parseBodyBytes(image.constData() + DicHeader::Size, image.size() - DicHeader::Size,
                              words, reading);

    if (header.decodedSize > DicHeader::MaxDecodedSize) {
        showDamaged();
        return 2;
    }
    const qsizetype capacity = static_cast<qsizetype>(header.decodedSize) + DicHeader::DecodedSlack;
    const auto decoded = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
    const qsizetype length = decodeBody(image.constData(), image.size(), decoded.get(), capacity);
    image = QByteArray();
    if (length <= DicHeader::Size)
        return 0;
    return parseBodyBytes(decoded.get() + DicHeader::Size, length - DicHeader::Size, words, reading);
}

} // namespace

int loadDictionary(const QString& path, WordList& words, QString& dictionaryTitle,
                   DictionaryReading reading)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        words.clearWords();
        if (reading == DictionaryReading::Study)
            showCannotOpen();
        return 1;
    }
    QByteArray image = file.readAll();
    file.close();
    return readDictionary(std::move(image), words, dictionaryTitle, reading);
}

int readDictionary(QByteArray image, WordList& words, QString& dictionaryTitle,
                   DictionaryReading reading)
{
    const bool study = reading == DictionaryReading::Study;
    words.clearWords();
    int result = 0;
    switch (DicHeader::check(image)) {
    case DicHeader::Check::TooShort:
        showDamaged();
        result = 2;
        break;
    case DicHeader::Check::NoByteOrderMark:
    case DicHeader::Check::WrongMagic:
        return 1;
    case DicHeader::Check::Ok:
        result = readBody(image, words, dictionaryTitle, reading);
        break;
    }
    image = QByteArray();
    if (study && words.count() < MinimumRecords) {
        showFewerThanEight();
        result = 3;
    }
    if (result != 0)
        words.clearWords();
    return result;
}

int parseBody(const char16_t* body, qsizetype units, WordList& words, DictionaryReading reading)
{
    if (!body || units <= 0)
        return 0;
    const bool study = reading == DictionaryReading::Study;
    const char16_t* p = body;
    const char16_t* const end = body + units;
    while (p < end) {
        WordEntry& entry = words.appendEntry();
        entry.number = toInt(takeColumn(p, end));
        entry.word = toText(takeColumn(p, end));
        if (study && entry.word.isEmpty())
            return 2;
        entry.wordKey = wordKeyOf(entry.word);
        const std::u16string_view baseForm = takeColumn(p, end);
        entry.baseForm = baseForm.empty() ? entry.word : toText(baseForm);
        entry.meaning = toText(takeColumn(p, end));
        if (study && entry.meaning.isEmpty())
            return 3;
        entry.wordForm = toInt(takeColumn(p, end));
        entry.partOfSpeech = toInt(takeColumn(p, end));
        entry.spareText = toText(takeColumn(p, end));
        entry.frequency = toInt(takeColumn(p, end));
        entry.section = toText(takeColumn(p, end));
        entry.occurrence = toText(takeColumn(p, end));
        entry.example = toTextWithLineEnds(takeColumn(p, end));
        entry.exampleTranslation = toTextWithLineEnds(takeColumn(p, end));
        entry.readingKind = toInt(takeLastColumn(p, end));
    }
    return 0;
}

qsizetype decodeBody(const char* fileImage, qsizetype fileLength, char* decodedImage,
                     qsizetype decodedCapacity)
{
    if (!fileImage || !decodedImage || fileLength <= DicHeader::Size || decodedCapacity < DicHeader::Size)
        return 0;
    CodexaLibrary codexa;
    if (!codexa.isLoaded()) {
        showDecodingFailed();
        return 0;
    }

    const char* in = fileImage + DicHeader::Size;
    const auto inLength = static_cast<std::uint64_t>(fileLength - DicHeader::Size);
    char* out = decodedImage + DicHeader::Size;
    const auto outCapacity = static_cast<std::uint64_t>(decodedCapacity - DicHeader::Size);

    qsizetype decodedLength = 0;
    bool decoded = false;
    std::uint64_t written = 0;
    // The fixed call cannot be told the capacity; ours can, and is taken when the library has it.
    const auto bounded = codexa.boundedDecompress();
    const auto decompress = codexa.decompress();
    if (bounded || decompress) {
        std::memcpy(decodedImage, fileImage, DicHeader::Size);
        written = bounded ? bounded(out, in, inLength, outCapacity) : decompress(out, in, inLength);
        // A count beyond the buffer cannot be true of anything readable.
        decoded = written <= outCapacity;
        if (decoded)
            decodedLength = DicHeader::Size + static_cast<qsizetype>(written);
    } else {
        showExportMissing();
    }

    const auto exchange = codexa.exchange4bit();
    if (!exchange)
        showExportMissing();
    else if (decoded)
        exchange(out, written);
    return decodedLength;
}

int listDictionaries(const QString& dictionaryFolder, QStringList& names)
{
    names.clear();
    QDirIterator it(dictionaryFolder, {u"*.dic"_s},
                    QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName().chopped(4));
    }
    return static_cast<int>(names.size());
}
