#include "core/authoring/DictionaryWriter.h"
#include "core/platform/CrtRandom.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/TreeFile.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

QString getfacl(const QString& path)
{
    QProcess p;
    p.start(u"getfacl"_s, {u"-cp"_s, path});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class TestDocument final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_common;
    QString m_start;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_common = m_dir.path() + u"/public-"_s + QString::number(QRandomGenerator::global()->generate());
        m_start = m_dir.path() + u"/program/"_s;
        QDir().mkpath(m_start + u"Dictionary"_s);
        QCOMPARE(writeDictionary(m_start + u"Dictionary/Sample_EN-JP.dic"_s, u"サンプル"_s,
                     numberedWords(8, u"w"_s, u"意味"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        RegboxClient::setSearchFolderForTesting({});
    }

    void firstAndLaterStarts()
    {
        ScriptedMessages messages;
        {
            CLexfolioDoc doc(m_common, m_start);
            QCOMPARE(doc.currentDictionaryName, u"Sample_EN-JP"_s);
            QVERIFY(doc.dictionaryListChanged);
            QCOMPARE(doc.words().count(), 0);
            const DataPaths& p = doc.paths();
            for (const QString& folder :
                {p.companyFolder, p.dataRoot, p.dictionaryFolder, p.wallpaperFolder, p.dataFolder, p.musicFolder})
                QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            QVERIFY(p.dictionaryFolder.endsWith(u"/Tessel/Lexfolio/Dictionary/"_s));
            // The bundled sample is there to load on a first start.
            QVERIFY(QFile::exists(p.dictionaryFolder + u"Sample_EN-JP.dic"_s));
            QCOMPARE(doc.listDictionaries(), 1);
            QCOMPARE(doc.dictionaryNames, QStringList{u"Sample_EN-JP"_s});
            // The newly made company folder grants Users access, inherited by what is made in it.
            QVERIFY2(getfacl(p.companyFolder).contains(u"group:users:rwx"_s), qPrintable(getfacl(p.companyFolder)));
            QVERIFY(getfacl(p.companyFolder).contains(u"default:group:users:rwx"_s));
        }
        QVERIFY(messages.shown().isEmpty());

        // A later start touches neither the rights nor the dictionaries of an existing tree.
        const DataPaths p = DataPaths::make(m_common, m_start);
        QProcess::execute(u"setfacl"_s, {u"-b"_s, p.companyFolder});
        QFile::remove(p.dictionaryFolder + u"Sample_EN-JP.dic"_s);
        QDir(p.wallpaperFolder).removeRecursively();
        CLexfolioDoc again(m_common, m_start);
        QVERIFY(!getfacl(p.companyFolder).contains(u"group:users"_s));
        QVERIFY(!QFile::exists(p.dictionaryFolder + u"Sample_EN-JP.dic"_s));
        QVERIFY(QFileInfo(p.wallpaperFolder).isDir());
        QCOMPARE(again.listDictionaries(), 0);
        QVERIFY(again.dictionaryNames.isEmpty());
    }

    void firstStartWithoutLibrary()
    {
        QTemporaryDir empty;
        RegboxClient::setSearchFolderForTesting(empty.path());
        ScriptedMessages messages;
        CLexfolioDoc doc(m_common, m_start);
        QCOMPARE(messages.texts(), QStringList{u"データの読み込みに失敗しました。"_s});
        QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Warning});
        QVERIFY(QFileInfo(doc.paths().dataFolder).isDir());
        QVERIFY(QFile::exists(doc.paths().dictionaryFolder + u"Sample_EN-JP.dic"_s));
    }

    // Another account swapped the tree's root for a link into this account's own folder: the start
    // says so and makes nothing there.
    void linkedDataRootIsRefusedAtStart()
    {
        const QString victim = m_dir.path() + u"/private-folder/"_s;
        QVERIFY(QDir().mkpath(victim) && QDir().mkpath(m_common + u"/Tessel"_s));
        QVERIFY(QFile::link(victim, m_common + u"/Tessel/Lexfolio"_s));
        ScriptedMessages messages;
        CLexfolioDoc doc(m_common, m_start);
        QCOMPARE(messages.texts(), QStringList{refusedTreeMessage(doc.paths().dataRoot)});
        QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Error});
        QVERIFY(QDir(victim).isEmpty());
    }

    void loadStates()
    {
        ScriptedMessages messages;
        CLexfolioDoc doc(m_common, m_start);
        const QString folder = doc.paths().dictionaryFolder;
        QCOMPARE(writeDictionary(
                     folder + u"B.dic"_s, u"Bの辞書"_s, numberedWords(9, u"b"_s, u"意味"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QCOMPARE(writeDictionary(
                     folder + u"Short.dic"_s, u"短い"_s, numberedWords(7, u"s"_s, u"意味"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);

        int result = -1;
        QCOMPARE(doc.loadDictionaryByName(u"Sample_EN-JP"_s, &result), CLexfolioDoc::LoadOutcome::Loaded);
        QCOMPARE(result, 0);
        QCOMPARE(doc.words().count(), 8);
        QCOMPARE(doc.dictionaryTitle, u"サンプル"_s);
        QCOMPARE(doc.words().currentPosition(), 1);

        // The same name again changes nothing: position and order are kept.
        doc.words().requestSortOrder(SortOrder::NumberDescending, CrtRandom::shared());
        doc.words().setCurrentPosition(3);
        QCOMPARE(doc.loadDictionaryByName(u"Sample_EN-JP"_s), CLexfolioDoc::LoadOutcome::AlreadyLoaded);
        QCOMPARE(doc.words().currentPosition(), 3);
        QCOMPARE(doc.words().sortOrder(), SortOrder::NumberDescending);

        // Another name replaces the words and resets the orderings without sorting.
        QCOMPARE(doc.loadDictionaryByName(u"B"_s), CLexfolioDoc::LoadOutcome::Loaded);
        QCOMPARE(doc.words().count(), 9);
        QCOMPARE(doc.words().at(1).word, u"b1"_s);
        QCOMPARE(doc.words().sortOrder(), SortOrder::NumberAscending);
        QCOMPARE(doc.words().frequencyOrder(), FrequencyOrder::None);
        QCOMPARE(doc.currentDictionaryName, u"B"_s);

        // A failed load empties list and name; the same name is then tried again.
        messages.clear();
        QCOMPARE(doc.loadDictionaryByName(u"Short"_s, &result), CLexfolioDoc::LoadOutcome::Failed);
        QCOMPARE(result, 3);
        QCOMPARE(doc.words().count(), 0);
        QVERIFY(doc.currentDictionaryName.isEmpty());
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(doc.loadDictionaryByName(u"Short"_s, &result), CLexfolioDoc::LoadOutcome::Failed);
        QCOMPARE(messages.texts().size(), 2);

        QCOMPARE(doc.loadDictionaryByName(u"missing"_s, &result), CLexfolioDoc::LoadOutcome::Failed);
        QCOMPARE(result, 1);
        QCOMPARE(messages.texts().last(), u"ファイルを開けませんでした。"_s);
    }

    void dictionariesWhoseExtensionIsNotLowerCase()
    {
        ScriptedMessages messages;
        CLexfolioDoc doc(m_common, m_start);
        const QString folder = doc.paths().dictionaryFolder;
        QCOMPARE(writeDictionary(folder + u"B.DIC"_s, u"B"_s, numberedWords(9, u"b"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QCOMPARE(writeDictionary(folder + u"c.Dic"_s, u"C"_s, numberedWords(10, u"c"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        QCOMPARE(doc.listDictionaries(), 3);
        QStringList names = doc.dictionaryNames;
        names.sort();
        QCOMPARE(names, (QStringList{u"B"_s, u"Sample_EN-JP"_s, u"c"_s}));

        // The listed name loads its file and names the record file.
        QCOMPARE(doc.loadDictionaryByName(u"c"_s), CLexfolioDoc::LoadOutcome::Loaded);
        QCOMPARE(doc.words().count(), 10);
        QCOMPARE(doc.loadDictionaryByName(u"B"_s), CLexfolioDoc::LoadOutcome::Loaded);
        QCOMPARE(doc.words().count(), 9);
        doc.profile.firstName = u"花子"_s;
        QVERIFY(doc.recordPlace().filePath().endsWith(u"/Data/花子/B.dat"_s));
        // Only the extension's case is free: "b" is another dictionary, and not there.
        QCOMPARE(doc.loadDictionaryByName(u"b"_s), CLexfolioDoc::LoadOutcome::Failed);
        QVERIFY(messages.texts().contains(u"ファイルを開けませんでした。"_s));
    }

    void serialisationIsRefused()
    {
        ScriptedMessages messages;
        CLexfolioDoc doc(m_common, m_start);
        doc.serialize();
        QCOMPARE(messages.texts(), QStringList{u"現在は未対応です。"_s});
        QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Information});
    }

    void pendingAnswersReachTheFileAtTheEnd()
    {
        MockClock clock(QDateTime::fromSecsSinceEpoch(0x5F000000));
        QString file;
        {
            CLexfolioDoc doc(m_common, m_start);
            QCOMPARE(doc.loadDictionaryByName(u"Sample_EN-JP"_s), CLexfolioDoc::LoadOutcome::Loaded);
            doc.profile.firstName = u"花子"_s;
            doc.profile.lastName = u"山田"_s;
            doc.testRecords().BeginTestRecord();
            clock.advanceMs(2000);
            doc.testRecords().AddTestAnswer(2, 1, 5);
            file = doc.recordPlace().filePath();
            // The program closes a while later: the end marker carries that time.
            clock.advanceMs(7000);
        }
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 48);
        QCOMPARE(bytes.mid(16, 16), QByteArray("5F00000200000512"));
        QCOMPARE(bytes.mid(32, 16), QByteArray("5F000009FFFFFF00"));
        QVERIFY(file.endsWith(u"/Data/花子/Sample_EN-JP.dat"_s));
    }

    // A disk still full when the program closes: the failed write of the running test is told,
    // then that its answers are lost, each once.
    void fullDiskAtTheEndIsTold()
    {
        const auto room = qScopeGuard([] { TreeFile::setFreeSpaceForTesting(-1); });
        ScriptedMessages messages;
        {
            CLexfolioDoc doc(m_common, m_start);
            QCOMPARE(doc.loadDictionaryByName(u"Sample_EN-JP"_s), CLexfolioDoc::LoadOutcome::Loaded);
            TreeFile::setFreeSpaceForTesting(0);
            doc.profile.firstName = u"花子"_s;
            doc.testRecords().BeginTestRecord();
            QVERIFY(doc.testRecords().AddTestAnswer(2, 1, 5).value);
            messages.clear();
        }
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(messages.texts().at(0).endsWith(u"テストの解答は残してあり、次に書き込めるときに書き込みます。"_s));
        QVERIFY(messages.texts().at(1).endsWith(u"書き込めなかったテストの解答は保存されません。"_s));
        QCOMPARE(messages.icons(), QList<MessageIcon>(2, MessageIcon::Error));
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
