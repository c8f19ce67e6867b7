// The viewer's load of a learner's record folder with the dictionaries: which files are read and
// in what order, words through the dictionary, messages, incomplete files, and the computed lists.
#include "core/authoring/DictionaryWriter.h"
#include "core/viewer/ViewerLoad.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/RecordBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t kStart = 0x6B274ADD; // 2026-12-20 03:26:21 UTC

// The same bytes open and close a block, so whether a marker is a start or an end follows only
// from its place in the file.
QByteArray marker(std::int64_t time)
{
    return markerBytes(time);
}

// result is 1 for a right answer and 0 for a wrong one.
QByteArray answer(std::int64_t time, std::int32_t word, std::int32_t result)
{
    return recordBytes(time, word, result, 2);
}

// One test block: answers (word, result) ten seconds apart, ended `duration` seconds after start.
QByteArray block(std::int64_t start, const QList<std::pair<std::int32_t, std::int32_t>>& answers, std::int64_t duration)
{
    // A test's duration comes from the two markers alone; the answers may run past the end marker.
    // Twenty answers with a duration of 75 reach start + 200, yet the test still counts as 75
    // seconds long.
    QByteArray bytes = marker(start);
    std::int64_t t = start;
    for (const auto& [word, result] : answers)
        bytes += answer(t += 10, word, result);
    return bytes + marker(start + duration);
}

// A block with `right` of `questions` answered right.
QByteArray scoredBlock(std::int64_t start, int questions, int right, std::int64_t duration)
{
    // Words are numbered from 1 and the wrong ones come last: with 4 questions and 3 right, words
    // 1 to 3 are right and word 4 is missed.
    QList<std::pair<std::int32_t, std::int32_t>> answers;
    for (int i = 0; i < questions; ++i)
        answers.append({i + 1, i < right ? 1 : 0});
    return block(start, answers, duration);
}

QStringList namesOf(const QList<ViewerFileRange>& files)
{
    QStringList names;
    for (const ViewerFileRange& f : files)
        names.append(f.dictionaryName);
    return names;
}

} // namespace

// The tests fill a new folder tree with record files and dictionaries, run loadViewerResults() on
// it and check the lists and messages that come back. The result lists are flat, with the files'
// parts one after another; firstRecord, firstMissed, firstTest and firstPoint say where a file's
// part begins. A block gives one row per record, markers included, and a file's missed words start
// with a header row.
class ViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void noRecordFiles_data();
    void noRecordFiles();
    void recordFilesOfGoodSizeSortedByName();
    void wordsComeFromTheDictionaryOfTheSameName();
    void dictionaryWithACapitalExtension();
    void manyFilesEachReadTheirOwnDictionary();
    void smallDictionaryAfterLargeOnesKeepsOnlyItsWords();
    void damagedOrMissingDictionaries_data();
    void damagedOrMissingDictionaries();
    void unreadableRecordFileIsReportedInFileOrder();
    void onlyCompleteBlocksAreRead_data();
    void onlyCompleteBlocksAreRead();
    void missedWordsByCountThenFirstMiss();
    void testAccuracyAndDuration_data();
    void testAccuracyAndDuration();
    void chartPositions_data();
    void chartPositions();
    void summariesCountUnchartedTests();

private:
    void writeRecords(const QString& name, const QByteArray& bytes) { QVERIFY(writeFile(m_records + name, bytes)); }
    void writeWords(const QString& name, const QList<std::pair<std::int32_t, QString>>& words,
        DictionaryStorage storage = DictionaryStorage::Plain);

    // Held by pointer so that init() can swap in a new folder for each test; the old one is
    // deleted with its contents.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_records; // the learner's record folder, with '/'
    QString m_dictionaries; // the dictionary folder, with '/'
};

// Runs before each test function and each data row. filePath() only joins text, so the closing '/'
// of both paths is kept and file names can be appended directly.
void ViewerTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_records = m_root->filePath(u"Data/Ann/"_s);
    m_dictionaries = m_root->filePath(u"Dictionary/"_s);
    QVERIFY(QDir().mkpath(m_records));
    QVERIFY(QDir().mkpath(m_dictionaries));
}

