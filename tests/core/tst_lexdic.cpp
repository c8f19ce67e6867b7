/*
 * Tests the lexdic tool from end to end: tables and hand-made dictionary images are written to a
 * temporary folder, build, check or dump runs on them, and the exit code, both output streams and
 * the files left behind are compared with what is expected. Some tests also load the result with
 * loadDictionary(), so that the tool is not judged by its own output alone. The tests share one
 * folder and reuse file names in it, so each test writes the inputs it needs itself. Cases that
 * depend on the environment, limits or system calls of a process start one with QProcess.
 */
#include "core/authoring/DictionaryTable.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"
#include "support/LexdicRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the first line of the TSV tables built here and as the first line expected from
// dump, which is compared byte for byte. A change to a column name or its place must therefore
// match what the tool prints.
const QByteArray kHeader = "number\tword\tbaseForm\tmeaning\twordForm\tpartOfSpeech\tspareText\tfrequency\tsection\t"
                           "occurrence\texample\texampleTranslation\treadingKind\n";

// Ten words in the form dump prints: escapes, multi-line examples, equal keys, equal frequencies.
const QByteArray kTable =
    kHeader
    + "1\ttake\ttake\t取る\t1\t5\t\t3\tUnit 1\tp.14\tI ^take^ the bus.\\r\\nEvery "
      "day.\t私はバスに^乗る^。\\r\\n毎日。\t0\n"
      "2\tTake\ttake\t取る（文頭）\t1\t5\tnote\\nsecond line\t1\tUnit 1\tp.15\t\t\t0\n"
      "3\tback\\\\slash\tback\\\\slash\t逆斜線\t0\t1\t\t3\tUnit 1\tp.16\ta\\rb\t\t2\n"
      "4\tapple\tapple\tりんご\t1\t1\t\t5\tUnit 2\tp.20\tAn ^apple^ a day.\tりんごを一日一個。\t0\n"
      "5\t10th\t10th\t十番目\t0\t3\t\t1\tUnit 2\tp.21\t\t\t0\n"
      "6\tcafé\tcafé\t喫茶店\t1\t1\t\t5\tUnit 2\tp.22\t\t\t0\n"
      "7\trun\trun\t走る\t1\t5\t\t2\tUnit 3\tp.30\tI ^run^.\\r\\n\\r\\nFast.\t私は^走る^。\t0\n"
      "8\tran\trun\t走った\t2\t5\t\t2\tUnit 3\tp.31\t\t\t0\n"
      "-9\tzebra\tzebra\tシマウマ\t1\t1\t\t0\tUnit 4\tp.40\t\t\t0\n"
      "10\tquick\tquick\t速い\t1\t3\t\t3\tUnit 4\tp.41\t\t\t0\n";

// A minimal valid line with the given number, word and meaning.
QByteArray tsvLine(int number, const QByteArray& word, const QByteArray& meaning = "意味")
{
    // Fills thirteen cells to match kHeader. The word is repeated as the base form because an
    // empty base form reads back as the word, and the line would then not be dumped as it was
    // written.
    return QByteArray::number(number) + '\t' + word + '\t' + word + '\t' + meaning + "\t0\t0\t\t0\t\t\t\t\t0\n";
}

QByteArray linesTable(int words)
{
    QByteArray table = kHeader;
    for (int i = 1; i <= words; ++i)
        table += tsvLine(i, "w" + QByteArray::number(i));
    return table;
}

// A dictionary file image made here byte by byte: header fields, then the body as UTF-16LE.
QByteArray dicImage(const QString& body, const QString& magic = u"This is a WordData."_s)
{
    // The whole header starts as zeros, so what is not set below stays 0, the flag at
    // kEncodedFlagOffset included, and the texts put into it are followed by zeros.
    QByteArray image(DicHeader::kSize, '\0');
    // FF FE is the byte order mark of UTF-16LE.
    image[0] = '\xFF';
    image[1] = '\xFE';
    // Writes each UTF-16 unit low byte first. The offset counts bytes while i counts units, hence
    // the factor 2. It overwrites bytes and does not make room, so the image must already reach
    // past the end of the text.
    const auto putUnits = [&image](qsizetype offset, const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            image[offset + 2 * i] = static_cast<char>(text[i].unicode() & 0xFF);
            image[offset + 2 * i + 1] = static_cast<char>(text[i].unicode() >> 8);
        }
    };
    // The text follows the two bytes of the mark. The default magic has 19 units, so it fills
    // bytes 2 to 39 and ends before the next text at byte 48.
    putUnits(2, magic);
    putUnits(48, u"試験"_s);
    // The image has to grow by two bytes for each unit before putUnits may write the body behind
    // the header. The lambda holds the image by reference and so sees the longer array.
    QByteArray bodyBytes(2 * body.size(), '\0');
    image += bodyBytes;
    putUnits(DicHeader::kSize, body);
    return image;
}

// Makes count records ending in CR LF. The two positions count from 1, as i does, so the default 0
// matches no record and leaves all words and meanings filled. For example, records(9, 0, 9) has
// nine words and lacks just the ninth meaning.
QString records(int count, int emptyWordAt = 0, int emptyMeaningAt = 0)
{
    QString body;
    for (int i = 1; i <= count; ++i)
        body += u"%1\t%2\t\t%3\t0\t0\t\t0\t\t\t\t\t0\r\n"_s.arg(i)
                    .arg(i == emptyWordAt ? QString() : u"w%1"_s.arg(i))
                    .arg(i == emptyMeaningAt ? QString() : u"m"_s);
    return body;
}

} // namespace

