/*
 * Checks what the start of a CLexfolioDoc does with files that an earlier run left in its tree:
 * journals of unfinished tests become complete records, and old temporary files are removed. Each
 * test builds a tree of its own, plants the files and then constructs the document, since the work
 * happens in the constructor.
 */
#include "core/records/RecordFormat.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "support/Files.h"
#include "support/RecordBytes.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

QByteArray rec(std::int64_t time, std::int32_t number, std::int32_t result = 0, std::int32_t kind = 0)
{
    return recordBytes(time, number, result, kind);
}

} // namespace

// The study document journals a running test's answers, and its start takes in the journals that
// a killed program left behind.
class JournalStartTest : public QObject
{
    Q_OBJECT

private slots:
    void documentJournalsAndRecoversAtStart()
    {
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        ScriptedMessages messages;
        const QString data = tree.filePath(u"public/Tessel/Lexfolio/Data/"_s);
        {
            // Lives in a block of its own, so that it is destroyed before a second document starts
            // on the same tree.
            CLexfolioDoc doc(tree.filePath(u"public"_s), tree.filePath(u"program"_s));
            doc.profile.firstName = u"Ann"_s;
            doc.BeginTestRecord();
            doc.AddTestAnswer(QuestionKind::ForeignToJapanese, 1, 42);
            // The start marker and one answer take 16 bytes each, hence 32. Ending the test adds a
            // closing marker, which gives the 48 bytes of the finished file.
            QCOMPARE(fileBytes(data + u"Ann/Sample_EN-JP.journal"_s).size(), 32);
            doc.EndTestRecord();
            QVERIFY(!QFileInfo::exists(data + u"Ann/Sample_EN-JP.journal"_s));
            QCOMPARE(fileBytes(data + u"Ann/Sample_EN-JP.dat"_s).size(), 48);
        }

        // What a program killed in two tests leaves: journals of two learners and dictionaries.
        const QByteArray ann = rec(100, kMarkerNumber) + rec(104, 7, 1, 2) + rec(109, 8, 0, 3);
        const QByteArray ben = rec(200, kMarkerNumber) + rec(201, 9, 1, 2);
        QVERIFY(QDir().mkpath(data + u"Ben"_s));
        for (const auto& [name, bytes] :
            {std::pair{u"Ann/Other.journal"_s, ann}, std::pair{u"Ben/Words.journal"_s, ben}}) {
            QFile f(data + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const CLexfolioDoc next(tree.filePath(u"public"_s), tree.filePath(u"program"_s));
        // A recovered record is the journal's bytes followed by a closing marker. The marker
        // carries the time of the last answer, 109 here and 201 for Ben, and not the time of the
        // start that recovers it.
        QCOMPARE(fileBytes(data + u"Ann/Other.dat"_s), ann + rec(109, kMarkerNumber));
        QCOMPARE(fileBytes(data + u"Ben/Words.dat"_s), ben + rec(201, kMarkerNumber));
        for (const QString& folder : {data, data + u"Ann"_s, data + u"Ben"_s})
            QCOMPARE(QDir(folder).entryList({u"*.journal"_s}, QDir::Files), QStringList());
        QVERIFY(!messages.texts().contains(u"ファイルを開けませんでした。"_s));
    }

    // A save or import killed before its rename left its temporary file; the next start removes
    // it once it is older than a minute.
    void startSweepsStaleTemporaries()
    {
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        ScriptedMessages messages;
        const QString lexfolio = tree.filePath(u"public/Tessel/Lexfolio/"_s);
        QStringList planted;
        for (const QString& folder : {u"Data/"_s, u"Dictionary/"_s, u"Pic/"_s}) {
            QVERIFY(QDir().mkpath(lexfolio + folder));
            QFile f(lexfolio + folder + u".lexfolio-5zq.tmp"_s);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 90 seconds back is beyond the limit of one minute. Nothing is written to the file
            // afterwards, which would renew its time.
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-90), QFileDevice::FileModificationTime));
            planted.append(f.fileName());
        }
        // Constructing the document is the whole action; the sweep is complete when the
        // constructor returns.
        const CLexfolioDoc doc(tree.filePath(u"public"_s), tree.filePath(u"program"_s));
        for (const QString& path : std::as_const(planted))
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(JournalStartTest)
#include "tst_journal_start.moc"
