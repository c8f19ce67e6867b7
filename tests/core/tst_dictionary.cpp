/*
 * Exercises the dictionary format from both ends: byte images are built by hand or with the
 * writer, loaded through loadDictionary, readDictionary or parseBody, and the status, messages,
 * title and words are compared. The small builders at the top feed one another: record columns
 * become text, text becomes UTF-16LE, and a 384-byte header goes in front. Study and Viewer
 * readings are checked side by side because they answer the same damage with different results.
 * The decoding library's search folder is shared state that tests redirect, so cleanup() must
 * restore it before another test encodes or decodes.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/dictionary/CodexaLibrary.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The texts are spelled out here in full, so a changed character in the loader's wording, down to
// the line break or the full-width digit, fails the comparison.
const QString CannotOpen = u"ファイルを開けませんでした。"_s;
const QString Damaged = u"データが壊れています。"_s;
const QString FewerThanEight = u"データが８件未満です。\n読み込みを行いませんでした。"_s;
const QString DecodingFailed = u"データの暗号解読に失敗しました。"_s;
const QString ExportMissing = u"エクスポート関数が見つかりません。"_s;

// Expected messages as "E:text" / "W:text", icon and text in one comparable item.
// Writes a file image made in the test; false when it could not be written whole.
bool writeImage(const QString& path, const QByteArray& bytes)
{
    // The file is closed when out leaves its scope, so the bytes are on disk before a test hands
    // the path to the loader.
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

QString error(const QString& text)
{
    return u"E:"_s + text;
}
QString warning(const QString& text)
{
    return u"W:"_s + text;
}

// Flattens the loader's messages in the order they were raised, so comparing two lists checks
// text, icon and order at once. With QTEST or QCOMPARE a mismatch then shows readable strings.
QStringList shownMessages(const Messages& messages)
{
    QStringList shown;
    for (const Message& m : messages)
        shown.append((m.level == MessageLevel::Error ? u"E:"_s : u"W:"_s) + m.text);
    return shown;
}

QString record(const QStringList& columns)
{
    // Columns are separated by TAB and the thirteenth is closed by CR LF. Passing fewer columns
    // would make the parser look for the missing ones in the next record, so callers give all
    // thirteen.
    return columns.join(u'\t') + u"\r\n"_s;
}

// A complete valid record: word and meaning are filled, as a Study reading needs, while base form
// and spare text are empty. For number 1 it is 50 code units long, CR LF included, so 100 bytes;
// larger numbers make it longer.
QString record(int number, const QString& word, const QString& meaning)
{
    const QString n = QString::number(number);
    return record({n, word, QString(), meaning, u"1"_s, u"5"_s, QString(), u"3"_s, u"Unit 1"_s, u"p."_s + n,
        u"An example."_s, u"例文。"_s, u"0"_s});
}

// Numbers run on from first, so records(2, 5) gives records 5 and 6 with the words "word5" and
// "word6". Tests splice a faulty record between two such runs and keep the numbering continuous.
QString records(int count, int first = 1)
{
    QString body;
    for (int i = first; i < first + count; ++i)
        body += record(i, u"word"_s + QString::number(i), u"意味"_s + QString::number(i));
    return body;
}

// Writes the low byte first whatever the byte order of the machine, as the file stores it: U+984C
// becomes 4C 98. No byte-order mark is added, since that belongs to the header.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Swaps the two halves of each byte, so 0x41 becomes 0x14. Applied twice it gives the input back,
// which is why one function serves for both preparing and undoing the exchange.
QByteArray exchanged(QByteArray bytes)
{
    for (char& b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        b = static_cast<char>((u << 4) | (u >> 4));
    }
    return bytes;
}

// Takes the value without checking it, so the title must fit in 23 code units and the size in 12
// hexadecimal digits. headerLayout() covers what make() does beyond those limits.
QByteArray header(const QString& title, bool encoded, std::uint64_t decodedSize)
{
    DicHeader h;
    h.title = title;
    h.encoded = encoded;
    h.decodedSize = decodedSize;
    return DicHeader::make(h).value();
}

// A plain body needs no decoded size, so the header carries 0 there. The body follows the 384
// header bytes directly.
QByteArray plainImage(const QString& body, const QString& title = u"T"_s)
{
    return header(title, false, 0) + utf16le(body);
}

// Needs the real decoding library, so it must run while the search folder is the default one. A
// failure ends the program with the writer's reason, because rows built from a broken image would
// report misleading results later.
QByteArray encodedImage(const QString& body)
{
    QByteArray image;
    const auto error = makeDictionaryImage(u"T"_s, utf16le(body), DictionaryStorage::Encoded, image);
    if (error != DictionaryWriteError::None)
        qFatal("cannot encode: %s", qPrintable(dictionaryWriteErrorText(error)));
    return image;
}

// A zstd frame of raw blocks that does not record its content size, so only the output's
// capacity limits how much it decodes to.
QByteArray frameWithoutContentSize(QByteArrayView payload)
{
    QByteArray frame("\x28\xB5\x2F\xFD", 4);
    frame.append('\0'); // no content size, not single segment, no checksum
    frame.append(static_cast<char>(0x50)); // window of 1 MiB
    constexpr qsizetype kMaxBlock = 128 * 1024;
    // The do-while form gives an empty payload one empty block marked as last, which a frame needs
    // to be complete. A payload of 200,000 bytes becomes two blocks: 131,072 bytes with last
    // false, then 68,928 with last true.
    qsizetype offset = 0;
    do {
        const qsizetype size = std::min(kMaxBlock, payload.size() - offset);
        const bool last = offset + size == payload.size();
        // A block header is three little-endian bytes: the lowest bit marks the last block, the
        // next two bits are the type, left 0 for raw, and the size sits above them. For a last
        // block of 68,928 bytes the value is 0x86A01, stored as 01 6A 08.
        const auto blockHeader = static_cast<quint32>(size) << 3 | (last ? 1u : 0u);
        frame.append(static_cast<char>(blockHeader & 0xFF));
        frame.append(static_cast<char>((blockHeader >> 8) & 0xFF));
        frame.append(static_cast<char>((blockHeader >> 16) & 0xFF));
        frame.append(payload.sliced(offset, size));
        offset += size;
    } while (offset < payload.size());
    return frame;
}

// The fixture libraries are looked up beside the test program rather than in the working
// directory, so the test can be started from anywhere.
QString fixtureFolder(const QString& variant)
{
    return QCoreApplication::applicationDirPath() + u"/codexa_fixtures/"_s + variant;
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headerLayout();
    void headerFields_data();
    void headerFields();

    void loadOutcome_data();
    void loadOutcome();

    void recordFields();
    void textsAsStoredAndOwned();
    void loadedWordsActAsEntries();
    void notRegularFiles_data();
    void notRegularFiles();
    void sizeBounds_data();
    void sizeBounds();
    void numericColumns_data();
    void numericColumns();
    void packedTexts_data();
    void packedTexts();
    void piecesReadAsTheWhole();
    void lineEnds_data();
    void lineEnds();
    void grammarBoundaries();

    void encodedRoundTrip();
    void decoding_data();
    void decoding();
    void oversizeBodyRefused_data();
    void oversizeBodyRefused();

    void listDictionaries();
    void writerRefusals();

private:
    // Held by pointer so that init() can replace them: assigning a new QTemporaryDir destroys the
    // old one and removes its files. m_emptyFolder stays without files, so using it as the search
    // folder stands for a missing decoding library.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_emptyFolder;
};

// Qt Test calls this before each test function and again for each data row, so a d.dic written by
// one row is gone for the next. The "missing file" row depends on that.
void TestDictionary::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_emptyFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_emptyFolder->isValid());
}

// The search folder outlives a single test. Without this reset a test that pointed it at an empty
// or fixture folder would leave later calls of encodedImage() without a working library, including
// those in the _data functions, which run before init().
void TestDictionary::cleanup()
{
    CodexaLibrary::setSearchFolder({});
}

// Pins the byte offsets that other tests patch directly: mark at 0, 19 code units of magic from 2
// to 39, title at 48, encoded flag at 112 and twelve hexadecimal digits of size from 113 to 124.
// The rest up to 384 is zero.
void TestDictionary::headerLayout()
{
    const QByteArray bytes = header(u"Verbs"_s, true, 0x1A2B);
    QCOMPARE(bytes.size(), 384);
    QCOMPARE(bytes.first(2), QByteArray("\xFF\xFE"));
    QCOMPARE(bytes.sliced(2, 38), utf16le(u"This is a WordData."_s));
    QCOMPARE(bytes.sliced(48, 12), utf16le(u"Verbs"_s) + QByteArray(2, '\0'));
    QCOMPARE(bytes.at(112), '\1');
    QCOMPARE(bytes.sliced(113, 12), QByteArray("000000001A2B"));
    QCOMPARE(bytes.sliced(125), QByteArray(384 - 125, '\0'));

    const DicHeader read = DicHeader::read(bytes);
    QCOMPARE(read.title, u"Verbs"_s);
    QVERIFY(read.encoded);
    QCOMPARE(read.decodedSize, 0x1A2Bu);

    // The title field has 24 code units, one of them for the closing NUL, so 23 is the longest
    // title make() accepts. The size field has 12 digits, so 1 << 48, which is 1000000000000 in
    // hexadecimal, is the first value that no longer fits.
    DicHeader h;
    h.title = QString(23, u'x');
    QVERIFY(DicHeader::make(h));
    h.title = QString(24, u'x'); // would leave no NUL in the field
    QVERIFY(!DicHeader::make(h));
    h.title.clear();
    h.decodedSize = std::uint64_t{1} << 48; // 13 hexadecimal digits
    QVERIFY(!DicHeader::make(h));
}

void TestDictionary::headerFields_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("encoded");
    QTest::addColumn<quint64>("decodedSize");

    QTest::addRow("upper-case size") << QByteArray("00000000ABCD") << 113 << u"T"_s << false << 0xABCDull;
    QTest::addRow("lower-case size") << QByteArray("00000000abcd") << 113 << u"T"_s << false << 0xABCDull;
    // Digits are read until the first character that is not hexadecimal, so "12zz00000000" gives
    // 0x12 and the zeros after it do not count.
    QTest::addRow("size ends at a non-digit") << QByteArray("12zz00000000") << 113 << u"T"_s << false << 0x12ull;
    QTest::addRow("largest size") << QByteArray("FFFFFFFFFFFF") << 113 << u"T"_s << false << 0xFFFFFFFFFFFFull;
    QTest::addRow("flag 1 is encoded") << QByteArray("\1") << 112 << u"T"_s << true << 0ull;
    QTest::addRow("flag 2 is plain") << QByteArray("\2") << 112 << u"T"_s << false << 0ull;
    QTest::addRow("title filling its field")
        << utf16le(QString(24, u'題')) << 48 << QString(24, u'題') << false << 0ull;
    // With the reserved bytes after the field not zero, reading stops at 48 code units.
    QTest::addRow("title read at most 48 units")
        << utf16le(QString(60, u'A')) << 48 << QString(48, u'A') << false << 0ull;
}

// Patches one field of a valid header in place. Each patch is inserted for exactly as many bytes
// as it replaces, so the image keeps its 384 bytes and the other fields stay at their offsets. The
// 60-unit title row also runs over flag and size, which still read as plain and 0.
void TestDictionary::headerFields()
{
    QFETCH(QByteArray, patch);
    QFETCH(int, offset);
    QByteArray bytes = header(u"T"_s, false, 0);
    bytes.replace(offset, patch.size(), patch);
    const DicHeader read = DicHeader::read(bytes);
    QTEST(read.title, "title");
    QTEST(read.encoded, "encoded");
    QTEST(static_cast<quint64>(read.decodedSize), "decodedSize");
}

// In a Study reading, result 1 means the file could not be opened or is no dictionary, 2 an empty
// word, and 3 an empty meaning or fewer than eight records. The title shows how far loading came:
// it keeps "previous" when the header was refused or nothing follows it, and is already replaced
// when the body fails.
void TestDictionary::loadOutcome_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::addColumn<DictionaryReading>("reading");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("title");

    const auto Study = DictionaryReading::Study;
    const auto Viewer = DictionaryReading::Viewer;
    const QString Old = u"previous"_s;
    // Each of these images differs from a valid one in a single byte, so the result can be put
    // down to that byte. The full stop is unit 18 of the magic, which puts it at byte 2 + 2 * 18 =
    // 38.
    QByteArray noBom = plainImage(records(8));
    noBom[1] = '\xFF';
    QByteArray wrongMagic = plainImage(records(8));
    wrongMagic[2 + 2 * 18] = '!'; // the full stop
    QByteArray flagTwo = plainImage(records(8));
    flagTwo[112] = '\2';
    const QString emptyWord = record(3, QString(), u"意味"_s);
    const QString emptyMeaning = record(3, u"w"_s, QString());

    QTest::addRow("missing file") << QByteArray() << Study << 1 << QStringList{error(CannotOpen)} << 0 << Old;
    QTest::addRow("384 bytes") << header(u"T"_s, false, 0) << Study << 3
                               << QStringList{error(Damaged), warning(FewerThanEight)} << 0 << Old;
    QTest::addRow("no byte-order mark") << noBom << Study << 1 << QStringList{} << 0 << Old;
    QTest::addRow("magic ends in !") << wrongMagic << Study << 1 << QStringList{} << 0 << Old;
    QTest::addRow("eight records") << plainImage(records(8), u"Verbs"_s) << Study << 0 << QStringList{} << 8
                                   << u"Verbs"_s;
    QTest::addRow("seven records") << plainImage(records(7)) << Study << 3 << QStringList{warning(FewerThanEight)} << 0
                                   << u"T"_s;
    QTest::addRow("flag 2 reads plain") << flagTwo << Study << 0 << QStringList{} << 8 << u"T"_s;
    QTest::addRow("stray last byte") << plainImage(records(8)) + 'x' << Study << 0 << QStringList{} << 8 << u"T"_s;
    // Parsing stops at the failing record, so the fewer-than-8 check sees only those before it.
    QTest::addRow("empty word in the ninth")
        << plainImage(records(8) + emptyWord + records(1, 10)) << Study << 2 << QStringList{} << 0 << u"T"_s;
    QTest::addRow("empty word in the third") << plainImage(records(2) + emptyWord + records(7, 4)) << Study << 3
                                             << QStringList{warning(FewerThanEight)} << 0 << u"T"_s;
    QTest::addRow("empty meaning in the ninth")
        << plainImage(records(8) + emptyMeaning + records(1, 10)) << Study << 3 << QStringList{} << 0 << u"T"_s;
    QTest::addRow("empty meaning in the third") << plainImage(records(2) + emptyMeaning + records(7, 4)) << Study << 3
                                                << QStringList{warning(FewerThanEight)} << 0 << u"T"_s;
    // Columns before the thirteenth may contain CR and LF, so a trailing empty line does not end a
    // record: it becomes the number column of a new one, whose word is then empty. That gives
    // result 2 even though eight good records came before.
    QTest::addRow("extra empty line after eight")
        << plainImage(records(8) + u"\r\n"_s) << Study << 2 << QStringList{} << 0 << u"T"_s;
    // The unfinished record counts: 7 + 1 is not fewer than 8, 6 + 1 is.
    QTest::addRow("extra empty line after seven")
        << plainImage(records(7) + u"\r\n"_s) << Study << 2 << QStringList{} << 0 << u"T"_s;
    QTest::addRow("extra empty line after six")
        << plainImage(records(6) + u"\r\n"_s) << Study << 3 << QStringList{warning(FewerThanEight)} << 0 << u"T"_s;

    QTest::addRow("viewer: missing file") << QByteArray() << Viewer << 1 << QStringList{} << 0 << Old;
    QTest::addRow("viewer: 384 bytes") << header(u"T"_s, false, 0) << Viewer << 2 << QStringList{error(Damaged)} << 0
                                       << Old;
    QTest::addRow("viewer: magic ends in !") << wrongMagic << Viewer << 1 << QStringList{} << 0 << Old;
    QTest::addRow("viewer: empty word and meaning, three records")
        << plainImage(records(1) + emptyWord + emptyMeaning) << Viewer << 0 << QStringList{} << 3 << u"T"_s;
    // The single byte after the header is not a whole code unit, so no record comes of it. It does
    // make the file longer than 384 bytes, and that separates this accepted empty dictionary from
    // the damaged "384 bytes" row.
    QTest::addRow("viewer: no records") << plainImage(QString()) + 'x' << Viewer << 0 << QStringList{} << 0 << u"T"_s;
}

void TestDictionary::loadOutcome()
{
    QFETCH(QByteArray, file);
    QFETCH(DictionaryReading, reading);
    QFETCH(int, count);

    const QString path = m_dir->filePath(u"d.dic"_s);
    if (!file.isNull())
        QVERIFY(writeImage(path, file));
    // Plain bodies never need the decoding library.
    CodexaLibrary::setSearchFolder(m_emptyFolder->path());

    WordList words;
    // Starts with a recognisable title, so that a row can tell a title left alone from one
    // overwritten with the header's.
    QString title = u"previous"_s;
    const Status loaded = loadDictionary(path, words, title, reading);
    QTEST(loaded.value, "result");
    QTEST(shownMessages(loaded.messages), "messages");
    QCOMPARE(words.count(), count);
    QTEST(title, "title");
    // Entries are counted from 1, so at(count) is the last. The one viewer row with words ends in
    // a record numbered 3; in the Study rows number and position agree.
    if (count > 0)
        QCOMPARE(words.at(count).number, reading == DictionaryReading::Study ? count : 3);
}

// Gives each column a value of its own where it can, so two columns swapped in the parser would
// show. parseBody() is called directly and accepts two records, because the minimum of eight
// belongs to the loader.
void TestDictionary::recordFields()
{
    const QString body = record({u"12"_s, u"take"_s, u"take"_s, u"取る"_s, u"1"_s, u"5"_s, QString(), u"3"_s,
                             u"Unit 2"_s, u"p.14"_s, u"I ^take^ the bus."_s, u"私はバスに^乗る^。"_s, u"0"_s})
                         + record({u"13"_s, u"Took"_s, QString(), u"取った"_s, u"2"_s, u"5"_s, u"spare"_s, u"1"_s,
                             QString(), QString(), QString(), QString(), u"2"_s});
    WordList words;
    QCOMPARE(
        parseBody(reinterpret_cast<const char16_t*>(body.utf16()), body.size(), words, DictionaryReading::Study).value,
        0);
    QCOMPARE(words.count(), 2);

    const WordEntry& take = words.at(1);
    QCOMPARE(take.number, 12);
    QCOMPARE(take.word, u"take"_s);
    QCOMPARE(take.wordKey, u"take"_s);
    QCOMPARE(take.baseForm, u"take"_s);
    QCOMPARE(take.meaning, u"取る"_s);
    QCOMPARE(take.wordForm, 1);
    QCOMPARE(take.partOfSpeech, 5);
    QCOMPARE(take.spareText, QString());
    QCOMPARE(take.frequency, 3);
    QCOMPARE(take.section, u"Unit 2"_s);
    QCOMPARE(take.occurrence, u"p.14"_s);
    QCOMPARE(take.example, u"I ^take^ the bus."_s);
    QCOMPARE(take.exampleTranslation, u"私はバスに^乗る^。"_s);
    QCOMPARE(take.readingKind, 0);

    const WordEntry& took = words.at(2);
    // The key is the word in lower case, while the word and the base form taken from it keep their
    // capitals.
    QCOMPARE(took.wordKey, u"took"_s);
    QCOMPARE(took.baseForm, u"Took"_s); // empty base form takes the word
    QCOMPARE(took.spareText, u"spare"_s);
    QCOMPARE(took.readingKind, 2);
}

void TestDictionary::textsAsStoredAndOwned()
{
    // A leading U+FEFF or U+FFFE is text like any other, in every column.
    const QString bom = QString(QChar(0xFEFF)) + u"bom"_s;
    const QString swapped = QString(QChar(0xFFFE)) + u"rev"_s;
    const QString path = m_dir->filePath(u"d.dic"_s);
    // Seven ordinary records follow to reach the eight a Study reading asks for. They also provide
    // at(8), whose texts are kept beyond the list's life below.
    QVERIFY(writeImage(path, plainImage(record({u"1"_s, bom, swapped, swapped, u"1"_s, u"1"_s, bom, u"1"_s, bom,
                                            swapped, bom, swapped, u"0"_s})
                                        + records(7, 2))));
    auto words = std::make_unique<WordList>();
    QString title;
    QCOMPARE(loadDictionary(path, *words, title).value, 0);
    const WordEntry& e = words->at(1);
    for (const QString* text : {&e.word, &e.spareText, &e.section, &e.example})
        QCOMPARE(*text, bom);
    for (const QString* text : {&e.baseForm, &e.meaning, &e.occurrence, &e.exampleTranslation})
        QCOMPARE(*text, swapped);

    // Texts that leave the list (pop-up, record, speech) stay whole after it is reloaded and gone,
    // and each is NUL-ended for the calls that expect it.
    const QString word = words->at(8).word;
    const QString example = words->at(8).example;
    // Reads the unit just past the text, which QString's utf16() guarantees to be there. It is
    // checked before the list is reloaded and destroyed; the comparisons after that show the
    // copies do not lean on the list's storage.
    QCOMPARE(word.utf16()[word.size()], u'\0');
    QCOMPARE(loadDictionary(path, *words, title).value, 0);
    words.reset();
    QCOMPARE(word, u"word8"_s);
    QCOMPARE(example, u"An example."_s);
    // Changing a copy must leave the text it was copied from alone, so example is compared again
    // after edited has grown.
    QString edited = example;
    edited.append(u'!');
    QCOMPARE(example, u"An example."_s);
}

void TestDictionary::loadedWordsActAsEntries()
{
    // Mixed case, shared keys and equal frequencies, loaded, against the same words appended.
    const QStringList words{
        u"Beta"_s, u"alpha"_s, u"beta"_s, u"Ärger"_s, u"10th"_s, u"alpha"_s, u"Zoo"_s, u"zoo"_s, u"b"_s};
    QString body;
    WordList appended;
    // Builds the same nine words twice, as file text and as appended entries. Frequencies repeat
    // 0, 1, 2, so each value occurs three times and ties have to be broken the same way in both
    // lists. Only the file gets meanings, which is why the order is later compared through
    // numbers.
    for (int i = 0; i < words.size(); ++i) {
        const int frequency = i % 3;
        body += record({QString::number(i + 1), words[i], QString(), u"意味%1"_s.arg(i + 1), u"0"_s, u"0"_s, QString(),
            QString::number(frequency), QString(), QString(), u"a\nb"_s, QString(), u"0"_s});
        WordEntry& e = appended.appendEntry();
        e.number = i + 1;
        e.word = words[i];
        e.wordKey = makeWordKey(words[i]);
        e.frequency = frequency;
    }
    const QString path = m_dir->filePath(u"d.dic"_s);
    QVERIFY(writeImage(path, plainImage(body)));
    WordList loaded;
    QString title;
    QCOMPARE(loadDictionary(path, loaded, title).value, 0);
    // Keys are lowered beyond ASCII too: "Ärger" gives "ärger". The example's lone LF has become
    // CR LF on loading.
    QCOMPARE(loaded.at(2).wordKey, u"alpha"_s);
    QCOMPARE(loaded.at(4).wordKey, u"ärger"_s);
    QCOMPARE(loaded.at(3).example, u"a\r\nb"_s);

    // Reduces a list to its current order. Numbers are unique here, unlike words and keys, so two
    // equal results mean the same words in the same places.
    const auto numbers = [](const WordList& list) {
        QList<int> out;
        for (int k = 1; k <= list.count(); ++k)
            out.append(list.at(k).number);
        return out;
    };
    // Fresh lists, so that most loaded words are still only stored when they are ordered.
    for (const SortOrder order : {SortOrder::AlphabetAscending, SortOrder::AlphabetDescending,
             SortOrder::NumberDescending, SortOrder::Random1}) {
        for (const FrequencyOrder frequency : {FrequencyOrder::None, FrequencyOrder::HighFirst}) {
            WordList fresh;
            QCOMPARE(loadDictionary(path, fresh, title).value, 0);
            // Two generators with the same seed let Random1 deal the same order to both lists.
            // They must be used in step: an extra draw for one list would make the random rows
            // differ although sorting is right.
            CrtRandom a(7);
            CrtRandom b(7);
            // appended is kept from pass to pass and still has the previous order, while fresh has
            // just been loaded. It is brought back to number order without frequency first, so
            // that ties and random orders start from the same sequence in both.
            appended.setSortOrder(SortOrder::NumberAscending);
            appended.setFrequencyOrder(FrequencyOrder::None);
            appended.requestSortOrder(SortOrder::NumberAscending, a);
            appended.sortWords(SortOrder::NumberAscending, a);
            fresh.sortWords(SortOrder::NumberAscending, b);
            appended.requestSortOrder(order, a);
            fresh.requestSortOrder(order, b);
            appended.requestFrequencyOrder(frequency, a);
            fresh.requestFrequencyOrder(frequency, b);
            // Runs before numbers() goes through at() for each word, so the meaning is asked of a
            // list that has been sorted but not yet read entry by entry.
            QCOMPARE(fresh.entryAt(1).first, u"意味%1"_s.arg(appended.at(1).number));
            QCOMPARE(numbers(fresh), numbers(appended));
        }
    }

    // A word changed through its entry stays changed, keeps its address, and is ordered by its
    // new keys.
    WordEntry& zoo = loaded.at(7);
    // Entry 7 is "Zoo". Number 100 must put it first in descending order, and the key "aaa" second
    // alphabetically. The word itself is not touched, so looking up number 100 still finds "Zoo".
    zoo.number = 100;
    zoo.wordKey = u"aaa"_s;
    zoo.meaning = u"変更"_s;
    CrtRandom random(1);
    loaded.requestSortOrder(SortOrder::NumberDescending, random);
    QCOMPARE(&loaded.at(1), &zoo);
    loaded.requestSortOrder(SortOrder::AlphabetAscending, random);
    QCOMPARE(loaded.at(2).number, 100); // "aaa" after "10th", before the two "alpha"s
    QCOMPARE(loaded.entryAt(2).first, u"変更"_s);
    QString found;
    loaded.wordByNumber(100, found);
    QCOMPARE(found, u"Zoo"_s);
    loaded.wordByNumber(2, found);
    QCOMPARE(found, u"alpha"_s);
}

void TestDictionary::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("FIFO") << u"fifo"_s;
    QTest::addRow("link to /dev/zero") << u"zero"_s;
    QTest::addRow("folder") << u"folder"_s;
}

// Whatever stands at the path, loading must come back with result 1, no words, and a message only
// in a Study reading. /dev/zero would supply bytes without end, so a reader has to look at the
// kind of file and not wait for its end.
void TestDictionary::notRegularFiles()
{
    QFETCH(QString, kind);
    const QString path = m_dir->filePath(u"d.dic"_s);
    // mkfifo() takes a path in the file system's encoding, so the QString is converted the way
    // QFile does it.
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == u"zero"_s)
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else
        QVERIFY(QDir().mkpath(path));

    // Nothing writes to the FIFO: a reader that waited for it would never return.
    for (const auto reading : {DictionaryReading::Study, DictionaryReading::Viewer}) {
        WordList words;
        QString title;
        const Status loaded = loadDictionary(path, words, title, reading);
        QCOMPARE(loaded.value, 1);
        QCOMPARE(shownMessages(loaded.messages),
            reading == DictionaryReading::Study ? QStringList{error(CannotOpen)} : QStringList{});
        QCOMPARE(words.count(), 0);
    }
}

void TestDictionary::sizeBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<DictionaryReading>("reading");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");

    const QStringList damaged{error(Damaged), warning(FewerThanEight)};
    QTest::addRow("file over 512 MiB") << u"huge"_s << DictionaryReading::Study << 3 << damaged;
    QTest::addRow("viewer: file over 512 MiB")
        << u"huge"_s << DictionaryReading::Viewer << 2 << QStringList{error(Damaged)};
    // The viewer takes records of empty columns, the smallest a body can hold.
    QTest::addRow("viewer: more records than a test record can name")
        << u"records"_s << DictionaryReading::Viewer << 2 << QStringList{error(Damaged)};
}

// Both kinds start with eight valid records, so the refusal comes from the size or the number of
// records and not from the content at the start.
void TestDictionary::sizeBounds()
{
    QFETCH(QString, kind);
    QFETCH(DictionaryReading, reading);

    const QString path = m_dir->filePath(u"d.dic"_s);
    {
        // The inner scope closes the file before it is loaded, which flushes what QFile still
        // buffers.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(plainImage(records(8))), 384 + 2 * records(8).size());
        if (kind == u"huge"_s) {
            // Sparse: the size is there, the disk space is not.
            QVERIFY(file.resize(qint64{512} * 1024 * 1024 + 1));
        } else {
            // An empty record is 12 TABs and CR LF: 14 units, 28 bytes. 256 chunks of 65,536
            // records make 469,762,048 bytes, or 448 MiB, which stays under the 512 MiB file
            // bound. So it is the limit on records that refuses this file, not the one on size.
            const QByteArray empty = utf16le(QString(12, u'\t') + u"\r\n"_s);
            const QByteArray chunk = empty.repeated(1 << 16);
            for (int i = 0; i < 256; ++i) // 16,777,216 more records
                QCOMPARE(file.write(chunk), chunk.size());
        }
    }
    WordList words;
    QString title;
    const Status loaded = loadDictionary(path, words, title, reading);
    QTEST(loaded.value, "result");
    QTEST(shownMessages(loaded.messages), "messages");
    QCOMPARE(words.count(), 0);
}

// Numbers are read leniently: leading space is skipped, one sign is taken, digits count until
// something else comes, and no digits give 0. Values outside int stop at its ends, so 2147483648
// reads as 2147483647. Nine and ten digits are the lengths around which an int can begin to
// overflow.
void TestDictionary::numericColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::addRow("space before") << u" 12"_s << 12;
    QTest::addRow("plus") << u"+7"_s << 7;
    QTest::addRow("minus") << u"-3"_s << -3;
    QTest::addRow("letter after") << u"4a"_s << 4;
    QTest::addRow("nothing") << QString() << 0;
    QTest::addRow("sign then space") << u"- 5"_s << 0;
    QTest::addRow("ideographic space") << u"\u30009"_s << 9;
    QTest::addRow("full-width digits") << u"１２"_s << 12;
    QTest::addRow("nine digits") << u"999999999"_s << 999999999;
    QTest::addRow("leading zeros") << u"000000042"_s << 42;
    QTest::addRow("ten digits") << u"1234567890"_s << 1234567890;
    QTest::addRow("digit then full-width digit") << u"1２"_s << 12;
    QTest::addRow("largest") << u"2147483647"_s << std::numeric_limits<int>::max();
    QTest::addRow("smallest") << u"-2147483648"_s << std::numeric_limits<int>::min();
    QTest::addRow("above the range") << u"2147483648"_s << std::numeric_limits<int>::max();
    QTest::addRow("far below the range") << u"-99999999999999999999999"_s << std::numeric_limits<int>::min();
}

void TestDictionary::numericColumns()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The same text in every integer column: number, wordForm, partOfSpeech, frequency, readingKind.
    const QString body = record({text, u"w"_s, QString(), u"m"_s, text, text, QString(), text, QString(), QString(),
        QString(), QString(), text});
    WordList words;
    QCOMPARE(
        parseBody(reinterpret_cast<const char16_t*>(body.utf16()), body.size(), words, DictionaryReading::Study).value,
        0);
    const WordEntry& e = words.at(1);
    QCOMPARE(e.number, value);
    QCOMPARE(e.wordForm, value);
    QCOMPARE(e.partOfSpeech, value);
    QCOMPARE(e.frequency, value);
    QCOMPARE(e.readingKind, value);
}

// The texts sit at the edges where storage may change form: U+00FF against U+0100 for one byte or
// two per letter, and 0x3FFE against 0x3FFF units for the length. 70,000 units is more than 16
// bits can count.
void TestDictionary::packedTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("one letter") << u"a"_s;
    QTest::addRow("Latin-1 letters, even length") << u"café Ü"_s;
    QTest::addRow("last Latin-1 letter") << u"\u00FFx"_s;
    QTest::addRow("first letter beyond Latin-1") << u"x\u0100"_s;
    QTest::addRow("Japanese") << u"彼女は明日^行く^。"_s;
    QTest::addRow("NUL inside") << QString(u"a\0b"_s);
    QTest::addRow("surrogate pair") << u"a\U0001F600"_s;
    QTest::addRow("longest one-unit length") << QString(0x3FFE, u'x');
    QTest::addRow("long Latin-1") << QString(0x3FFF, u'y');
    QTest::addRow("long Japanese") << QString(70000, u'長');
}

// Each text kind in every text column comes back as it was read, and the columns after it too.
void TestDictionary::packedTexts()
{
    QFETCH(QString, text);
    // The prefix makes the word one unit longer than the other texts, so every row tries two
    // neighbouring lengths. For the 0x3FFE row the word has 0x3FFF units.
    const QString word = u"W"_s + text;
    const QString body =
        record({u"1"_s, word, text, text, u"40000"_s, u"-2"_s, text, u"0"_s, text, text, text, text, u"32767"_s})
        + records(7, 2);
    WordList words;
    QString title;
    QCOMPARE(readDictionary(plainImage(body), words, title).value, 0);
    // The single-column calls come first, before at() asks for the whole entry, so both ways of
    // reading the list are covered. The later entries are checked at the end because a wrongly
    // measured text would shift what follows it.
    QCOMPARE(words.wordAt(1), word);
    QCOMPARE(words.wordViewAt(1), QStringView(word));
    QCOMPARE(words.meaningAt(1), text);
    QCOMPARE(words.entryAt(1), std::make_pair(text, text));
    const WordEntry& e = words.at(1);
    QCOMPARE(e.word, word);
    QCOMPARE(e.wordKey, makeWordKey(word));
    for (const QString* column :
        {&e.baseForm, &e.meaning, &e.spareText, &e.section, &e.occurrence, &e.example, &e.exampleTranslation})
        QCOMPARE(*column, text);
    // 40000 is beyond a signed 16-bit value, -2 is negative and 32767 is the largest signed 16-bit
    // value, so a column narrowed on storing would come back changed.
    QCOMPARE(e.wordForm, 40000);
    QCOMPARE(e.partOfSpeech, -2);
    QCOMPARE(e.readingKind, 32767);
    QCOMPARE(words.at(2).word, u"word2"_s);
    QCOMPARE(words.at(8).example, u"An example."_s);
}

// The file is read in pieces: records cut at every place by a piece's end, and one longer than a
// piece, come out as from the whole image in memory.
void TestDictionary::piecesReadAsTheWhole()
{
    // The unit after each CR is a digit, so that one taken for the next record's shows in its number.
    QString records;
    // chopped(1) drops the LF and '7' takes its place after the CR. The parser must skip that
    // unit: if it were taken for text, record 12 would come out as number 712. Inside this
    // function records is this string and hides the helper of the same name.
    for (int i = 1; records.size() < 1'200'000; ++i)
        records += record({QString::number(i), u"w%1"_s.arg(i), QString(), u"意%1"_s.arg(i), u"1"_s, u"2"_s, QString(),
                              QString::number(i % 5), QString(), QString(), u"a\nb"_s, QString(), u"0"_s})
                       .chopped(1)
                   + u'7';
    // The meaning alone is 3,000,000 bytes, so this record spans several reads. It stands between
    // two runs of short records, which checks that reading falls back into step after it.
    const QString longRecord = record({u"0"_s, u"long"_s, QString(), QString(1'500'000, u'長'), u"0"_s, u"0"_s,
        QString(), u"0"_s, QString(), QString(), QString(), QString(), u"0"_s});
    const QString path = m_dir->filePath(u"d.dic"_s);
    QString title;
    // A first record longer by one unit each time moves every later record by one past the pieces' ends.
    for (int pad = 0; pad < 24; ++pad) {
        // Numbers repeat in this body, since the same run stands on both sides of the long record.
        // The lists are therefore compared by position and not by number.
        const QString body = record(1, u"first"_s + QString(pad, u'x'), u"m"_s) + records + longRecord + records;
        const QByteArray image = plainImage(body);
        QVERIFY(writeImage(path, image));
        WordList fromFile;
        WordList fromImage;
        const Status fileLoad = loadDictionary(path, fromFile, title);
        QCOMPARE(fileLoad.value, 0);
        QCOMPARE(fileLoad.messages.size(), 0);
        QCOMPARE(readDictionary(image, fromImage, title).value, 0);
        QCOMPARE(fromFile.count(), fromImage.count());
        // All columns of an entry are compared as one value, and a failure names the pad and the
        // entry. That is enough to rebuild the one body that went wrong.
        for (int k = 1; k <= fromFile.count(); ++k) {
            if (recordColumns(fromFile.at(k)) != recordColumns(fromImage.at(k)))
                QFAIL(qPrintable(u"pad %1, entry %2 differs"_s.arg(pad).arg(k)));
        }
    }
}

// A LF without a CR before it gains one; an existing CR LF and a lone CR are left as they are. In
// the long text the LFs stand at units 7 and 16, the last of one eight-unit step and the first of
// another, and the CR LF at 23 and 24 lies across a step's edge.
void TestDictionary::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");

    QTest::addRow("lone LF") << u"a\nb"_s << u"a\r\nb"_s;
    QTest::addRow("CR LF") << u"a\r\nb"_s << u"a\r\nb"_s;
    QTest::addRow("lone CR stays") << u"a\rb"_s << u"a\rb"_s;
    QTest::addRow("CR before CR LF") << u"a\r\r\nb"_s << u"a\r\r\nb"_s;
    QTest::addRow("two LF") << u"\n\n"_s << u"\r\n\r\n"_s;
    // Line ends on either side of every eight-unit step of a long text.
    QTest::addRow("long text") << u"abcdefg\nhijklmno\npqrstu\r\nvwxyz0123456789\n"_s
                               << u"abcdefg\r\nhijklmno\r\npqrstu\r\nvwxyz0123456789\r\n"_s;
}

void TestDictionary::lineEnds()
{
    QFETCH(QString, text);
    // Columns 1 to 12 may hold CR and LF; only the example and its translation are normalised.
    const QString body =
        record({u"1"_s, u"w"_s, QString(), u"m"_s, u"0"_s, u"0"_s, text, u"0"_s, text, QString(), text, text, u"0"_s})
        + records(1, 2);
    WordList words;
    QCOMPARE(
        parseBody(reinterpret_cast<const char16_t*>(body.utf16()), body.size(), words, DictionaryReading::Study).value,
        0);
    QCOMPARE(words.count(), 2);
    const WordEntry& e = words.at(1);
    QCOMPARE(e.spareText, text);
    QCOMPARE(e.section, text);
    QTEST(e.example, "normalised");
    QTEST(e.exampleTranslation, "normalised");
    QCOMPARE(words.at(2).number, 2);
}

// Feeds parseBody() hand-made bodies at the limits of the record grammar. Each block has its own
// list, because the parser appends to the one it is given.
void TestDictionary::grammarBoundaries()
{
    const auto parse = [](const QString& body, WordList& words) {
        return parseBody(reinterpret_cast<const char16_t*>(body.utf16()), body.size(), words, DictionaryReading::Study)
            .value;
    };
    // Its first TAB closes the word and its last closes column 12, so whatever is put after it is
    // column 13. It supplies the meaning "m", without which a Study reading would fail for another
    // reason.
    const QString tail = u"\t\tm\t0\t0\t\t0\t\t\t\t\t"_s; // columns 3 to 12 after the word

    {
        // Column 13 runs to the CR, TABs included; the next record follows normally.
        WordList words;
        QCOMPARE(parse(u"1\tw"_s + tail + u"5\tjunk\t\r\n"_s + records(1, 2), words), 0);
        QCOMPARE(words.count(), 2);
        // Column 13 is "5", TAB, "junk", TAB as a whole; the number ends at the first character
        // that is not a digit, which leaves 5.
        QCOMPARE(words.at(1).readingKind, 5);
        QCOMPARE(words.at(2).word, u"word2"_s);
    }
    {
        // Terminators are whole code units: U+0941 U+0D00 holds the bytes 09 00 across two units,
        // and U+0A0D is the byte pair of CR LF.
        const QString odd = u"\u0941\u0D00\u0A0D\u0900"_s;
        WordList words;
        QCOMPARE(parse(u"1\t"_s + odd + tail + u"0\r\n"_s, words), 0);
        QCOMPARE(words.count(), 1);
        QCOMPARE(words.at(1).word, odd);
    }
    {
        // The unit after the CR is skipped without being looked at.
        WordList words;
        // X stands where LF normally does. Were it kept, it would open the next record's number
        // column, and "X2" would read as 0 instead of 2.
        QCOMPARE(parse(u"1\tw"_s + tail + u"0\rX"_s + records(1, 2), words), 0);
        QCOMPARE(words.count(), 2);
        QCOMPARE(words.at(2).number, 2);
    }
    {
        // A body that ends inside a record: the missing columns are empty.
        WordList words;
        QCOMPARE(parse(u"1\tw\t\tm\t4"_s, words), 0);
        QCOMPARE(words.count(), 1);
        QCOMPARE(words.at(1).wordForm, 4);
        QCOMPARE(words.at(1).example, QString());
        WordList endsAtCr;
        // The body ends right at the CR, so there is no unit after it to skip. The parser must
        // neither read past the end nor begin a further record.
        QCOMPARE(parse(u"1\tw"_s + tail + u"7\r"_s, endsAtCr), 0);
        QCOMPARE(endsAtCr.count(), 1);
        QCOMPARE(endsAtCr.at(1).readingKind, 7);
    }
    {
        // Columns longer than 999 units are kept whole.
        const QString longMeaning(1500, u'長');
        WordList words;
        QCOMPARE(parse(u"1\tw\t\t"_s + longMeaning + u"\t0\t0\t\t0\t\t\t\t\t0\r\n"_s, words), 0);
        QCOMPARE(words.at(1).meaning, longMeaning);
    }
    {
        // Parsing stops at the failing record, which stays appended for the caller's count.
        WordList words;
        // The third record has no word, so the result is 2 and the three records after it are not
        // reached. The count is 3, two good ones and the failing one.
        QCOMPARE(parse(records(2) + u"3\t"_s + tail + u"0\r\n"_s + records(3, 4), words), 2);
        QCOMPARE(words.count(), 3);
        WordList none;
        QCOMPARE(parse(QString(), none), 0);
        QCOMPARE(none.count(), 0);
    }
}

// Writes the same entries plain and encoded and expects both files to load alike. Examples use CR
// LF from the start, because a lone LF would be changed on loading and the comparison with the
// entries would fail.
void TestDictionary::encodedRoundTrip()
{
    QList<WordEntry> entries;
    // Numbers are tens so they cannot be confused with positions, and frequencies are negative to
    // carry a sign through. wordKey is not set, since the loader derives it from the word. Nine
    // entries clear the minimum of eight.
    for (int i = 1; i <= 9; ++i) {
        WordEntry e;
        e.number = i * 10;
        e.word = u"Word%1"_s.arg(i);
        e.baseForm = u"word"_s;
        e.meaning = u"意味%1"_s.arg(i);
        e.wordForm = i % 7 + 1;
        e.partOfSpeech = i % 10 + 1;
        e.spareText = u"spare"_s;
        e.frequency = -i;
        e.section = u"Unit %1"_s.arg(i);
        e.occurrence = u"p.%1"_s.arg(i);
        e.example = u"Line one.\r\nLine ^two^."_s;
        e.exampleTranslation = u"一行目。\r\n^二^行目。"_s;
        e.readingKind = i % 3;
        entries.append(e);
    }
    const QString plainPath = m_dir->filePath(u"plain.dic"_s);
    const QString encodedPath = m_dir->filePath(u"encoded.dic"_s);
    QCOMPARE(writeDictionary(plainPath, u"単語集"_s, entries, DictionaryStorage::Plain), DictionaryWriteError::None);
    QCOMPARE(
        writeDictionary(encodedPath, u"単語集"_s, entries, DictionaryStorage::Encoded), DictionaryWriteError::None);

    QFile plainFile(plainPath);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    QFile encodedFile(encodedPath);
    QVERIFY(encodedFile.open(QIODevice::ReadOnly));
    // Reading the header moves the file position to 384, so the later readAll() returns the body
    // alone. decodedSize counts the header too, which is why it equals the size of the whole plain
    // file.
    const DicHeader encodedHeader = DicHeader::read(encodedFile.read(384));
    QVERIFY(encodedHeader.encoded);
    QCOMPARE(encodedHeader.decodedSize, static_cast<std::uint64_t>(plainFile.size()));
    // Shows that the body really was transformed. Without it, a writer that stored plain text
    // under an encoded flag might not be noticed here.
    QVERIFY(encodedFile.readAll() != plainFile.readAll().sliced(384));

    WordList plain;
    WordList decoded;
    QString plainTitle;
    QString decodedTitle;
    const Status plainLoad = loadDictionary(plainPath, plain, plainTitle);
    const Status decodedLoad = loadDictionary(encodedPath, decoded, decodedTitle);
    QCOMPARE(plainLoad.value, 0);
    QCOMPARE(decodedLoad.value, 0);
    QCOMPARE(plainLoad.messages.size() + decodedLoad.messages.size(), 0);
    QCOMPARE(decodedTitle, u"単語集"_s);
    QCOMPARE(decoded.count(), static_cast<int>(entries.size()));
    for (int i = 1; i <= decoded.count(); ++i) {
        const WordEntry& want = entries.at(i - 1);
        for (const WordList* list : {&plain, &decoded}) {
            const WordEntry& got = list->at(i);
            QCOMPARE(got.number, want.number);
            QCOMPARE(got.word, want.word);
            QCOMPARE(got.wordKey, want.word.toLower());
            QCOMPARE(got.baseForm, want.baseForm);
            QCOMPARE(got.meaning, want.meaning);
            QCOMPARE(got.wordForm, want.wordForm);
            QCOMPARE(got.partOfSpeech, want.partOfSpeech);
            QCOMPARE(got.spareText, want.spareText);
            QCOMPARE(got.frequency, want.frequency);
            QCOMPARE(got.section, want.section);
            QCOMPARE(got.occurrence, want.occurrence);
            QCOMPARE(got.example, want.example);
            QCOMPARE(got.exampleTranslation, want.exampleTranslation);
            QCOMPARE(got.readingKind, want.readingKind);
        }
    }
}

// Each row pairs an image with a library variant. Decoding takes two steps, decompressing and then
// exchanging the halves of each byte, and a variant lacking one of them shows what the loader does
// then. Study ends in result 3 when no body comes out, while Viewer reports the trouble and still
// returns 0 with no words.
void TestDictionary::decoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("library"); // fixture variant, "" for none at all, "real" for ours
    QTest::addColumn<DictionaryReading>("reading");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("count");

    const auto Study = DictionaryReading::Study;
    const auto Viewer = DictionaryReading::Viewer;
    const QByteArray encoded = encodedImage(records(8));
    // Compressed without exchanging the halves: decoding alone gives the plain body.
    const QByteArray unexchanged = header(u"T"_s, true, 384 + 2 * records(8).size())
                                   + CodexaLibrary::encode(exchanged(utf16le(records(8)))).value();
    // The twelve digits at 113 are replaced by twelve others, so the image keeps its length and
    // only the claimed size changes. The compressed body stays valid, which leaves the size as the
    // one ground for refusal.
    QByteArray huge = encoded;
    huge.replace(113, 12, "FFFFFFFFFFFF");
    QByteArray overLimit = encoded;
    overLimit.replace(113, 12, QByteArray::number(DicHeader::kMaxDecodedSize + 1, 16).rightJustified(12, '0'));
    // An encoded dictionary may claim as much as a plain file may hold.
    QByteArray fileBound = encoded;
    // The claimed size is an upper bound and not an exact one: eight small records decode under
    // the largest permitted claim and load with result 0.
    fileBound.replace(113, 12, QByteArray::number(DicHeader::kMaxFileSize, 16).rightJustified(12, '0'));

    QTest::addRow("library missing") << encoded << QString() << Study << 3
                                     << QStringList{warning(DecodingFailed), warning(FewerThanEight)} << 0;
    QTest::addRow("viewer: library missing")
        << encoded << QString() << Viewer << 0 << QStringList{warning(DecodingFailed)} << 0;
    QTest::addRow("the two fixed calls only") << encoded << u"fixed_only"_s << Study << 0 << QStringList{} << 8;
    // The fixed call would write all the frame holds; a frame larger than the buffer is refused.
    QByteArray understated = encodedImage(records(400));
    // 384 + 16 is 400, written as 000000000190. The 400 records take more than 40,000 bytes, while
    // a claim of 400 gives a buffer of 400 + 2048 = 2448.
    understated.replace(113, 12, QByteArray::number(384 + 16, 16).rightJustified(12, '0'));
    QTest::addRow("fixed calls only, frame larger than the buffer")
        << understated << u"fixed_only"_s << Study << 3 << QStringList{error(Damaged), warning(FewerThanEight)} << 0;
    // The claimed size is right here and the data is sound. It is refused because the frame does
    // not say how much it holds, and the fixed call could not be kept within the buffer.
    QTest::addRow("viewer: fixed calls only, frame size not recorded")
        << header(u"T"_s, true, 384 + 2 * records(8).size()) + frameWithoutContentSize(exchanged(utf16le(records(8))))
        << u"fixed_only"_s << Viewer << 2 << QStringList{error(Damaged)} << 0;
    QTest::addRow("no decoding export") << encoded << u"exchange_only"_s << Study << 3
                                        << QStringList{warning(ExportMissing), warning(FewerThanEight)} << 0;
    // The body was compressed without the exchange, so skipping that step leaves readable text.
    // The missing export gives a warning, and the eight words still load.
    QTest::addRow("no Exchange4bit: first call's body parsed as it is")
        << unexchanged << u"decompress_only"_s << Study << 0 << QStringList{warning(ExportMissing)} << 8;
    // The same warning comes twice, once for each of the two calls that cannot be found, before
    // the count of records adds its own.
    QTest::addRow("no exports at all") << encoded << u"no_exports"_s << Study << 3
                                       << QStringList{warning(ExportMissing), warning(ExportMissing),
                                              warning(FewerThanEight)}
                                       << 0;
    QTest::addRow("viewer: no exports at all") << encoded << u"no_exports"_s << Viewer << 0
                                               << QStringList{warning(ExportMissing), warning(ExportMissing)} << 0;
    QTest::addRow("huge decodedSize") << huge << u"real"_s << Study << 3
                                      << QStringList{error(Damaged), warning(FewerThanEight)} << 0;
    QTest::addRow("decodedSize over the limit")
        << overLimit << u"real"_s << Study << 3 << QStringList{error(Damaged), warning(FewerThanEight)} << 0;
    QTest::addRow("viewer: huge decodedSize") << huge << u"real"_s << Viewer << 2 << QStringList{error(Damaged)} << 0;
    QTest::addRow("decodedSize at the file bound") << fileBound << u"real"_s << Study << 0 << QStringList{} << 8;
}

void TestDictionary::decoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, library);
    QFETCH(DictionaryReading, reading);

    const QString path = m_dir->filePath(u"d.dic"_s);
    QVERIFY(writeImage(path, file));
    // An empty name selects the folder without a library, "real" leaves the default search folder
    // alone, and any other name selects a fixture. The fixture must be present, since a missing
    // one would look like the "library missing" case and fail with a confusing message.
    if (library.isEmpty())
        CodexaLibrary::setSearchFolder(m_emptyFolder->path());
    else if (library != u"real"_s) {
        QVERIFY2(QFile::exists(fixtureFolder(library) + u'/' + CodexaLibrary::fileName()),
            "build the codexa_fixture_* targets");
        CodexaLibrary::setSearchFolder(fixtureFolder(library));
    }

    WordList words;
    QString title;
    const Status loaded = loadDictionary(path, words, title, reading);
    QTEST(loaded.value, "result");
    QTEST(shownMessages(loaded.messages), "messages");
    QTEST(words.count(), "count");
    // Holds for the failing rows too: the title comes from the header and is taken over before the
    // body is decoded.
    QCOMPARE(title, u"T"_s);
    if (words.count() > 0)
        QCOMPARE(words.at(8).word, u"word8"_s);
}

void TestDictionary::oversizeBodyRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("count");

    // The body decodes to far more than decodedSize + 2048 bytes.
    const QString big = records(400);
    // The claim covers the header and 16 more bytes, so the buffer has 2448 bytes, while the body
    // needs more than 40,000. The two refused rows differ in whether the frame itself reveals
    // that.
    const qsizetype small = 384 + 16;
    QByteArray declared = encodedImage(big);
    declared.replace(113, 12, QByteArray::number(small, 16).rightJustified(12, '0'));
    // The frame is made by hand from raw blocks, so the halves have to be exchanged here. Decoding
    // undoes it and gets the plain records back.
    const QByteArray payload = exchanged(utf16le(big));
    QTest::addRow("size recorded in the frame") << declared << 3 << 0;
    QTest::addRow("size not recorded in the frame")
        << header(u"T"_s, true, small) + frameWithoutContentSize(payload) << 3 << 0;
    // The same frame with room enough decodes, so the refusal above is the capacity's doing.
    QTest::addRow("size not recorded, room enough")
        << header(u"T"_s, true, 384 + payload.size()) + frameWithoutContentSize(payload) << 0 << 400;
}

// Checks the refusal twice, through the loader and by calling decodeBody() on a buffer whose
// surroundings can be inspected. The row with enough room takes the same path and must yield all
// 400 records.
void TestDictionary::oversizeBodyRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(int, count);

    const QString path = m_dir->filePath(u"d.dic"_s);
    QVERIFY(writeImage(path, file));

    // Through the loader: its buffer is exactly decodedSize + 2048, so the sanitizer build
    // catches any write past it.
    WordList words;
    QString title;
    const Status loaded = loadDictionary(path, words, title);
    QTEST(loaded.value, "result");
    QCOMPARE(words.count(), count);
    QCOMPARE(shownMessages(loaded.messages), count ? QStringList{} : QStringList{warning(FewerThanEight)});

    // Directly, with a guard area after the buffer that must stay untouched.
    const qsizetype capacity = static_cast<qsizetype>(DicHeader::read(file).decodedSize) + 2048;
    // The guard lies directly behind the capacity given to decodeBody() and is filled with 0xA5,
    // as is the buffer. A write of up to 64 KiB past the end changes it, and the last comparison
    // finds that even in a build without a sanitizer.
    constexpr qsizetype kGuard = 64 * 1024;
    QByteArray buffer(capacity + kGuard, '\xA5');
    const qsizetype length = decodeBody(file.constData(), file.size(), buffer.data(), capacity).value;
    // Ties the length to the row's outcome: a refused body leaves 384, an accepted one gives more.
    // The capacity check that follows applies to both.
    QCOMPARE(length > 384, count > 0); // 384: the header alone, nothing decoded
    QVERIFY(length <= capacity);
    QCOMPARE(buffer.sliced(capacity), QByteArray(kGuard, '\xA5'));
}

void TestDictionary::listDictionaries()
{
    QStringList names{u"stale"_s};
    // The leading :: is needed because the test method has the same name and would otherwise hide
    // the function. The "stale" entry shows that the list is emptied before it is filled, and a
    // folder that does not exist counts as one with no dictionaries.
    QCOMPARE(::listDictionaries(m_emptyFolder->path(), names), 0);
    QVERIFY(names.isEmpty());
    QCOMPARE(::listDictionaries(m_dir->filePath(u"absent"_s), names), 0);

    const QDir dir(m_dir->path());
    // The files are empty, so a name is listed for its extension without the content being looked
    // at. Just the last extension is removed: "unit.2.dic" gives "unit.2", while "old.dic.bak"
    // does not qualify.
    for (const QString& name :
        {u"Sample_EN-JP.dic"_s, u"unit.2.dic"_s, u"notes.txt"_s, u"upper.DIC"_s, u"c.Dic"_s, u"old.dic.bak"_s}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(dir.mkdir(u"folder.dic"_s));
    // The extension's case does not matter (files copied from a Windows share keep theirs).
    QCOMPARE(::listDictionaries(dir.path(), names), 4);
    // The order of the names is not part of what is tested, so they are sorted first. QStringList
    // sorts by code unit by default, which puts "Sample_EN-JP" before the lower-case names.
    names.sort();
    QCOMPARE(names, (QStringList{u"Sample_EN-JP"_s, u"c"_s, u"unit.2"_s, u"upper"_s}));
}

// A refused write must leave no file behind, so the path is checked after the title and encoding
// refusals. The file from the accepted title is removed first, as it would otherwise spoil that
// check.
void TestDictionary::writerRefusals()
{
    const QString path = m_dir->filePath(u"w.dic"_s);
    const QList<WordEntry> none;
    // 23 units is the longest title the header can hold. The writer also accepts an empty list of
    // entries, although a Study reading would turn such a file down.
    QCOMPARE(writeDictionary(path, QString(23, u'題'), none, DictionaryStorage::Plain), DictionaryWriteError::None);
    QVERIFY(QFile::remove(path));
    QCOMPARE(
        writeDictionary(path, QString(24, u'題'), none, DictionaryStorage::Plain), DictionaryWriteError::TitleTooLong);
    QVERIFY(!QFile::exists(path));

    WordEntry tabbed;
    tabbed.word = u"a\tb"_s;
    tabbed.meaning = u"m"_s;
    // A TAB inside a word would be read back as the end of its column and shift the rest of the
    // record, so the writer refuses it.
    QCOMPARE(writeDictionary(path, u"T"_s, {tabbed}, DictionaryStorage::Plain), DictionaryWriteError::TabInField);

    // With no library to be found, encoding cannot start. The plain body is sound, which leaves
    // the missing library as the reason for the error.
    CodexaLibrary::setSearchFolder(m_emptyFolder->path());
    QCOMPARE(writeDictionaryBody(path, u"T"_s, utf16le(records(8)), DictionaryStorage::Encoded),
        DictionaryWriteError::EncodingFailed);
    QVERIFY(!QFile::exists(path));
}

// Runs with a QCoreApplication and no GUI. The application object has to exist before
// fixtureFolder() can ask for the program's folder.
QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