// QtTest runs the private slots in the order they are declared, initTestCase() before the others,
// and calls a slot ending in _data to fill the table of the test it is named after. If
// initTestCase() fails, the tests after it are not run.
class TestLexdic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildCheckAndDumpTsv_data();
    void buildCheckAndDumpTsv();
    void buildFromSpreadsheetCsv();
    void buildRefusesAndWritesNothing_data();
    void buildRefusesAndWritesNothing();
    void checkReportsLoaderResults_data();
    void checkReportsLoaderResults();
    void dumpOrderingsAsTheMenuApplies_data();
    void dumpOrderingsAsTheMenuApplies();
    void dumpFrequencyOrderKeepsNumberOrderInTies();
    void badArgumentsAndMissingFiles_data();
    void badArgumentsAndMissingFiles();
    void withoutTheDecodingLibrary();
    void buildWarnsOfNumbersRecordsCannotHold();
    void sampleDictionaryIsBuilt();
    void byteOrderMarksInCellsKept();
    void inputsThatAreNotTablesOrDictionaries();
    void allocationFailureIsAnswered();
    void staleTemporariesAreRemoved();
    void newDictionaryReachesTheDiskBeforeItsName();
    void processGivesWhatTheCommandsGive_data();
    void processGivesWhatTheCommandsGive();
    void processKeepsOutputAndMessagesInOrder();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    QString buildDictionary(const QByteArray& table, const QString& name = u"words"_s);

    QTemporaryDir m_dir;
};

void TestLexdic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(lexdicPath()), qPrintable(lexdicPath()));
}

// Replaces a file of the same name and returns its path even when writing failed. The failure is
// just logged, because the QtTest checks leave a function with a plain return and cannot be used
// in one that gives back a value. The file is closed, and so flushed, when it goes out of scope,
// before a caller hands the path to the tool.
QString TestLexdic::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning() << "cannot write" << path;
    return path;
}

// Returns the path whether or not the build succeeded, and a failed build shows up as a warning
// followed by a failure in the test that uses the file. With a name used before, the earlier table
// and dictionary are built over, so tests running this for each row pass a name of their own.
QString TestLexdic::buildDictionary(const QByteArray& table, const QString& name)
{
    const QString tablePath = writeFile(name + u".tsv"_s, table);
    const QString dicPath = m_dir.filePath(name + u".dic"_s);
    const LexdicRun run = runLexdic({u"build"_s, tablePath, u"-o"_s, dicPath, u"--title"_s, u"単語"_s});
    if (run.exitCode != 0)
        qWarning() << "build failed:" << run.err;
    return dicPath;
}

void TestLexdic::buildCheckAndDumpTsv_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addRow("plain") << false;
    QTest::addRow("encoded") << true;
}

// Takes a table through build, check and dump and expects the same bytes back. That works because
// kTable is already written the way dump prints, escapes included; a row added to it must keep to
// that form.
void TestLexdic::buildCheckAndDumpTsv()
{
    QFETCH(bool, encode);
    const QString tablePath = writeFile(u"table.tsv"_s, kTable);
    const QString dicPath = m_dir.filePath(encode ? u"encoded.dic"_s : u"plain.dic"_s);
    QStringList arguments{u"build"_s, tablePath, u"-o"_s, dicPath, u"--title"_s, u"中学英単語 Unit 1-4"_s};
    if (encode)
        arguments << u"--encode"_s;
    const LexdicRun build = runLexdic(arguments);
    QCOMPARE(build.exitCode, 0);

    QFile file(dicPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    // The header has to tell whether the body is encoded. Without this check, a build that ignored
    // --encode would still pass the round trip below.
    QCOMPARE(image.at(DicHeader::kEncodedFlagOffset), encode ? '\1' : '\0');

    const LexdicRun check = runLexdic({u"check"_s, dicPath});
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.out, QByteArray("result: 0\n"));

    const LexdicRun dump = runLexdic({u"dump"_s, dicPath});
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out, kTable);

    // What the study program sees, read without the tool.
    WordList words;
    QString title;
    const Status loaded = loadDictionary(dicPath, words, title);
    QCOMPARE(loaded.value, 0);
    QCOMPARE(title, u"中学英単語 Unit 1-4"_s);
    QCOMPARE(words.count(), 10);
    // Positions in the list count from 1, so this is the first word. The table holds the escape as
    // the characters \r\n, and here it must have become a real CR LF.
    QCOMPARE(words.at(1).example, u"I ^take^ the bus.\r\nEvery day."_s);
    // The table has two backslashes, each of them written twice in the C++ literal, and they stand
    // for one in the word. The literal here is that single backslash.
    QCOMPARE(words.at(3).word, u"back\\slash"_s);
    QVERIFY(loaded.messages.isEmpty());
}

