/*
 * Checks the class report, the memory listing, the CSV and PDF forms and the lexreport tool
 * against record files planted byte by byte. initTestCase() builds one shared tree with figures
 * counted by hand; the tests of figures, CSV, PDF and the tool read it, so a change to its records
 * can alter what several of them expect. Tests that need odd names or damaged files build a
 * SmallTree of their own. Reports go from buildClassReport() to the renderers, while skipped files
 * and dictionary messages come through a callback.
 */
#include "lexreport/ClassReport.h"
#include "lexreport/MemoryReport.h"
#include "lexreport/ReportPdf.h"

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/viewer/ViewerDictionary.h"
#include "support/Files.h"
#include "support/ProfileFile.h"
#include "support/RecordBytes.h"
#include "support/TestWords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 2026-12-01 00:00:00 UTC and later days.
constexpr std::uint32_t kDay0 = 1796083200;
constexpr std::uint32_t kDay = 86400;

// A data tree of its own for one behaviour: Data/ and Dictionary/ with the Verbs dictionary.
struct SmallTree
{
    // Declared first because the two paths below are initialised from it. The folder is removed
    // with the object.
    QTemporaryDir dir;
    // The closing slash is part of the value: paths are formed by plain concatenation, as in data
    // + "Ann/".
    QString data = dir.filePath(u"Data/"_s);
    QString dictionaries = dir.filePath(u"Dictionary/"_s);
    // Gathers the texts of every report() call on this tree; nothing clears it between calls.
    QStringList problems;