void ViewerTest::writeWords(
    const QString& name, const QList<std::pair<std::int32_t, QString>>& words, DictionaryStorage storage)
{
    QList<WordEntry> entries;
    for (const auto& [number, word] : words) {
        WordEntry e;
        e.number = number;
        e.word = word;
        e.meaning = u"意味"_s;
        entries.append(e);
    }
    QCOMPARE(
        writeDictionary(m_dictionaries + name + u".dic"_s, u"単語集"_s, entries, storage), DictionaryWriteError::None);
}

void ViewerTest::noRecordFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addRow("empty folder") << u"Data/Ann"_s;
    QTest::addRow("no such folder") << u"Data/Nobody"_s;
    // No learner: the Data folder itself, which holds only the learner's folder.
    QTest::addRow("folders only") << u"Data"_s;
}

// A missing folder, an empty one and one with only subfolders all give empty lists, and none of
// them leads to a message.
void ViewerTest::noRecordFiles()
{
    QFETCH(QString, folder);
    const auto [r, messages] = loadViewerResults(m_root->filePath(folder), m_dictionaries);
    QVERIFY(r.isEmpty());
    QCOMPARE(r.recordFileCount, 0);
    QVERIFY(r.files.isEmpty() && r.recordEntries.isEmpty() && r.missedWords.isEmpty() && r.testEntries.isEmpty()
            && r.chartPoints.isEmpty() && r.summaries.isEmpty());
    QVERIFY(messages.isEmpty());
}

void ViewerTest::recordFilesOfGoodSizeSortedByName()
{
    const QByteArray oneTest = block(kStart, {{1, 1}}, 30); // 48 bytes
    // Written out of order, so that the folder's own listing order cannot pass for sorting.
    writeRecords(u"update.dat"_s, oneTest);
    writeRecords(u"b.dat"_s, oneTest);
    writeRecords(u"a.dat"_s, oneTest + oneTest);
    // Records are 16 bytes, so 40 bytes end in the middle of the third one. A size that is not a
    // whole number of records keeps the file out of the list altogether.
    writeRecords(u"forty.dat"_s, oneTest.first(40));
    writeRecords(u"empty.dat"_s, {});
    writeRecords(u"upper.DAT"_s, oneTest);
    writeRecords(u"a.dat.bak"_s, oneTest);
    QVERIFY(QDir().mkpath(m_records + u"folder.dat"_s));

    // The extension in any case, as the dictionaries'; one dictionary name is one file, the first.
    writeRecords(u"update.DAT"_s, oneTest + oneTest);

    // Both folders are passed without their closing '/', so the load has to accept either form.
    const auto [r, messages] = loadViewerResults(m_records.chopped(1), m_dictionaries.chopped(1));
    QCOMPARE(namesOf(r.files), (QStringList{u"a"_s, u"b"_s, u"update"_s, u"upper"_s}));
    QCOMPARE(r.recordFileCount, 4);
    // Capitals sort before small letters, so update.DAT comes first and is the file that is read.
    // The test needs a file system that keeps the two names apart.
    QCOMPARE(r.files[2].fileName, u"update.DAT"_s);
    QCOMPARE(r.files[3].fileName, u"upper.DAT"_s);
    QCOMPARE(findRecordFiles(m_records),
        (QStringList{u"a.dat"_s, u"b.dat"_s, u"update.DAT"_s, u"update.dat"_s, u"upper.DAT"_s}));
    QCOMPARE(shownRecordFiles(m_records), (QStringList{u"a.dat"_s, u"b.dat"_s, u"update.DAT"_s, u"upper.DAT"_s}));
    // Two tests in a.dat, one in b.dat, two in update.DAT and one in upper.DAT. Index 3 is
    // therefore the first test of update.DAT.
    QCOMPARE(r.testEntries.size(), 4 + 2);
    QCOMPARE(r.testEntries[3].dictionaryName, u"update"_s);
    QCOMPARE(r.testEntries[3].questions, 1);
    QVERIFY(messages.isEmpty());
}