// Covers what quoting allows in a CSV cell: commas, line breaks and doubled quotes. The dump must
// show the same words in the tab-separated form, where quotes are plain characters and line breaks
// are escapes.
void TestLexdic::buildFromSpreadsheetCsv()
{
    // As a spreadsheet saves it: BOM, CR LF between records, LF inside quoted cells.
    QByteArray csv = "\xEF\xBB\xBFnumber,word,baseForm,meaning,wordForm,partOfSpeech,spareText,frequency,section,"
                     "occurrence,example,exampleTranslation,readingKind\r\n"
                     "1,say,say,\"言う, 話す\",1,5,,2,Unit 1,p.1,\"He said, \"\"Hi.\"\"\nThen "
                     "left.\",\"彼は「やあ」と言った。\n去った。\",0\r\n"
                     "2,\"a \"\"quoted\"\" word\",a,引用,0,0,\"two\nlines\",0,,,,,0\r\n";
    // A bare LF inside a cell is treated by column: in the example and its translation it becomes
    // CR LF, while in spareText it stays LF, so that \r\n is expected in the first and \n in the
    // second.
    QByteArray expected = kHeader
                          + "1\tsay\tsay\t言う, 話す\t1\t5\t\t2\tUnit 1\tp.1\tHe said, \"Hi.\"\\r\\nThen "
                            "left.\t彼は「やあ」と言った。\\r\\n去った。\t0\n"
                            "2\ta \"quoted\" word\ta\t引用\t0\t0\ttwo\\nlines\t0\t\t\t\t\t0\n";
    // Words 3 to 8 bring the table to eight, the fewest that build accepts; the row with seven
    // words in the refusal test shows the other side of that limit.
    for (int i = 3; i <= 8; ++i) {
        csv += QByteArray::number(i) + ",w" + QByteArray::number(i) + ",w" + QByteArray::number(i)
               + ",意味,0,0,,0,,,,,0\r\n";
        expected += tsvLine(i, "w" + QByteArray::number(i));
    }
    const QString tablePath = writeFile(u"sheet.csv"_s, csv);
    const QString dicPath = m_dir.filePath(u"sheet.dic"_s);
    QCOMPARE(runLexdic({u"build"_s, tablePath, u"-o"_s, dicPath, u"--title"_s, u"表"_s}).exitCode, 0);
    QCOMPARE(runLexdic({u"check"_s, dicPath}).out, QByteArray("result: 0\n"));
    QCOMPARE(runLexdic({u"dump"_s, dicPath}).out, expected);
}

void TestLexdic::buildRefusesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // As long as a title may be. The row with the empty word uses it as it is and must be refused
    // for the word, not the title; one character more makes the row that is refused for its title.
    const QString longest(DicHeader::kMaxTitleUnits, u'題');
    // Nine words, so that even without the damaged one there are eight, and the refusal cannot
    // come from the count.
    QByteArray emptyWord = linesTable(9);
    emptyWord.replace("6\tw6\tw6\t", "6\t\tw6\t");
    QByteArray emptyMeaning = linesTable(9);
    emptyMeaning.replace("\tw9\t意味\t", "\tw9\t\t");
    QTest::addRow("empty word") << emptyWord << longest << u"table.tsv:7: the word (column 2) is empty"_s;
    QTest::addRow("empty meaning") << emptyMeaning << u"t"_s << u"table.tsv:10: the meaning (column 4) is empty"_s;
    // One word below the smallest accepted table. The message names the file without a line
    // number, since the fault lies in no single line.
    QTest::addRow("seven words") << linesTable(7) << u"t"_s << u"table.tsv: the table holds 7 words"_s;
    QTest::addRow("title too long") << linesTable(8) << longest + u'題'
                                    << u"the title is %1 characters long"_s.arg(DicHeader::kMaxTitleUnits + 1);
    QTest::addRow("wrong column count") << linesTable(8) + "9\tw9\n"
                                        << u"t"_s << u"table.tsv:10: expected 13 columns"_s;
    QTest::addRow("not a number") << linesTable(8).replace("\n3\t", "\nthree\t") << u"t"_s
                                  << u"table.tsv:4: column 1 (number) must be a whole number"_s;
}

void TestLexdic::buildRefusesAndWritesNothing()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    const QString tablePath = writeFile(u"table.tsv"_s, table);
    // The target exists before the build, so the test can tell that a refused build leaves an
    // earlier dictionary as it was, rather than emptying or removing it.
    const QString dicPath = writeFile(u"kept.dic"_s, "earlier file");
    const LexdicRun run = runLexdic({u"build"_s, tablePath, u"-o"_s, dicPath, u"--title"_s, title, u"--encode"_s});
    QCOMPARE(run.exitCode, 65);
    // The message carries more than the expected text, such as the folder of the table, which
    // differs from run to run; hence contains and not equality.
    QVERIFY2(QString::fromUtf8(run.err).contains(expected), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QFile file(dicPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier file"));
}

void TestLexdic::checkReportsLoaderResults_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("expectedOut");
    QTest::addColumn<int>("result");
    // The first line break of this message is expected as the two characters backslash and n, and
    // just the last is a real one. Each message thus takes one line of the output, which keeps the
    // result line apart.
    const QByteArray fewer = "データが８件未満です。\\n読み込みを行いませんでした。\n";
    QTest::addRow("eight records") << dicImage(records(8)) << QByteArray("result: 0\n") << 0;
    QTest::addRow("wrong magic") << dicImage(records(8), u"This is a WordData!"_s) << QByteArray("result: 1\n") << 1;
    // Swaps the first two bytes for FE FF, the mark of the opposite byte order, and leaves the
    // rest as it was. The file must then be refused like one with a wrong magic.
    QTest::addRow("no byte-order mark") << dicImage(records(8)).sliced(2).prepend("\xFE\xFF")
                                        << QByteArray("result: 1\n") << 1;
    QTest::addRow("384 bytes") << dicImage(QString()) << "データが壊れています。\n" + fewer + "result: 3\n" << 3;
    QTest::addRow("seven records") << dicImage(records(7)) << fewer + "result: 3\n" << 3;
    // Eight words precede the empty one, enough for a dictionary, and the result is 2. In the next
    // row just two precede it, so the message about too few words appears and the result is 3.
    QTest::addRow("empty word") << dicImage(records(9, 9)) << QByteArray("result: 2\n") << 2;
    QTest::addRow("empty word early") << dicImage(records(9, 3)) << fewer + "result: 3\n" << 3;
    QTest::addRow("empty meaning") << dicImage(records(9, 0, 9)) << QByteArray("result: 3\n") << 3;
    // A null array marks the file that is not to exist. dicImage() does not return a null array,
    // so no other row can be mistaken for it.
    QTest::addRow("missing file") << QByteArray() << QByteArray("ファイルを開けませんでした。\nresult: 1\n") << 1;
}

