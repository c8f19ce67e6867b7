// What another account may plant where the programs read the data tree: a FIFO, a link to
// /dev/zero, a sparse file of 64 GiB. At each place that reads the tree the reader must neither
// freeze nor run out of memory, and must go on as for an unreadable or a damaged file.
#include "lexreport/ClassReport.h"

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "core/records/TestRecordLog.h"
#include "core/viewer/ViewerLoad.h"
#include "support/Files.h"
#include "support/MessageTexts.h"
#include "support/RecordBytes.h"
#include "support/TestWords.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDamaged = u"データが壊れています。"_s;

enum class Planted { Fifo, DevZeroLink, SparseHuge };
enum class Place {
    StudyStartProfile,
    ViewerProfile,
    ReportProfile,
    ResultsDialogRecords,
    ViewerRecords,
    ReportRecords,
    ViewerDictionary,
    ReportDictionary,
};

// 2026-12-01 00:00:00 UTC.
constexpr std::uint32_t kDay0 = 1796083200;

// False when this file system cannot hold the file (no sparse files).
bool plant(const QString& path, Planted kind)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Planted::Fifo:
        return ::mkfifo(name.constData(), 0666) == 0;
    case Planted::DevZeroLink:
        return QFile::link(u"/dev/zero"_s, path);
    case Planted::SparseHuge: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const bool made = fd >= 0 && ::ftruncate(fd, qint64{64} * 1024 * 1024 * 1024) == 0;
        if (fd >= 0)
            ::close(fd);
        return made;
    }
    }
    return false;
}