void ViewerTest::dictionaryWithACapitalExtension()
{
    // A dictionary copied from a Windows share as "Upper.DIC": the study program lists it as
    // "Upper" and records into Upper.dat, whose words the viewer finds in Upper.DIC.
    writeWords(u"Upper"_s, {{3, u"three"_s}});
    QVERIFY(QFile::rename(m_dictionaries + u"Upper.dic"_s, m_dictionaries + u"Upper.DIC"_s));
    writeRecords(u"Upper.dat"_s, block(kStart, {{3, 1}}, 10));
    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QCOMPARE(r.recordEntries.size(), 3);
    QCOMPARE(r.recordWordText(1), u"three"_s);
    QVERIFY(messages.isEmpty());
}

void ViewerTest::manyFilesEachReadTheirOwnDictionary()
{
    // More files than bodies may wait to be taken apart: each part still shows its own words,
    // whichever thread took its dictionary apart, and a missing dictionary in between shifts none.
    constexpr int kFiles = 60;
    for (int f = 0; f < kFiles; ++f) {
        // Two digits with a leading zero make the order by name equal the order by number: d02
        // comes before d10, where d2 would come after it. The checks below rely on files.at(f)
        // being file f.
        const QString name = u"d%1"_s.arg(f, 2, 10, QChar(u'0'));
        if (f != 17)
            writeWords(name, {{1, name + u"-one"_s}, {2, name + u"-two"_s}});
        writeRecords(name + u".dat"_s, block(kStart + f, {{1, 1}, {2, 0}}, 10));
    }
    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QCOMPARE(r.recordFileCount, kFiles);
    QCOMPARE(r.dictionaries.size(), kFiles);
    for (int f = 0; f < kFiles; ++f) {
        const ViewerFileRange& file = r.files.at(f);
        const QString name = u"d%1"_s.arg(f, 2, 10, QChar(u'0'));
        QCOMPARE(file.dictionaryName, name);
        // firstRecord is the start marker, so the answer for word 1 follows it; firstMissed is the
        // header row, so word 2, the only miss, comes next.
        QCOMPARE(r.recordWordText(file.firstRecord + 1), f == 17 ? u"# No Word!"_s : name + u"-one"_s);
        QCOMPARE(r.missedWordText(file.firstMissed + 1), f == 17 ? u"# No Word!"_s : name + u"-two"_s);
    }
    QVERIFY(messages.isEmpty());
}

void ViewerTest::smallDictionaryAfterLargeOnesKeepsOnlyItsWords()
{
    // Large dictionaries (plain or encoded) and small ones read in turn on several threads: a
    // small one must not show a large one's words past its own end.
    constexpr int kFiles = 40;
    for (int f = 0; f < kFiles; ++f) {
        const QString name = u"d%1"_s.arg(f, 2, 10, QChar(u'0'));
        QList<std::pair<std::int32_t, QString>> words{{1, name + u"-1"_s}};
        // Even files get 400 words and odd ones a single word; of the large ones, every second is
        // encoded. Files 0 to 3 are thus large encoded, small, large plain, small.
        if (f % 2 == 0) {
            for (std::int32_t n = 2; n <= 400; ++n)
                words.append({n, u"large-%1"_s.arg(n)});
        }
        writeWords(name, words, f % 4 == 0 ? DictionaryStorage::Encoded : DictionaryStorage::Plain);
        // Word 300 exists only in the large dictionaries. In a small one the number lies past the
        // end, so words left over from a larger one would show here.
        writeRecords(name + u".dat"_s, block(kStart + f, {{1, 1}, {300, 0}}, 10));
    }
    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QCOMPARE(r.recordFileCount, kFiles);
    for (int f = 0; f < kFiles; ++f) {
        const ViewerFileRange& file = r.files.at(f);
        QCOMPARE(r.recordWordText(file.firstRecord + 1), u"d%1-1"_s.arg(f, 2, 10, QChar(u'0')));
        QCOMPARE(r.recordWordText(file.firstRecord + 2), f % 2 == 0 ? u"large-300"_s : u"# No Word!"_s);
    }
    QVERIFY(messages.isEmpty());
}