void TestLexdic::checkReportsLoaderResults()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, expectedOut);
    QFETCH(int, result);
    const QString path = image.isNull() ? m_dir.filePath(u"absent.dic"_s) : writeFile(u"crafted.dic"_s, image);
    const LexdicRun run = runLexdic({u"check"_s, path});
    QCOMPARE(run.out, expectedOut);
    // check hands the loader's result on as its exit code, so a script can tell the cases apart
    // without reading the output.
    QCOMPARE(run.exitCode, result);
}

void TestLexdic::dumpOrderingsAsTheMenuApplies_data()
{
    QTest::addColumn<int>("order"); // 0: not given
    QTest::addColumn<int>("frequency"); // -1: not given
    QTest::addColumn<quint32>("seed");
    // Crosses seven orders with four frequency settings, 28 rows in all, because the two options
    // act on the same list and have to be tried together. The rows after the loop vary the seed.
    for (int order = 0; order <= 6; ++order)
        for (int frequency = -1; frequency <= 2; ++frequency)
            QTest::addRow("order %d frequency %d", order, frequency) << order << frequency << quint32(4242);
    QTest::addRow("random, other seed") << 5 << -1 << quint32(7);
    QTest::addRow("random, largest seed") << 6 << 1 << quint32(4294967295u);
}

// Works out the expected dump by making the same requests on a list of its own instead of keeping
// thirty tables. It therefore shows that the tool passes its options on as the list understands
// them, not that the list sorts correctly.
void TestLexdic::dumpOrderingsAsTheMenuApplies()
{
    QFETCH(int, order);
    QFETCH(int, frequency);
    QFETCH(quint32, seed);
    const QString dicPath = buildDictionary(kTable, u"orderings"_s);
    QStringList arguments{u"dump"_s, dicPath, u"--seed"_s, QString::number(seed)};
    if (order > 0)
        arguments << u"--order"_s << QString::number(order);
    if (frequency >= 0)
        arguments << u"--frequency"_s << QString::number(frequency);
    const LexdicRun run = runLexdic(arguments);
    QCOMPARE(run.exitCode, 0);

    // The same requests on a freshly loaded list, with a generator seeded alike.
    WordList words;
    QString title;
    QCOMPARE(loadDictionary(dicPath, words, title).value, 0);
    // Puts the list into a known order before the requests, so that the comparison does not depend
    // on the order a fresh load leaves behind.
    words.setSortOrder(SortOrder::NumberAscending);
    words.setFrequencyOrder(FrequencyOrder::None);
    // One generator serves both requests, and the sort order is asked for before the frequency
    // order. The tool must use the same seed and the same sequence, or a random order would come
    // out differently.
    CrtRandom random(seed);
    if (order > 0)
        words.requestSortOrder(static_cast<SortOrder>(order), random);
    if (frequency >= 0)
        words.requestFrequencyOrder(static_cast<FrequencyOrder>(frequency), random);
    QList<WordEntry> entries;
    for (int i = 1; i <= words.count(); ++i)
        entries.append(words.at(i));
    QCOMPARE(run.out, DictionaryTable::toTsv(entries));
    // The one check here that does not go through WordList: without an order, and with the
    // frequency option absent or 0, the table comes back as it was written. The word numbered -9
    // keeps its ninth place, so number order does not sort by the value of that cell.
    if (order == 0 && frequency <= 0)
        QCOMPARE(run.out, kTable);
}

void TestLexdic::dumpFrequencyOrderKeepsNumberOrderInTies()
{
    // Frequencies 2, 5, 2, 5, 1, 1, 5, 2 in number order.
    QByteArray table = kHeader;
    const int frequencies[] = {2, 5, 2, 5, 1, 1, 5, 2};
    for (int i = 1; i <= 8; ++i)
        table += QByteArray::number(i) + "\tw\tw\tm\t0\t0\t\t" + QByteArray::number(frequencies[i - 1])
                 + "\t\t\t\t\t0\n";
    const QString dicPath = buildDictionary(table, u"frequencies"_s);
    const auto numbers = [&dicPath](const QString& frequency) {
        QList<int> result;
        const QList<QByteArray> lines = runLexdic({u"dump"_s, dicPath, u"--frequency"_s, frequency}).out.split('\n');
        // Starts at 1 to pass over the header. The last line break leaves an empty piece at the
        // end of the split, which must not be counted as a number 0.
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].isEmpty())
                result.append(lines[i].split('\t').front().toInt());
        return result;
    };
    // Frequency 5 comes first with words 2, 4 and 7, then 2 with 1, 3 and 8, then 1 with 5 and 6.
    QCOMPARE(numbers(u"1"_s), (QList<int>{2, 4, 7, 1, 3, 8, 5, 6}));
    // The groups come in reverse but the words inside each still ascend, so this is not the list
    // above read backwards.
    QCOMPARE(numbers(u"2"_s), (QList<int>{5, 6, 1, 3, 8, 2, 4, 7}));
}