    // The title differs from the file name, as in a real dictionary. The Data folder is not made
    // here; the first profile written makes it.
    SmallTree()
    {
        QVERIFY(dir.isValid());
        QDir().mkpath(dictionaries);
        QCOMPARE(writeDictionary(
                     dictionaries + u"Verbs.dic"_s, u"動詞"_s, numberedWords(10, u"verb"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
    }
    // A learner with one test of Verbs.
    void addLearner(const UserProfile& p)
    {
        // QVERIFY leaves the function with a bare return, so this helper has to return void.
        QVERIFY(writeProfileBytes(data, p));
        // One right answer is enough to bring the learner into the Verbs report. The folder is the
        // bare first name, so two learners of one tree need different first names or the second
        // overwrites the first one's file.
        QVERIFY(writeFile(data + p.firstName + u"/Verbs.dat"_s, testBlockBytes(kDay0, {{1, 1}}), MakeFolder::Yes));
    }
    // Empty options choose every learner; a test that filters passes {grade, class}.
    QList<DictionaryReport> report(const ClassReportOptions& options = {})
    {
        return buildClassReport(data, dictionaries, options, [this](const QString& p) { problems.append(p); });
    }
};

// Keeps the order of the reports, dictionary by dictionary, so a learner with records in two
// dictionaries is listed twice.
QStringList namesIn(const QList<DictionaryReport>& reports)
{
    QStringList names;
    for (const DictionaryReport& r : reports)
        for (const LearnerFigures& f : r.learners)
            names.append(f.name);
    return names;
}

} // namespace

// A class small enough to count by hand:
//   Ann Lee (1-A):  Verbs: 6 tests of 2 answers; right 2,1,1,2,0,2 = 8 of 12; last five 6 of 10;
//                   word 3 missed three times, word 5 once.
//   山田 太郎 (1-B): Verbs: 1 test, 3 answers, all right. Nouns: 1 test, 1 answer, wrong (word 9).
//   Bob Cho (2-A):  Verbs: a block a killed writer left open (read closed), and a record file
//                   whose first record is no start marker (skipped, reported).
class LexreportTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase(), both with a closing slash because file names are appended
    // directly.
    QString m_data, m_dictionaries;

private slots:
    // Runs once before the tests. When a check in it fails, QTest does not run them, so they may
    // rely on a complete tree.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(u"Lexfolio/Data/"_s);
        m_dictionaries = m_dir.filePath(u"Lexfolio/Dictionary/"_s);
        QDir().mkpath(m_dictionaries);
        QCOMPARE(writeDictionary(m_dictionaries + u"Verbs.dic"_s, u"動詞"_s, numberedWords(10, u"verb"_s),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QCOMPARE(writeDictionary(m_dictionaries + u"Nouns.dic"_s, u"名詞"_s, numberedWords(10, u"noun"_s),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);

        // The given name comes first in each profile, yet the report shows "Ann Lee" but "山田 太郎",
        // family name first; figuresOfTheClass() checks both.
        QVERIFY(writeProfileBytes(m_data, {u"Ann"_s, {}, u"Lee"_s, u"North"_s, u"1"_s, u"A"_s}));
        QVERIFY(writeProfileBytes(m_data, {u"太郎"_s, {}, u"山田"_s, u"North"_s, u"1"_s, u"B"_s}));
        QVERIFY(writeProfileBytes(m_data, {u"Bob"_s, {}, u"Cho"_s, u"North"_s, u"2"_s, u"A"_s}));
        QByteArray ann;
        // One inner list for each test, as (word, result) with 1 for right. Word 3 is wrong in the
        // second, third and fifth tests, word 5 in the fifth only.
        const QList<QList<std::pair<int, int>>> annTests = {
            {{1, 1}, {2, 1}}, {{3, 0}, {4, 1}}, {{3, 0}, {6, 1}}, {{1, 1}, {2, 1}}, {{3, 0}, {5, 0}}, {{7, 1}, {8, 1}}};
        // One test a day. Each block is 4 records of 16 bytes, so the file has 384 bytes, and the
        // sixth test starts at kDay0 + 5 * kDay.
        for (int i = 0; i < annTests.size(); ++i)
            ann += testBlockBytes(kDay0 + static_cast<std::uint32_t>(i) * kDay, annTests.at(i));
        QVERIFY(writeFile(m_data + u"Ann/Verbs.dat"_s, ann, MakeFolder::Yes));
        QVERIFY(writeFile(
            m_data + u"太郎/Verbs.dat"_s, testBlockBytes(kDay0 + 2 * kDay, {{1, 1}, {2, 1}, {3, 1}}), MakeFolder::Yes));
        QVERIFY(writeFile(m_data + u"太郎/Nouns.dat"_s, testBlockBytes(kDay0 + 9 * kDay, {{9, 0}}), MakeFolder::Yes));
        // A block without its end marker (a killed writer), and a file that is no record file.
        QVERIFY(writeFile(
            m_data + u"Bob/Verbs.dat"_s, markerBytes(kDay0) + recordBytes(kDay0 + 1, 1, 1, 2), MakeFolder::Yes));
        // Two whole records, 32 bytes, so the length gives no reason to refuse the file; only the
        // order of the records does.
        QVERIFY(writeFile(
            m_data + u"Bob/Nouns.dat"_s, recordBytes(kDay0 + 1, 1, 1, 2) + markerBytes(kDay0), MakeFolder::Yes));
    }

    void figuresOfTheClass()
    {
        QStringList problems;
        const auto reports = buildClassReport(
            m_data, m_dictionaries, {}, [&](const QString& p) { problems.append(p); });
        // Nouns stays in the report through 太郎's test, although Bob's Nouns file is refused.
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.at(0).dictionary, u"Nouns"_s);
        QCOMPARE(reports.at(0).title, u"名詞"_s);
        QCOMPARE(reports.at(1).dictionary, u"Verbs"_s);
        QCOMPARE(reports.at(1).title, u"動詞"_s);
        // Bob's unclosed Verbs block is read without a message, so the refused file is the only
        // problem.
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.front().contains(u"Bob/Nouns.dat"_s));

        const QList<LearnerFigures>& verbs = reports.at(1).learners;
        QCOMPARE(verbs.size(), 3);
        QCOMPARE(verbs.at(2).name, u"Bob Cho"_s);
        // The open block counts as a full test with the one answer it holds.
        QCOMPARE(verbs.at(2).tests, 1);
        QCOMPARE(verbs.at(2).answers, 1);
        const LearnerFigures& ann = verbs.at(0);
        QCOMPARE(ann.name, u"Ann Lee"_s);
        QCOMPARE(ann.tests, 6);
        QCOMPARE(ann.answers, 12);
        QCOMPARE(ann.right, 8);
        // The first of the six tests falls out. It had two right answers of two, which leaves 12 -
        // 2 = 10 answers and 8 - 2 = 6 right.
        QCOMPARE(ann.lastFiveAnswers, 10);
        QCOMPARE(ann.lastFiveRight, 6);
        // The time is that of the start marker, not of the end marker three seconds later.
        QCOMPARE(ann.lastTest, std::int64_t{kDay0 + 5 * kDay});
        // The word with more misses comes first: verb3 with three, then verb5 with one.
        QCOMPARE(ann.mostMissed, (QStringList{u"verb3"_s, u"verb5"_s}));
        const LearnerFigures& taro = verbs.at(1);
        QCOMPARE(taro.name, u"山田 太郎"_s);
        QCOMPARE(taro.accuracy(), 100.0);
        QVERIFY(taro.mostMissed.isEmpty());
        QCOMPARE(reports.at(0).learners.front().accuracy(), 0.0);

        // A class chosen by grade and class.
        const auto classB = buildClassReport(m_data, m_dictionaries, {u"1"_s, u"B"_s}, [](const QString&) {});
        // 太郎 has records in both dictionaries, so both remain, but Ann and Bob are gone from
        // Verbs.
        QCOMPARE(classB.size(), 2);
        QCOMPARE(classB.at(1).learners.size(), 1);
        QCOMPARE(classB.at(1).learners.front().name, u"山田 太郎"_s);
    }

    // The first three rows ask for the same class in different widths and letter cases and must
    // find the same learners. An empty grade or class sets no limit on that field.
    void gradeAndClassAsAnInputMethodTypesThem_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("names");
        const QStringList classOneA = {u"Ann Ito"_s, u"Ken Ono"_s, u"Sue Abe"_s};
        QTest::addRow("half-width capital") << u"1"_s << u"A"_s << classOneA;
        QTest::addRow("full-width") << u"１"_s << u"Ａ"_s << classOneA;
        QTest::addRow("full-width small") << u"１"_s << u"ａ"_s << classOneA;
        QTest::addRow("grade only") << u"2"_s << QString() << QStringList{u"Tom Oda"_s};
        QTest::addRow("class only") << QString() << u"b"_s << QStringList{u"Eri Mori"_s};
    }
    void gradeAndClassAsAnInputMethodTypesThem()
    {
        QFETCH(QString, grade);
        QFETCH(QString, className);
        QFETCH(QStringList, names);
        SmallTree tree;
        // Ann, Ken and Sue are all in class 1-A, stored full-width, small and plain, so the
        // profile's side must be folded as well as the option's. Eri is there to be left out by
        // class and Tom by grade.
        tree.addLearner({u"Ann"_s, {}, u"Ito"_s, {}, u"１"_s, u"Ａ"_s});
        tree.addLearner({u"Ken"_s, {}, u"Ono"_s, {}, u"1"_s, u"a"_s});
        tree.addLearner({u"Sue"_s, {}, u"Abe"_s, {}, u"1"_s, u"A"_s});
        tree.addLearner({u"Eri"_s, {}, u"Mori"_s, {}, u"1"_s, u"Ｂ"_s});
        tree.addLearner({u"Tom"_s, {}, u"Oda"_s, {}, u"２"_s, u"A"_s});
        const auto reports = tree.report({grade, className});
        QCOMPARE(namesIn(reports), names);
        QVERIFY(tree.problems.isEmpty());
        // Printed as the learners typed them.
        if (names == QStringList{u"Ann Ito"_s, u"Ken Ono"_s, u"Sue Abe"_s}) {
            const QString csv = QString::fromUtf8(classReportCsv(reports));
            QVERIFY2(csv.contains(u"Verbs,Ann Ito,１,Ａ,"_s), qPrintable(csv));
            QVERIFY(csv.contains(u"Verbs,Ken Ono,1,a,"_s));
        }
    }