void ViewerTest::wordsComeFromTheDictionaryOfTheSameName()
{
    // update.dat reads update.dic: the dat inside the name is no extension.
    writeWords(u"update"_s, {{7, u"seven"_s}, {42, u"answer"_s}, {7, u"SEVEN"_s}, {0, u"zero"_s}});
    writeWords(u"other"_s, {{99, u"wrong dictionary"_s}});
    writeRecords(u"update.dat"_s, block(kStart, {{7, 1}, {42, 0}, {99, 1}, {0, 0}}, 60));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    // Two markers and four answers. The size is checked before the loop, which indexes the six
    // expected rows.
    QCOMPARE(r.recordEntries.size(), 6);
    const QStringList expected[] = {
        {u"update"_s, u""_s, u""_s, u""_s},
        {u"update"_s, u"7"_s, u"seven"_s, u"○"_s}, // the first record with the number
        {u"update"_s, u"42"_s, u"answer"_s, u"×"_s},
        {u"update"_s, u"99"_s, u"# No Word!"_s, u"○"_s},
        {u"update"_s, u"0"_s, u"zero"_s, u"×"_s},
        {u"update"_s, u""_s, u""_s, u""_s},
    };
    for (qsizetype i = 0; i < r.recordEntries.size(); ++i) {
        const QStringList texts{r.files.at(r.fileOfRecord(i)).dictionaryName, r.recordNumberText(i),
            r.recordWordText(i), r.recordResultMark(i)};
        QCOMPARE(texts, expected[i]);
    }
    QCOMPARE(r.recordEntries[0].time, kStart);
    // Dates are shown in local time, which main() sets to nine hours ahead of UTC: 03:26:21
    // becomes 12:26:21. The first answer is 10 seconds later, the end marker 60.
    QCOMPARE(r.recordDateText(0), u"12/20　12:26:21"_s); // JST
    QCOMPARE(r.recordDateText(1), u"12/20　12:26:31"_s);
    QCOMPARE(r.recordDateText(5), u"12/20　12:27:21"_s);
    QVERIFY(messages.isEmpty());
}

void ViewerTest::damagedOrMissingDictionaries_data()
{
    QTest::addColumn<QByteArray>("image"); // empty: no dictionary file
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<MessageLevel>>("icons");
    QTest::addRow("missing") << QByteArray() << QStringList() << QList<MessageLevel>();
    // A file of 384 bytes is reported as damaged, yet the longer one with a wrong header passes
    // without a message. In both cases no word is found.
    QTest::addRow("384 bytes") << QByteArray(384, 'x') << QStringList{u"データが壊れています。"_s}
                               << QList<MessageLevel>{MessageLevel::Error};
    QTest::addRow("wrong header") << QByteArray(2000, 'x') << QStringList() << QList<MessageLevel>();
}

void ViewerTest::damagedOrMissingDictionaries()
{
    QFETCH(QByteArray, image);
    if (!image.isEmpty())
        QVERIFY(writeFile(m_dictionaries + u"words.dic"_s, image));
    writeRecords(u"words.dat"_s, block(kStart, {{1, 1}, {2, 0}}, 20));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QTEST(textsOf(messages), "messages");
    QTEST(levelsOf(messages), "icons");
    // The file is still shown, with no word resolved.
    QCOMPARE(r.recordFileCount, 1);
    QCOMPARE(r.recordWordText(1), u"# No Word!"_s);
    QCOMPARE(r.recordWordText(2), u"# No Word!"_s);
    QCOMPARE(r.missedWords.size(), 2);
    QCOMPARE(r.testEntries.size(), 1);
}