void TestLexdic::badArgumentsAndMissingFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("fragment");
    // The rows are made before their files exist, so they name them by a leading @, which the test
    // turns into real paths.
    const QString table = u"@table"_s; // replaced by a real table
    const QString dic = u"@dic"_s; // replaced by a real dictionary
    QTest::addRow("nothing") << QStringList{} << 64 << u"no command"_s;
    QTest::addRow("unknown command") << QStringList{u"make"_s} << 64 << u"unknown command \"make\""_s;
    QTest::addRow("build without -o") << QStringList{u"build"_s, table, u"--title"_s, u"t"_s} << 64 << u"-o"_s;
    QTest::addRow("build without title") << QStringList{u"build"_s, table, u"-o"_s, u"x.dic"_s} << 64 << u"--title"_s;
    QTest::addRow("-o without value") << QStringList{u"build"_s, table, u"--title"_s, u"t"_s, u"-o"_s} << 64
                                      << u"needs a value"_s;
    QTest::addRow("unknown option") << QStringList{u"build"_s, table, u"-o"_s, u"x.dic"_s, u"--title"_s, u"t"_s,
        u"--fast"_s} << 64 << u"unknown option --fast"_s;
    QTest::addRow("two tables") << QStringList{u"build"_s, table, table, u"-o"_s, u"x.dic"_s, u"--title"_s, u"t"_s}
                                << 64 << u"exactly one table"_s;
    // Gives the second title in the joined form with an equals sign, so that both ways of writing
    // an option count towards the same limit.
    QTest::addRow("title twice") << QStringList{u"build"_s, table, u"-o"_s, u"x.dic"_s, u"--title"_s, u"t"_s,
        u"--title=u"_s} << 64 << u"given twice"_s;
    QTest::addRow("missing table") << QStringList{u"build"_s, u"@absent.tsv"_s, u"-o"_s, u"x.dic"_s, u"--title"_s,
        u"t"_s} << 66 << u"no such table"_s;
    // The @ leads into the temporary folder, where no/such/folder has not been made, so the output
    // cannot be created.
    QTest::addRow("unwritable output") << QStringList{u"build"_s, table, u"-o"_s, u"@no/such/folder/x.dic"_s,
        u"--title"_s, u"t"_s} << 73 << u"cannot write"_s;
    // The orders run from 1 to 6; this row and the next stand just outside either end.
    QTest::addRow("order 7") << QStringList{u"dump"_s, dic, u"--order"_s, u"7"_s} << 64 << u"--order"_s;
    QTest::addRow("order 0") << QStringList{u"dump"_s, dic, u"--order=0"_s} << 64 << u"--order"_s;
    QTest::addRow("order word") << QStringList{u"dump"_s, dic, u"--order"_s, u"two"_s} << 64 << u"--order"_s;
    QTest::addRow("frequency 3") << QStringList{u"dump"_s, dic, u"--frequency"_s, u"3"_s} << 64 << u"--frequency"_s;
    QTest::addRow("negative seed") << QStringList{u"dump"_s, dic, u"--seed"_s, u"-1"_s} << 64 << u"--seed"_s;
    // 4294967296 is 2 to the power 32, one more than the largest seed, which the ordering test
    // accepts.
    QTest::addRow("seed past 32 bits") << QStringList{u"dump"_s, dic, u"--seed"_s, u"4294967296"_s} << 64
                                       << u"--seed"_s;
    QTest::addRow("dump missing file") << QStringList{u"dump"_s, u"@absent.dic"_s} << 66 << u"no such dictionary"_s;
    // Once the arguments are in order and the file exists, the exit code is the loader's result,
    // here 3, and no longer one of the codes for wrong use.
    QTest::addRow("dump refused file") << QStringList{u"dump"_s, u"@short.dic"_s} << 3 << u"result 3"_s;
    QTest::addRow("check without file") << QStringList{u"check"_s} << 64 << u"exactly one dictionary"_s;
    QTest::addRow("check two files") << QStringList{u"check"_s, dic, dic} << 64 << u"exactly one dictionary"_s;
    QTest::addRow("check with option") << QStringList{u"check"_s, dic, u"--order"_s, u"1"_s} << 64
                                       << u"unknown option"_s;
}

void TestLexdic::badArgumentsAndMissingFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, fragment);
    const QString table = writeFile(u"args.tsv"_s, linesTable(8));
    const QString dic = buildDictionary(linesTable(8), u"args"_s);
    writeFile(u"short.dic"_s, dicImage(QString()));
    // Changes the fetched copy in place. The two whole names have to be compared first: the
    // general case would turn @dic into a file called dic in the temporary folder, which nothing
    // writes.
    for (QString& argument : arguments) {
        if (argument == u"@table"_s)
            argument = table;
        else if (argument == u"@dic"_s)
            argument = dic;
        else if (argument.startsWith(u'@'))
            argument = m_dir.filePath(argument.mid(1));
    }
    const LexdicRun run = runLexdic(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(fragment), run.err.constData());
    // The tool's own line comes last, after any message the loader showed.
    QVERIFY2(
        run.err.endsWith('\n') && run.err.chopped(1).split('\n').last().startsWith("lexdic: "), run.err.constData());
    // Several rows name x.dic without the @, which means the current folder. A refused command
    // must not have created it there.
    QVERIFY(!QFile::exists(u"x.dic"_s));
}