    // A first name that is not one folder name would read another folder's files as the learner's.
    void firstNamesThatNameNoFolderAreSkipped_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addRow("dot") << u"."_s;
        QTest::addRow("dot dot") << u".."_s;
        QTest::addRow("backslash") << u"a\\b"_s;
    }
    void firstNamesThatNameNoFolderAreSkipped()
    {
        QFETCH(QString, firstName);
        SmallTree tree;
        // Ann must still be reported, which shows that an odd name costs only its own learner and
        // not the whole run.
        tree.addLearner({u"Ann"_s, {}, u"Ito"_s, {}, u"1"_s, u"A"_s});
        const UserProfile odd{firstName, {}, u"Lee"_s, {}, u"1"_s, u"A"_s};
        QVERIFY(writeProfileBytes(tree.data, odd));
        // Record files where the name would lead: the Data folder itself, or a folder named so.
        QVERIFY(writeFile(tree.data + u"Verbs.dat"_s, testBlockBytes(kDay0, {{2, 0}}), MakeFolder::Yes));
        // For "." the file just written is already where the name leads, and for ".." the path
        // would fall outside Data. A backslash is an ordinary character in a Linux file name, so
        // that folder can really be made.
        if (firstName != u"."_s && firstName != u".."_s)
            QVERIFY(
                writeFile(tree.data + firstName + u"/Verbs.dat"_s, testBlockBytes(kDay0, {{2, 0}}), MakeFolder::Yes));
        const auto reports = tree.report();
        QCOMPARE(namesIn(reports), QStringList{u"Ann Ito"_s});
        QCOMPARE(tree.problems.size(), 1);
        // The message has to name the profile file, because the learner as a whole is skipped and
        // not a single record file.
        QVERIFY2(tree.problems.front().contains(profileFilePath(tree.data, UserKey(odd)))
                     && tree.problems.front().contains(u"skipped"_s),
            qPrintable(tree.problems.front()));
    }

    // The class report and the memory listing look for a learner's records where the study program
    // writes them and the viewer reads them: an empty first name's records lie in the Data folder
    // itself, while "." would make the Data folder's files the records of a learner who has none.
    void recordFolderOfAFirstName_data()
    {
        QTest::addColumn<QString>("firstName");
        // One flag for both readers: the report and the listing must agree on every row.
        QTest::addColumn<bool>("found");
        QTest::addRow("plain") << u"Ann"_s << true;
        QTest::addRow("empty: the Data folder") << QString() << true;
        QTest::addRow("dot") << u"."_s << false;
        QTest::addRow("dot dot") << u".."_s << false;
        QTest::addRow("backslash") << u"a\\b"_s << false;
    }
    void recordFolderOfAFirstName()
    {
        QFETCH(QString, firstName);
        QFETCH(bool, found);
        SmallTree tree;
        const UserProfile learner{firstName, {}, u"Lee"_s, {}, u"1"_s, u"A"_s};
        QVERIFY(writeProfileBytes(tree.data, learner));
        // Planted for every row: it is the learner's own file for the empty name and a trap for
        // ".". The profile written above has already made the Data folder.
        QVERIFY(writeFile(tree.data + u"Verbs.dat"_s, testBlockBytes(kDay0, {{2, 0}})));
        if (!firstName.isEmpty() && firstName != u"."_s && firstName != u".."_s)
            QVERIFY(
                writeFile(tree.data + firstName + u"/Verbs.dat"_s, testBlockBytes(kDay0, {{2, 0}}), MakeFolder::Yes));

        const QList<DictionaryReport> reports = tree.report();
        QCOMPARE(reports.size(), found ? 1 : 0);
        // For "Ann" an equal file lies in the Data folder too; 1 test and not 2 shows that the two
        // were not added together.
        if (found)
            QCOMPARE(reports.front().learners.front().tests, 1);

        QByteArray listing;
        QString note;
        const MemoryListingResult listed = memoryListing(
            {tree.data, tree.dictionaries, UserKey(learner), u"Verbs"_s, kDay0 + kDay}, listing, note);
        // A refused name gives NoLearner although its profile file exists.
        QCOMPARE(listed, found ? MemoryListingResult::Listed : MemoryListingResult::NoLearner);
        if (found)
            QVERIFY2(note.isEmpty() && listing.startsWith("2\tverb2\t1\t"), listing.constData());
    }

    // Every file named like a record file is either in the report or named on the problem channel
    // with its reason; a test's journal is no record file.
    void everySkippedRecordFileIsNamed()
    {
        SmallTree tree;
        const UserProfile ann{u"Ann"_s, {}, u"Ito"_s, {}, u"1"_s, u"A"_s};
        QVERIFY(writeProfileBytes(tree.data, ann));
        const QString folder = tree.data + u"Ann/"_s;
        // Start marker, answer and end marker, 16 bytes each, 48 in all. The damaged files derive
        // from it: one byte more makes 49, and left(20) keeps one record and 4 bytes of the next.
        const QByteArray good = testBlockBytes(kDay0, {{1, 1}});
        QVERIFY(writeFile(folder + u"Verbs.dat"_s, good, MakeFolder::Yes));
        QVERIFY(writeFile(folder + u"Empty.dat"_s, {}, MakeFolder::Yes));
        QVERIFY(writeFile(folder + u"Odd.dat"_s, good + "x", MakeFolder::Yes));
        QVERIFY(writeFile(folder + u"Short.dat"_s, good.left(20), MakeFolder::Yes));
        QVERIFY(
            writeFile(folder + u"NoStart.dat"_s, recordBytes(kDay0, 1, 1, 2) + markerBytes(kDay0), MakeFolder::Yes));
        QVERIFY(writeFile(folder + u"Upper.DAT"_s, good, MakeFolder::Yes));
        // One dictionary's record in two letter cases: counted once, the other named.
        QVERIFY(writeFile(folder + u"Verbs.DAT"_s, good, MakeFolder::Yes));
        QVERIFY(writeFile(folder + u"Verbs.journal"_s, recordBytes(kDay0, 1, 1, 2), MakeFolder::Yes));
        const auto reports = tree.report();
        QStringList reported;
        for (const DictionaryReport& r : reports)
            reported.append(r.dictionary);
        QCOMPARE(reported.count(u"Verbs"_s), 1);

        // Finds a file's message by its full path and the colon after it. The match minds letter
        // case, so a message about Verbs.DAT is not taken for one about Verbs.dat. An empty string
        // means no message.
        const auto problemOf = [&](const QString& file) {
            for (const QString& p : std::as_const(tree.problems))
                if (p.startsWith(folder + file + u':'))
                    return p;
            return QString();
        };
        QVERIFY2(problemOf(u"Empty.dat"_s).contains(u"empty"_s), qPrintable(tree.problems.join(u'\n')));
        QVERIFY(problemOf(u"Odd.dat"_s).contains(u"length (49 bytes)"_s));
        QVERIFY(problemOf(u"Short.dat"_s).contains(u"length (20 bytes)"_s));
        QVERIFY(!problemOf(u"NoStart.dat"_s).isEmpty());
        QVERIFY(problemOf(u"Verbs.journal"_s).isEmpty());
        // A capital D sorts before a small d, so Verbs.DAT is read first and Verbs.dat is the one
        // set aside.
        QVERIFY(problemOf(u"Verbs.dat"_s).contains(u"earlier record file"_s));
        // Upper.DAT may be reported or named as a problem, but never both and never neither.
        QCOMPARE(reported.contains(u"Upper"_s), problemOf(u"Upper.DAT"_s).isEmpty());
        // The five are Empty.dat, Odd.dat, Short.dat, NoStart.dat and Verbs.dat; Upper.DAT makes a
        // sixth when it is not reported.
        QCOMPARE(tree.problems.size(), 5 + (reported.contains(u"Upper"_s) ? 0 : 1));
    }

    // The files are read on several workers; the problems still come in the order of the profiles
    // and, within a learner, of the files, and a dictionary's own messages where it is first used.
    void problemsInTheOrderOfTheFiles()
    {
        SmallTree tree;
        const QByteArray good = testBlockBytes(kDay0, {{1, 1}});
        const QByteArray noTest = recordBytes(kDay0, 1, 1, 2) + markerBytes(kDay0);
        // Holds the beginnings of the messages in the order they must come; what follows in each
        // text is left open.
        QStringList expected;
        for (const QString& first : {u"Ann"_s, u"Bea"_s, u"Cid"_s, u"Dan"_s}) {
            const UserProfile learner{first, {}, u"Ito"_s, {}, u"1"_s, u"A"_s};
            const QString folder = tree.data + first + u'/';
            if (first == u"Bea"_s) {
                // A learner skipped whole, between two that are read.
                const UserProfile odd{u".."_s, {}, u"Ito"_s, {}, u"1"_s, u"A"_s};
                QVERIFY(writeProfileBytes(tree.data, odd));
                // ".." sorts before the others' profiles.
                expected.prepend(profileFilePath(tree.data, UserKey(odd)) + u": skipped"_s);
                continue;
            }
            QVERIFY(writeProfileBytes(tree.data, learner));
            QVERIFY(writeFile(folder + u"Aaa.dat"_s, noTest, MakeFolder::Yes));
            expected.append(folder + u"Aaa.dat: no complete test"_s);
            QVERIFY(writeFile(folder + u"Lost.dat"_s, good, MakeFolder::Yes));
            // Written again with the same bytes for each learner. It has to exist before the load
            // below, which supplies the expected messages.
            QVERIFY(writeFile(tree.dictionaries + u"Lost.dic"_s, "no dictionary"));
            if (first == u"Ann"_s) { // the damaged dictionary's messages, once
                // Taken from the loader itself, so the test checks the place and number of these
                // messages and not their wording. They stand with Ann because she is the first to
                // use the dictionary.
                for (const Message& m : ViewerDictionary::load(tree.dictionaries, u"Lost"_s).messages)
                    expected.append(m.text);
            }
            QVERIFY(writeFile(folder + u"Verbs.DAT"_s, good, MakeFolder::Yes));
            QVERIFY(writeFile(folder + u"Verbs.dat"_s, good, MakeFolder::Yes));
            expected.append(folder + u"Verbs.dat: skipped: an earlier"_s);
            QVERIFY(writeFile(folder + u"Zzz.dat"_s, noTest, MakeFolder::Yes));
            expected.append(folder + u"Zzz.dat: no complete test"_s);
        }
        const auto reports = tree.report();
        // The sizes are compared first, so that the loop below cannot read past the end of the
        // problems.
        QVERIFY2(tree.problems.size() == expected.size(), qPrintable(tree.problems.join(u'\n')));
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(tree.problems.at(i).startsWith(expected.at(i)), qPrintable(tree.problems.join(u'\n')));
        // Ann, Cid and Dan each appear under Lost and under Verbs, 3 * 2 = 6, so a damaged
        // dictionary does not cost the learners their figures.
        QCOMPARE(namesIn(reports).size(), 6);
    }

    // Names and words come from files anyone may write; a spreadsheet must not run them.
    void csvCellsNeverBecomeFormulas()
    {
        LearnerFigures f;
        f.learner.grade = u"-1"_s;
        f.learner.className = u"@A"_s;
        // Needs two protections at once: an apostrophe before the =, and quotation marks around
        // the cell with the inner ones doubled, because it holds quotes and a comma.
        f.name = u"=HYPERLINK(\"http://x.invalid\",\"a\")"_s;
        f.mostMissed = {u"+plus"_s};
        LearnerFigures tab = f;
        tab.name = u"\tTab"_s;
        tab.learner.grade = u"\r1"_s;
        // An = inside a cell is left alone, since only the first character counts. The same holds
        // for the missed words below, which are joined to "x / =y" before the check.
        tab.learner.className = u"A=B"_s;
        tab.mostMissed = {u"x"_s, u"=y"_s};
        const QString csv = QString::fromUtf8(classReportCsv({DictionaryReport{u"=Verbs"_s, {}, {f, tab}, {}}}));
        const QStringList lines = csv.split(u"\r\n"_s);
        // The header, two rows and the empty piece after the last line break. The lone \r in the
        // grade splits nothing, as only \r\n separates lines.
        QCOMPARE(lines.size(), 4);
        // With no answers the two accuracies and the date stay empty, while the counts are printed
        // as 0.
        QCOMPARE(
            lines.at(1), u"'=Verbs,\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"a\"\")\",'-1,'@A,0,0,,,,'+plus,0,,"_s);
        QCOMPARE(lines.at(2), u"'=Verbs,'\tTab,\"'\r1\",A=B,0,0,,,,x / =y,0,,"_s);
    }

    void csvBytes()
    {
        ClassReportOptions at;
        // Fixed at 20 days after the first test, so that the recall figures do not depend on the
        // day the test runs.
        at.now = kDay0 + 20 * kDay;
        const auto reports = buildClassReport(m_data, m_dictionaries, at, [](const QString&) {});
        // Ann's 66.7 is 8 of 12 and her 60.0 is 6 of 10. The last column belongs to the whole
        // class and repeats on each row of a dictionary, even for 太郎, who missed nothing in Verbs.
        // The leading U+FEFF is the byte order mark by which spreadsheets recognise UTF-8.
        const QString expected =
            QString(QChar(0xFEFF))
            + u"辞書,名前,学年,組,テスト数,解答数,正解率(%),直近5回の正解率(%),最終テスト日,よく間違える単語"
              u",復習が必要な単語数,平均想起率(%),クラスでよく間違える単語\r\n"
              u"Nouns,山田 太郎,1,B,1,1,0.0,0.0,2026-12-10,noun9,1,55.2,noun9\r\n"
              u"Verbs,Ann Lee,1,A,6,12,66.7,60.0,2026-12-06,verb3 / verb5,8,70.6,verb3 / verb5\r\n"
              u"Verbs,山田 太郎,1,B,1,3,100.0,100.0,2026-12-03,,3,72.3,verb3 / verb5\r\n"
              u"Verbs,Bob Cho,2,A,1,1,100.0,100.0,2026-12-01,,1,71.2,verb3 / verb5\r\n"_s;
        QCOMPARE(classReportCsv(reports), expected.toUtf8());
    }

    void pdfPagesAndTexts()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()
            || QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDF back");
        QList<DictionaryReport> reports = buildClassReport(m_data, m_dictionaries, {}, [](const QString&) {});
        // A long class runs over onto a second page of its dictionary.
        for (int i = 0; i < 60; ++i) {
            // A copy of 太郎's figures, taken by value because append() may move the list's storage.
            // Only the name changes, from 生徒00 to 生徒59.
            LearnerFigures f = reports[0].learners.front();
            f.name = u"生徒%1"_s.arg(i, 2, 10, QChar(u'0'));
            reports[0].learners.append(f);
        }
        const QString pdf = m_dir.filePath(u"class.pdf"_s);
        QVERIFY(writeClassReportPdf(reports, pdf, u"1学年"_s));

        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        QVERIFY(info.waitForFinished(20000));
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        // Nouns now has 61 learners and takes two pages, Verbs takes one: 3 in all.
        QVERIFY2(infoText.contains(u"Pages:           3"_s), qPrintable(infoText));
        // A4 on its side, in points; the rounded form is accepted too.
        QVERIFY2(infoText.contains(u"841.89 x 595.28"_s) || infoText.contains(u"842 x 595"_s), qPrintable(infoText));

        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(20000));
        // pdftotext ends each page with a form feed, so three pages can split into four pieces,
        // the last one empty. Hence at least 3 below, and not exactly 3.
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        QVERIFY(pages.size() >= 3);
        QVERIFY2(pages.at(0).contains(u"名詞（Nouns.dic）"_s), qPrintable(pages.at(0).left(200)));
        QVERIFY(pages.at(0).contains(u"生徒00"_s));
        QVERIFY2(
            pages.at(1).contains(u"Nouns"_s) && pages.at(1).contains(u"（2）"_s), qPrintable(pages.at(1).left(200)));
        QVERIFY(pages.at(2).contains(u"動詞（Verbs.dic）"_s));
        QVERIFY(pages.at(2).contains(u"山田 太郎"_s));
        QVERIFY(pages.at(2).contains(u"66.7%"_s));
        // The PDF joins missed words with a comma, where the CSV uses a slash.
        QVERIFY(pages.at(2).contains(u"verb3, verb5"_s));
    }

    void theToolEndToEnd()
    {
        // The tool is expected beside the test program. It is given the folder that holds Data/
        // and Dictionary/, not those two themselves.
        const QString tool = QCoreApplication::applicationDirPath() + u"/lexreport"_s;
        QProcess p;
        // As a teacher's cron job or ssh session runs it: no runtime folder, and no warning for it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"XDG_RUNTIME_DIR"_s);
        p.setProcessEnvironment(env);
        p.start(tool, {u"--tree"_s, m_dir.filePath(u"Lexfolio"_s), u"--grade"_s, u"1"_s, u"--class"_s, u"A"_s});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // Bob's refused Nouns file must leave no text here either: he is in 2-A, outside the
        // chosen class.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(out.contains(u"Verbs,Ann Lee,1,A,6,12,66.7,60.0"_s));
        // 山田 太郎 shares Ann's grade but is in class B, so his absence shows that --class narrows
        // the choice further than --grade.
        QVERIFY(!out.contains(u"山田"_s));
        QProcess bad;
        bad.start(tool, {u"--csv"_s});
        QVERIFY(bad.waitForFinished(30000));
        QCOMPARE(bad.exitCode(), 64);
    }
};

// The Q_OBJECT class is declared in this .cpp, so its meta-object code has to be included after
// it, at the end of the same file.
QTEST_MAIN(LexreportTest)
#include "tst_lexreport.moc"