void ViewerTest::unreadableRecordFileIsReportedInFileOrder()
{
    writeRecords(u"a.dat"_s, block(kStart, {{1, 1}}, 20));
    writeRecords(u"c.dat"_s, block(kStart, {{1, 0}}, 20));
    // Both dictionaries count as damaged, so each neighbour of b.dat adds a message of its own and
    // the order of the three can be checked.
    QVERIFY(writeFile(m_dictionaries + u"a.dic"_s, QByteArray(100, 'x')));
    QVERIFY(writeFile(m_dictionaries + u"c.dic"_s, QByteArray(384, 'x')));
    // Root reads any plain file, but not a write-only kernel attribute of non-zero size.
    const QString unreadable = m_records + u"b.dat"_s;
    if (geteuid() == 0) {
        const QString writeOnly = u"/sys/bus/pci/rescan"_s;
        QFile probe(writeOnly);
        // The link only serves if the attribute exists and even root is refused when reading it;
        // otherwise the test is skipped.
        if (!QFileInfo(writeOnly).exists() || probe.open(QIODevice::ReadOnly))
            QSKIP("no unreadable file for root here");
        QVERIFY(QFile::link(writeOnly, unreadable));
    } else {
        writeRecords(u"b.dat"_s, block(kStart, {{1, 1}}, 20));
        QVERIFY(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
    }

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    const QString damaged = u"データが壊れています。"_s;
    // The order is a.dic, b.dat, c.dic. b.dat drops out of the lists, while a and c stay in
    // despite their dictionaries.
    QCOMPARE(textsOf(messages), (QStringList{damaged, u"ファイルを開けませんでした。"_s, damaged}));
    QCOMPARE(levelsOf(messages), QList<MessageLevel>(3, MessageLevel::Error));
    QCOMPARE(namesOf(r.files), (QStringList{u"a"_s, u"c"_s}));
    QCOMPARE(r.summaries.size(), 2);
}

void ViewerTest::onlyCompleteBlocksAreRead_data()
{
    const QByteArray s = marker(kStart);
    const QByteArray e = marker(kStart + 90);
    const QByteArray a = answer(kStart + 10, 5, 0);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records"); // records read; 0: the file is not counted
    QTest::addColumn<int>("tests");
    QTest::addRow("complete blocks") << s + a + e + s + a + a + e << 7 << 2;
    QTest::addRow("first record is an answer") << a + s + a + e << 0 << 0;
    // A killed writer's last block is read closed at its last answer, as the next append closes it.
    QTest::addRow("last end marker missing") << s + a + e + s + a << 6 << 2;
    QTest::addRow("only a start marker") << s << 0 << 0;
    // Reading stops at the first record that stands where a block should open and is no marker.
    // The complete block after it is not read either, so three records and one test remain.
    QTest::addRow("answer between blocks") << s + a + e + a + s + a + e << 3 << 1;
    QTest::addRow("damaged record between blocks") << s + a + e + QByteArray(16, '?') + s + a + e << 3 << 1;
    QTest::addRow("test without answers") << s + e + s + a + e << 5 << 2;
}

void ViewerTest::onlyCompleteBlocksAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(int, tests);
    writeRecords(u"a.dat"_s, bytes);
    // A second, good file follows, so that a wrong count in the first would shift its four records
    // and one test.
    writeRecords(u"b.dat"_s, block(kStart, {{8, 0}, {9, 1}}, 30));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QVERIFY(messages.isEmpty());
    // Every list keeps one part per counted file, so the second file's part is never taken for
    // the rest of the first.
    const int counted = records > 0 ? 1 : 0;
    QCOMPARE(r.recordFileCount, counted + 1);
    QCOMPARE(r.summaries.size(), counted + 1);
    QCOMPARE(r.recordEntries.size(), records + 4);
    QCOMPARE(r.testEntries.size(), tests + 1);
    QCOMPARE(r.testEntries.last().dictionaryName, u"b"_s);
    QCOMPARE(r.testEntries.last().questions, 2);
    QCOMPARE(r.testEntries.last().duration, 30);
    // b.dat starts where a.dat's part ends; when a.dat is not counted, both values are 0.
    QCOMPARE(r.files.last().firstRecord, records);
    QCOMPARE(r.files.last().firstTest, tests);
    QCOMPARE(r.missedWords.last().dictionaryName, u"b"_s);
    QCOMPARE(r.missedNumberText(r.missedWords.size() - 1), u"8"_s);
    for (const TestEntry& t : r.testEntries)
        QVERIFY(t.duration >= 0 && t.duration <= 90);
}