void TestLexdic::withoutTheDecodingLibrary()
{
    // A copy of the tool in a folder without the library, as on a machine where it is missing (a
    // process: the library is looked for beside the program).
    const QString lonely = m_dir.filePath(u"lonely/lexdic"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"lonely"_s)));
    // QFile::copy() also copies the permissions, so the copy can be run.
    QVERIFY(QFile::copy(lexdicPath(), lonely));
    const QString tablePath = writeFile(u"lonely.tsv"_s, linesTable(8));
    const QString encoded = m_dir.filePath(u"lonely-encoded.dic"_s);
    // The ordinary tool makes the encoded file, since the lone copy cannot; it is needed for the
    // check further down.
    QCOMPARE(runLexdic({u"build"_s, tablePath, u"-o"_s, encoded, u"--title"_s, u"t"_s, u"--encode"_s}).exitCode, 0);

    QProcess process;
    process.setProcessEnvironment(lexdicEnvironment());
    process.start(
        lonely, {u"build"_s, tablePath, u"-o"_s, m_dir.filePath(u"never.dic"_s), u"--title"_s, u"t"_s, u"--encode"_s});
    // Also false when the program could not be started or takes longer than a minute, so a hanging
    // tool fails the test instead of blocking it.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 69);
    QVERIFY(process.readAllStandardError().contains("decoding library"));
    QVERIFY(!QFile::exists(m_dir.filePath(u"never.dic"_s)));

    // The same QProcess is used again, which is possible because the first run has ended; a start
    // while it was still running would be ignored.
    process.start(lonely, {u"check"_s, encoded});
    QVERIFY(process.waitForFinished(60000));
    // Two messages are expected: the failed decoding, then the one about too few words, as no
    // words could be read from the body. The result is that of a dictionary with too few words, 3.
    QCOMPARE(process.readAllStandardOutput(),
        QByteArray(
            "データの暗号解読に失敗しました。\nデータが８件未満です。\\n読み込みを行いませんでした。\nresult: 3\n"));
    QCOMPARE(process.exitCode(), 3);
}

void TestLexdic::buildWarnsOfNumbersRecordsCannotHold()
{
    // The loader takes these words, but a test record cannot name them: the teacher is told,
    // line by line, and the dictionary is still built.
    QByteArray table = linesTable(7);
    table += tsvLine(16777215, "marker");
    table += tsvLine(16777214, "largest");
    const QString tablePath = writeFile(u"numbers.tsv"_s, table);
    const QString dicPath = m_dir.filePath(u"numbers.dic"_s);
    const LexdicRun run = runLexdic({u"build"_s, tablePath, u"-o"_s, dicPath, u"--title"_s, u"番号"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(dicPath));
    // Trimming takes off the last line break, which would otherwise count as a further piece. An
    // empty stream would give one piece as well, so the check of its text below is needed besides
    // the size.
    const QList<QByteArray> warnings = run.err.trimmed().split('\n');
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(":9: warning: word number 16777215"), warnings.first().constData());
}

void TestLexdic::sampleDictionaryIsBuilt()
{
    const QString path = QCoreApplication::applicationDirPath() + u"/Dictionary/Sample_EN-JP.dic"_s;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads no more than the header to see that the sample is stored encoded, so the load below
    // also goes through the decoding.
    QCOMPARE(file.read(DicHeader::kSize).at(DicHeader::kEncodedFlagOffset), '\1');
    file.close();

    WordList words;
    QString title;
    const Status loaded = loadDictionary(path, words, title);
    QCOMPARE(loaded.value, 0);
    QVERIFY(loaded.messages.isEmpty());
    QCOMPARE(title, u"サンプル英単語集"_s);
    QVERIFY2(words.count() >= 300, qPrintable(QString::number(words.count())));

    const LexdicRun check = runLexdic({u"check"_s, path});
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.out, QByteArray("result: 0\n"));

    // It holds its source table word for word; only an empty baseForm reads back as the word.
    const QString table = qEnvironmentVariable("LEXFOLIO_SOURCE_DIR") + u"/assets/dictionaries/Sample_EN-JP.tsv"_s;
    QList<TableRow> rows;
    const auto error = DictionaryTable::readFile(table, rows);
    QVERIFY2(!error, error ? qPrintable(error->toString(table)) : "");
    QList<WordEntry> expected;
    for (const TableRow& row : rows) {
        expected.append(row.entry);
        // The loader fills an empty base form with the word, so the expected entries need the same
        // change before they can equal the dump.
        if (expected.back().baseForm.isEmpty())
            expected.back().baseForm = expected.back().word;
    }
    const LexdicRun dump = runLexdic({u"dump"_s, path});
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out, DictionaryTable::toTsv(expected));
}

// A build killed before its rename leaves its temporary file beside the target; the next build in
// that folder removes it once it is older than a minute, and leaves alone what is not its own.
void TestLexdic::staleTemporariesAreRemoved()
{
    const QString folder = m_dir.filePath(u"sweep/"_s);
    QVERIFY(QDir().mkpath(folder));
    // Writes a small file and, if asked, dates it two minutes back, past the limit of one minute.
    // The flush has to come before the time is set, because bytes written later would make the
    // file new again.
    const auto plant = [&folder](const QString& name, bool old) {
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly) || f.write("half") != 4 || !f.flush())
            return false;
        return !old || f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime);
    };
    // The one file that must go. It belongs to Old.dic while the build below writes New.dic, so
    // the clearing covers leftovers of other dictionaries in the folder too.
    QVERIFY(plant(u".Old.dic.AbC123.lexdic-tmp"_s, true));
    QVERIFY(plant(u".Old.dic.Fresh1.lexdic-tmp"_s, false));
    QVERIFY(plant(u".notes.dic.backup"_s, true));
    // Old enough and with the right ending, but its middle part has five characters instead of
    // six, so it does not count as the tool's own.
    QVERIFY(plant(u".Old.dic.AbC12.lexdic-tmp"_s, true));
    QVERIFY(QDir().mkpath(folder + u".Dir.dic.AbC123.lexdic-tmp"_s));
    const QString tablePath = writeFile(u"sweep.tsv"_s, linesTable(8));
    QCOMPARE(runLexdic({u"build"_s, tablePath, u"-o"_s, folder + u"New.dic"_s, u"--title"_s, u"t"_s}).exitCode, 0);
    // The planted names begin with a dot, so Hidden is needed to list them; without it the
    // comparison could not see what was left or removed.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{u".Dir.dic.AbC123.lexdic-tmp"_s, u".Old.dic.AbC12.lexdic-tmp"_s, u".Old.dic.Fresh1.lexdic-tmp"_s,
            u".notes.dic.backup"_s, u"New.dic"_s}));
}