// Runs check in a child process, so that a reader that freezes or runs out of memory fails the
// test instead of ending the test program. check returns what went wrong, empty when nothing did.
QString inChild(const std::function<QString()>& check)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return u"no pipe"_s;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
#if !defined(__SANITIZE_ADDRESS__)
        // A reader that fills its memory from /dev/zero ends here, not in the machine's OOM killer
        // (the sanitizer's reserved shadow memory needs no such cap).
        const rlimit cap{qint64{4} << 30, qint64{4} << 30};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
        const QByteArray problem = check().toUtf8();
        (void)!::write(pipeFds[1], problem.constData(), static_cast<size_t>(problem.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray problem;
    bool timedOut = false;
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Far longer than any of these reads takes; only a reader that hangs comes near it.
        const int ready = ::poll(&p, 1, 30000);
        if (ready == 0) {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        problem.append(buffer, n);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (timedOut)
        return u"the reader hangs"_s;
    if (WIFSIGNALED(status))
        return u"the reader died of signal %1"_s.arg(WTERMSIG(status));
    return QString::fromUtf8(problem);
}

} // namespace

class PlantedFilesTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data, m_dictionaries;

    QString profilePath() const { return m_data + u"Ann_Lee.ini"_s; }
    QString recordPath() const { return m_data + u"Ann/Verbs.dat"_s; }
    QString dictionaryPath() const { return m_dictionaries + u"Verbs.dic"_s; }

    // A learner with one test of two answers, word 3 wrong, and its dictionary.
    void writeGoodTree()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dictionaries);
        QCOMPARE(writeDictionary(dictionaryPath(), u"動詞"_s, numberedWords(10, u"verb"_s), DictionaryStorage::Plain),
            DictionaryWriteError::None);
        const auto profile = encodeProfileFile({u"Ann"_s, {}, u"Lee"_s, u"North"_s, u"1"_s, u"A"_s});
        QVERIFY(profile);
        QVERIFY(writeFile(profilePath(), *profile, MakeFolder::Yes));
        QVERIFY(writeFile(recordPath(),
            markerBytes(kDay0) + recordBytes(kDay0 + 1, 1, 1, 2) + recordBytes(kDay0 + 2, 3, 0, 2)
                + markerBytes(kDay0 + 3),
            MakeFolder::Yes));
    }

    QString check(Place place, Planted kind) const;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(u"Lexfolio/Data/"_s);
        m_dictionaries = m_dir.filePath(u"Lexfolio/Dictionary/"_s);
    }

    void readersGoOn_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<Planted>("kind");
        const std::pair<Place, const char*> places[] = {
            {Place::StudyStartProfile, "profile at the study program's start"},
            {Place::ViewerProfile, "profile at the viewer's start"},
            {Place::ReportProfile, "profile in the report"},
            {Place::ResultsDialogRecords, "record file in the results dialog"},
            {Place::ViewerRecords, "record file in the viewer"},
            {Place::ReportRecords, "record file in the report"},
            {Place::ViewerDictionary, "dictionary in the viewer"},
            {Place::ReportDictionary, "dictionary in the report"},
        };
        const std::pair<Planted, const char*> kinds[] = {
            {Planted::Fifo, "FIFO"},
            {Planted::DevZeroLink, "link to /dev/zero"},
            {Planted::SparseHuge, "sparse 64 GiB"},
        };
        for (const auto& [place, placeName] : places) {
            for (const auto& [kind, kindName] : kinds)
                QTest::addRow("%s: %s", placeName, kindName) << place << kind;
        }
    }

    void readersGoOn()
    {
        QFETCH(Place, place);
        QFETCH(Planted, kind);
        writeGoodTree();
        const QString path = place <= Place::ReportProfile   ? profilePath()
                             : place <= Place::ReportRecords ? recordPath()
                                                             : dictionaryPath();
        if (!plant(path, kind)) {
            if (kind == Planted::SparseHuge)
                QSKIP("this file system holds no sparse file of 64 GiB");
            QFAIL("the file could not be planted");
        }
        const QString problem = inChild([&] { return check(place, kind); });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QString PlantedFilesTest::check(Place place, Planted kind) const
{
    // A file too large for its format is named damaged; what is no regular file reads as missing.
    const QStringList damaged = kind == Planted::SparseHuge ? QStringList{kDamaged} : QStringList{};
    // The readers hand their messages back.
    const auto expectReturned = [&](const Messages& got) -> QString {
        if (textsOf(got) != damaged)
            return u"returned messages: "_s + textsOf(got).join(u" | "_s);
        return {};
    };
    QStringList problems;
    const auto report = [&] {
        return buildClassReport(m_data, m_dictionaries, {}, [&](const QString& p) { problems.append(p); });
    };

    switch (place) {
    case Place::StudyStartProfile: {
        QSettings store(m_dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        UserProfile profile;
        UserSettings settings;
        const Result<bool> loaded = loadLearner(store, m_data, u"Ann_Lee"_s, profile, settings);
        if (loaded.value)
            return u"the planted profile was loaded"_s;
        return expectReturned(loaded.messages);
    }
    case Place::ViewerProfile: {
        UserProfile fields;
        const Messages read = viewerLoadProfile(m_data, u"Ann_Lee"_s, fields);
        if (fields.firstName != u"Ann"_s || !fields.lastName.isEmpty())
            return u"not the first-name fallback: "_s + fields.firstName + u' ' + fields.lastName;
        return expectReturned(read);
    }
    case Place::ReportProfile: {
        // A FIFO is not listed as a profile at all; the others are named as skipped, a damaged
        // one after the reader's own message.
        if (!report().isEmpty() || problems.size() != (kind == Planted::Fifo ? 0 : 1) + damaged.size()
            || problems.mid(0, damaged.size()) != damaged)
            return u"problems: "_s + problems.join(u" | "_s);
        return {};
    }
    case Place::ResultsDialogRecords: {
        QByteArray records;
        const Result<int> read = TestRecordLog::ReadTestRecords({m_data, u"Ann"_s, u"Verbs"_s}, true, records);
        if (read.value != 0)
            return u"records were read"_s;
        return expectReturned(read.messages);
    }
    case Place::ViewerRecords: {
        const auto [results, viewerMessages] = loadViewerResults(m_data + u"Ann"_s, m_dictionaries);
        if (results.recordFileCount != 0)
            return u"the planted record file was counted"_s;
        return expectReturned(viewerMessages);
    }
    case Place::ReportRecords: {
        if (!report().isEmpty())
            return u"the planted record file was reported"_s;
        // Every kind is named as skipped, with its reason.
        if (problems.size() != 1)
            return u"problems: "_s + problems.join(u" | "_s);
        return {};
    }
    case Place::ViewerDictionary: {
        const auto [results, viewerMessages] = loadViewerResults(m_data + u"Ann"_s, m_dictionaries);
        if (results.recordFileCount != 1 || results.recordEntries.size() != 4
            || results.recordWordText(1) != u"# No Word!"_s)
            return u"the record file was not read without its dictionary"_s;
        return expectReturned(viewerMessages);
    }
    case Place::ReportDictionary: {
        const QList<DictionaryReport> reports = report();
        if (reports.size() != 1 || reports.front().learners.front().answers != 2
            || reports.front().learners.front().mostMissed != QStringList{u"# No Word!"_s})
            return u"the learner was not reported without the dictionary"_s;
        // The dictionary's message is one of the report's problems.
        if (problems != damaged)
            return u"problems: "_s + problems.join(u" | "_s);
        return {};
    }
    }
    return u"unknown place"_s;
}

QTEST_GUILESS_MAIN(PlantedFilesTest)
#include "tst_plantedfiles.moc"