void ViewerTest::missedWordsByCountThenFirstMiss()
{
    // The second test misses 5 before 3. Both come to two misses, and the first miss over the
    // whole file decides, so 3 is listed before 5.
    writeWords(u"d"_s, {{3, u"three"_s}, {5, u"five"_s}, {8, u"eight"_s}, {9, u"nine"_s}});
    // 8 wrong three times over two tests, 3 and 5 twice each (3 missed first), 9 once; 1 right.
    writeRecords(u"d.dat"_s, block(kStart, {{8, 0}, {3, 0}, {1, 1}, {5, 0}, {8, 0}}, 60)
                                 + block(kStart + 100, {{9, 0}, {5, 0}, {8, 0}, {3, 0}, {1, 1}}, 60));
    // e.dat has no dictionary, and its count for word 8 starts anew at 1 instead of adding to the
    // three in d.dat.
    writeRecords(u"e.dat"_s, block(kStart, {{8, 0}, {2, 1}}, 60));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    const qint32 header = MissedWordEntry::kHeaderCount;
    const QList<QStringList> expected = {
        {u"d"_s, u""_s, u""_s, QString::number(header)},
        {u"d"_s, u"8"_s, u"eight"_s, u"3"_s},
        {u"d"_s, u"3"_s, u"three"_s, u"2"_s},
        {u"d"_s, u"5"_s, u"five"_s, u"2"_s},
        {u"d"_s, u"9"_s, u"nine"_s, u"1"_s},
        {u"e"_s, u""_s, u""_s, QString::number(header)},
        {u"e"_s, u"8"_s, u"# No Word!"_s, u"1"_s},
    };
    QList<QStringList> missed;
    for (qsizetype i = 0; i < r.missedWords.size(); ++i)
        missed.append({r.missedWords[i].dictionaryName, r.missedNumberText(i), r.missedWordText(i),
            QString::number(r.missedWords[i].count)});
    QCOMPARE(missed, expected);
    // The header row is counted too: one header and four words, so e.dat's part begins at 5.
    QCOMPARE(r.files[0].missedCount, 5);
    QCOMPARE(r.files[1].firstMissed, 5);
}

void ViewerTest::testAccuracyAndDuration_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("accuracy");
    QTest::addColumn<int>("tenths");
    QTest::addRow("3 of 4") << 4 << 3 << 75.0 << 750;
    // Tenths are cut off, not rounded: 300 / 7 is 42.857, which gives 428 and not 429.
    QTest::addRow("3 of 7") << 7 << 3 << 300.0 / 7 << 428;
    QTest::addRow("2 of 3") << 3 << 2 << 200.0 / 3 << 666;
    QTest::addRow("none right") << 5 << 0 << 0.0 << 0;
    QTest::addRow("all right") << 20 << 20 << 100.0 << 1000;
}

void ViewerTest::testAccuracyAndDuration()
{
    QFETCH(int, questions);
    QFETCH(int, right);
    QFETCH(int, tenths);
    // Started before the time field wraps in 2106 and ended after it: still 300 seconds.
    const std::int64_t start = 0xFFFFFFFFll - 100;
    writeRecords(u"d.dat"_s, scoredBlock(kStart, questions, right, 75) + scoredBlock(start, questions, right, 300));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QCOMPARE(r.testEntries.size(), 2);
    for (const TestEntry& t : r.testEntries) {
        QCOMPARE(t.dictionaryName, u"d"_s);
        QCOMPARE(t.questions, questions);
        QTEST(t.accuracy, "accuracy");
    }
    QCOMPARE(r.testEntries[0].startTime, kStart);
    QCOMPARE(r.testEntries[0].duration, 75);
    QCOMPARE(r.testEntries[1].startTime, start);
    QCOMPARE(r.testEntries[1].duration, 300);
    QCOMPARE(r.chartPoints.size(), 2);
    QCOMPARE(r.chartPoints[0].accuracyTenths, tenths);
    QCOMPARE(r.chartPoints[1].duration, 300);
    QCOMPARE(r.chartPoints[1].questions, questions);
    QCOMPARE(r.summaries, QList<RecordFileSummary>{(RecordFileSummary{u"d"_s, 300, questions})});
}