// The new dictionary is flushed to the disk before it is renamed over the old one, and the folder
// after, as the system calls of a real build show (a process: strace follows it).
void TestLexdic::newDictionaryReachesTheDiskBeforeItsName()
{
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/packages.txt)");
    const QString tablePath = writeFile(u"synced.tsv"_s, linesTable(8));
    const QString target = m_dir.filePath(u"synced.dic"_s);
    // An untraced first build, so that the traced one has to replace an existing dictionary and
    // not merely create a new one.
    QCOMPARE(runLexdic({u"build"_s, tablePath, u"-o"_s, target, u"--title"_s, u"old"_s}).exitCode, 0);
    const QString log = m_dir.filePath(u"strace.log"_s);
    QProcess process;
    process.setProcessEnvironment(lexdicEnvironment());
    process.start(strace, {u"-f"_s, u"-qq"_s, u"-e"_s, u"trace=fsync,fdatasync,rename,renameat,renameat2"_s, u"-o"_s,
                              log, lexdicPath(), u"build"_s, tablePath, u"-o"_s, target, u"--title"_s, u"new"_s});
    QVERIFY(process.waitForFinished(60000));
    QFile traced(log);
    // A failure with an empty or unreadable log is put down to strace and skips the test. If calls
    // were logged, the tool did run, and the check of the exit code below reports its failure.
    if (process.exitCode() != 0 && (!traced.open(QIODevice::ReadOnly) || traced.size() == 0))
        QSKIP("strace cannot trace here (no ptrace)");
    QCOMPARE(process.exitCode(), 0);
    // The log is already open if the exit code was not 0, because the condition above opens it
    // just in that case.
    if (!traced.isOpen())
        QVERIFY(traced.open(QIODevice::ReadOnly));
    QStringList calls;
    for (const QByteArray& line : traced.readAll().split('\n')) {
        // With -f and an output file, strace starts each line with a process id, perhaps padded
        // with blanks. Cutting at the first blank and trimming leaves the call at the start of the
        // text, where it can be matched.
        const QString text = QString::fromUtf8(line).section(u' ', 1).trimmed();
        // Counts a rename just when it involves the tool's temporary file, so that other renames
        // in the process do not disturb the sequence.
        if (text.startsWith(u"rename"_s) && text.contains(u".lexdic-tmp"_s))
            calls.append(u"rename"_s);
        else if (text.startsWith(u"fsync("_s) || text.startsWith(u"fdatasync("_s))
            calls.append(u"sync"_s);
    }
    // The first sync is for the contents and the last for the folder. If the rename came first, a
    // power cut could leave the new name on incomplete contents.
    QCOMPARE(calls, (QStringList{u"sync"_s, u"rename"_s, u"sync"_s}));
}

void TestLexdic::byteOrderMarksInCellsKept()
{
    // U+FEFF and U+FFFE leading a cell are text; the load-back once refused them with exit 70.
    const QByteArray bom = "\xEF\xBB\xBF"
                           "bom";
    // The UTF-8 form of U+FFFE, which is what a byte order mark looks like when its two bytes are
    // swapped. The literal before this one is split because a \x escape takes in all hex digits
    // that follow, and the b of bom is one.
    const QByteArray swapped = "\xEF\xBF\xBE"
                               "rev";
    QByteArray table = kHeader + "1\t" + bom + "\t" + swapped + "\t" + bom + "\t0\t0\t" + swapped + "\t0\t" + bom
                       + "\t\t" + swapped + "\t" + bom + "\t0\n";
    // Fills up to eight words; with the first one alone the table would be refused before its
    // cells mattered.
    for (int i = 2; i <= 8; ++i)
        table += tsvLine(i, "w" + QByteArray::number(i));
    const QString dic = m_dir.filePath(u"bom.dic"_s);
    const LexdicRun build = runLexdic({u"build"_s, writeFile(u"bom.tsv"_s, table), u"-o"_s, dic, u"--title"_s, u"t"_s});
    QCOMPARE(build.exitCode, 0);
    const LexdicRun dump = runLexdic({u"dump"_s, dic});
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out.split('\n').at(1), "1\t" + bom + "\t" + swapped + "\t" + bom + "\t0\t0\t" + swapped + "\t0\t"
                                             + bom + "\t\t" + swapped + "\t" + bom + "\t0");

    const LexdicRun help = runLexdic({u"--help"_s});
    QVERIFY(help.out.contains("70 the dictionary"));
    QVERIFY(help.out.contains("71 out of memory"));
}

void TestLexdic::inputsThatAreNotTablesOrDictionaries()
{
    // A FIFO nobody writes to: check answers at once instead of waiting for it.
    const QString fifo = m_dir.filePath(u"fifo.dic"_s);
    // Opening a FIFO for reading normally waits until somebody opens it for writing. The
    // permissions let the owner read it, so the refusal expected below is not a matter of access.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const LexdicRun check = runLexdic({u"check"_s, fifo});
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(check.out, QByteArray("ファイルを開けませんでした。\nresult: 1\n"));

    // One line far longer than any record is refused by its line number, without being held.
    QByteArray table = linesTable(8);
    table += "9\t" + QByteArray(6 * 1024 * 1024, 'x') + "\n";
    const QString out = m_dir.filePath(u"long.dic"_s);
    const LexdicRun build = runLexdic(
        {u"build"_s, writeFile(u"long.tsv"_s, table), u"-o"_s, out, u"--title"_s, u"t"_s});
    QCOMPARE(build.exitCode, 65);
    QVERIFY2(build.err.contains("long.tsv:10: the line is longer than"), build.err.constData());
    QVERIFY(!QFile::exists(out));
}

void TestLexdic::allocationFailureIsAnswered()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator does not run under a data-size limit");
#else
    // Room for the tool but not for loading back 60,000 words: it says so and writes nothing (a
    // process: the data-size limit is its own).
    const QString table = writeFile(u"big.tsv"_s, linesTable(60000));
    const QString out = m_dir.filePath(u"big.dic"_s);
    QProcess process;
    process.setProcessEnvironment(lexdicEnvironment());
    // The modifier runs in the child between the fork and the start of the tool, so the limit does
    // not touch the test program. Just calls allowed after a fork belong in it, which rules out
    // allocating memory. Both limits are set to 12 shifted by 20 bits, that is 12582912 bytes, and
    // an unprivileged tool cannot raise them again.
    process.setChildProcessModifier([] {
        const rlimit limit{12u << 20, 12u << 20};
        ::setrlimit(RLIMIT_DATA, &limit);
    });
    process.start(lexdicPath(), {u"build"_s, table, u"-o"_s, out, u"--title"_s, u"t"_s});
    QVERIFY(process.waitForFinished(60000));
    // A tool ended by a signal, as after an abort, would not count as a normal exit, so this tells
    // an answered shortage from a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 71);
    QVERIFY(process.readAllStandardError().contains("lexdic: out of memory"));
    QVERIFY(!QFile::exists(out));
#endif
}

// The program itself, run as a process: its exit code and its two streams are those of the commands.
void TestLexdic::processGivesWhatTheCommandsGive_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addRow("help") << QStringList{u"--help"_s} << 0;
    QTest::addRow("no command") << QStringList{} << 64;
    // Left without the output name, so that the rows can add a target of their own: process.dic
    // for the build that succeeds, x.dic for the one that must not write.
    const QStringList build{u"build"_s, u"@process.tsv"_s, u"-o"_s};
    const QString longTitle(DicHeader::kMaxTitleUnits + 1, u'題');
    QTest::addRow("build") << build + QStringList{u"@process.dic"_s, u"--title"_s, u"t"_s} << 0;
    const QStringList missing{u"build"_s, u"@absent.tsv"_s, u"-o"_s, u"@x.dic"_s, u"--title"_s, u"t"_s};
    QTest::addRow("missing table") << missing << 66;
    QTest::addRow("refused title") << build + QStringList{u"@x.dic"_s, u"--title"_s, longTitle} << 65;
    QTest::addRow("check refused") << QStringList{u"check"_s, u"@short.dic"_s} << 3;
    QTest::addRow("dump refused") << QStringList{u"dump"_s, u"@short.dic"_s} << 3;
}

void TestLexdic::processGivesWhatTheCommandsGive()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    writeFile(u"process.tsv"_s, linesTable(8));
    writeFile(u"short.dic"_s, dicImage(QString()));
    for (QString& argument : arguments)
        if (argument.startsWith(u'@'))
            argument = m_dir.filePath(argument.mid(1));
    // The same arguments run twice, first through runLexdic() and then as a program. In the build
    // row the second run therefore replaces the dictionary of the first, and its output must not
    // differ for that.
    const LexdicRun inProcess = runLexdic(arguments);
    const LexdicRun process = runLexdicProcess(arguments);
    QCOMPARE(process.exitCode, exitCode);
    QCOMPARE(inProcess.exitCode, exitCode);
    QCOMPARE(process.out, inProcess.out);
    QCOMPARE(process.err, inProcess.err);
    // The rows naming x.dic are refused ones, so neither run may have left it behind.
    QVERIFY(!QFile::exists(m_dir.filePath(u"x.dic"_s)));
}

// Each line reaches its stream as it is written, so that both streams into one file read in order.
void TestLexdic::processKeepsOutputAndMessagesInOrder()
{
    const QString absent = m_dir.filePath(u"absent.dic"_s);
    QProcess process;
    process.setProcessEnvironment(lexdicEnvironment());
    // Both streams go into one channel, where the order of the lines is the order in which they
    // were written out. Output held back in a buffer until the end would show up behind later
    // messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lexdicPath(), {u"check"_s, absent});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    // The first line comes from the error stream and the other two from the standard output, so
    // one held back behind the other would change this text.
    QCOMPARE(QString::fromUtf8(process.readAll()),
        u"lexdic: %1: no such file\nファイルを開けませんでした。\nresult: 1\n"_s.arg(absent));
}

// Sets up a QCoreApplication without a GUI, so the tests run without a display and
// applicationDirPath() can find the sample dictionary.
QTEST_GUILESS_MAIN(TestLexdic)
#include "tst_lexdic.moc"