void ViewerTest::chartPositions_data()
{
    QTest::addColumn<int>("tests");
    QTest::addColumn<QList<int>>("positions"); // the first ones
    QTest::addColumn<int>("last");
    QTest::addRow("1 test") << 1 << QList<int>{100} << 100;
    QTest::addRow("3 tests") << 3 << QList<int>{100, 200, 300} << 300;
    QTest::addRow("10 tests") << 10 << QList<int>{100, 200} << 1000;
    // Fifteen points 100 apart would end at 1500, past the 1000 reached by ten. The step is 50
    // instead, so the last one stands at 15 * 50 = 750.
    QTest::addRow("15 tests") << 15 << QList<int>{50, 100, 150} << 750;
    QTest::addRow("1000 tests") << 1000 << QList<int>{1, 2, 3} << 1000;
    QTest::addRow("1005 tests") << 1005 << QList<int>{1, 2, 3} << 1000;
}

void ViewerTest::chartPositions()
{
    QFETCH(int, tests);
    QFETCH(QList<int>, positions);
    QFETCH(int, last);
    QByteArray bytes;
    // Questions cycle through 1, 2 and 3, which tells the tests apart. With 1005 tests the first
    // one kept has index 5 and so 3 questions, where index 0 would have 1.
    for (int i = 0; i < tests; ++i)
        bytes += scoredBlock(kStart + 100 * i, 1 + i % 3, 1, 50);
    writeRecords(u"a.dat"_s, bytes);
    writeRecords(u"b.dat"_s, scoredBlock(kStart, 2, 1, 50));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    QCOMPARE(r.testEntries.size(), tests + 1);
    // The limit of 1000 holds for each file, so b.dat still gets its point after the kept ones of
    // a.dat.
    const int kept = std::min(tests, 1000);
    QCOMPARE(r.chartPoints.size(), kept + 1);
    for (qsizetype k = 0; k < positions.size(); ++k)
        QCOMPARE(r.chartPoints[k].position, positions[k]);
    QCOMPARE(r.chartPoints[kept - 1].position, last);
    // The newest tests are kept: the last point is the last test.
    QCOMPARE(r.chartPoints[kept - 1].questions, 1 + (tests - 1) % 3);
    QCOMPARE(r.chartPoints[0].questions, 1 + (tests - kept) % 3);
    QCOMPARE(r.chartPoints[kept].dictionaryName, u"b"_s);
    QCOMPARE(r.chartPoints[kept].position, 100);
    QCOMPARE(r.files[1].firstPoint, kept);
}

void ViewerTest::summariesCountUnchartedTests()
{
    // The oldest of 1005 tests is the longest and the largest, yet not charted.
    QByteArray bytes = scoredBlock(kStart, 30, 10, 4000);
    for (int i = 1; i < 1005; ++i)
        bytes += scoredBlock(kStart + 5000 + 100 * i, 2, 1, 60);
    writeRecords(u"a.dat"_s, bytes);
    writeRecords(u"b.dat"_s, scoredBlock(kStart, 4, 1, 45) + scoredBlock(kStart + 100, 6, 1, 20));

    const auto [r, messages] = loadViewerResults(m_records, m_dictionaries);
    // 1000 of a.dat and 2 of b.dat. The first point shows 60 seconds, so the test of 4000 seconds
    // is not among them.
    QCOMPARE(r.chartPoints.size(), 1002);
    QCOMPARE(r.chartPoints[0].duration, 60);
    // The two maxima are found separately: b.dat takes 45 from its first test and 6 from its
    // second.
    const QList<RecordFileSummary> expected = {{u"a"_s, 4000, 30}, {u"b"_s, 45, 6}};
    QCOMPARE(r.summaries, expected);
}

// The time zone has to be set before a test turns a time into text. POSIX notation reverses the
// sign, so JST-9 means nine hours ahead of UTC. qExec() returns the number of failed tests, which
// makes the exit code non-zero after a failure.
int main(int argc, char** argv)
{
    qputenv("TZ", "JST-9");
    tzset();
    QCoreApplication app(argc, argv);
    ViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewer.moc"
