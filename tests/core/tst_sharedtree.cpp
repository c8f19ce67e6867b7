// A tree used by several accounts, as the package sets it up: one learner's account cannot forge,
// cut, remove or rename another's records, profile or dictionary, and is told when a learner
// folder is another account's. Each account runs in a child process of its own.
#include "core/learners/UserProfile.h"
#include "core/platform/FileImport.h"
#include "core/records/TestRecordLog.h"
#include "support/MessageTexts.h"
#include "support/OtherAccount.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Both accounts get this same group, so a difference in what they may do comes from who owns a
// file, not from group membership.
constexpr gid_t kUsers = 100;
// 2026-12-01 00:00:00 UTC.
constexpr std::uint32_t kDay0 = 1796083200;

// One right answer between a start and an end marker, one second apart. The bytes are the same on
// each call, so a file's size can be compared with this to see whether anything was added.
QByteArray oneTest()
{
    return markerBytes(kDay0) + recordBytes(kDay0 + 1, 1, 1, 2) + markerBytes(kDay0 + 2);
}

// Asks the kernel by really opening, under the account of the calling process. Nothing is
// truncated, so probing for write access leaves the content alone, but a successful O_CREAT leaves
// a new file behind. False means any failure, a missing file included.
bool canOpen(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Uses lstat, so a symbolic link would report its own owner and not its target's. A failed call
// gives the largest uid value, which then does not match the account expected.
uid_t ownerOf(const QString& path)
{
    struct stat info
    {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

} // namespace

// The work of an account is a lambda given to runAs, which brings back a text: empty when all went
// well, otherwise the first thing that went wrong. The parent verifies that text, because a check
// made inside the child could not fail the test here. Ownership and sizes are looked at afterwards
// from the parent.
class SharedTreeTest final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    OtherAccount m_ann, m_bob;
    QString m_data, m_dictionaries;

private slots:
    // Builds a fresh tree for each test, in this order: accounts, top directory, its permissions,
    // then the set-up script inside it. A skip here skips the test about to run.
    void init()
    {
        QString reason;
        const std::optional<OtherAccount> nobody = OtherAccount::find(&reason);
        if (!nobody)
            QSKIP(qPrintable(reason));
        // Two learners' accounts, both members of users, as adduser NAME users makes them.
        m_ann = {nobody->uid, kUsers, {kUsers}};
        // Differs from Ann by uid alone: if hers were 65534, his would be 65533.
        m_bob = {nobody->uid - 1, kUsers, {kUsers}};
        // Replacing the old value also removes the previous test's tree.
        m_dir.emplace(u"/tmp/lexfolio-shared-XXXXXX"_s);
        QVERIFY(m_dir->isValid());
        // A temporary directory is made for its owner alone, so the other accounts could not even
        // pass through it to the tree. Others get reading and passing, not writing, which makes
        // mode 0705.
        QVERIFY(QFile::setPermissions(m_dir->path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // The package's own set-up of the machine's tree.
        const QString script = qEnvironmentVariable("LEXFOLIO_SOURCE_DIR") + u"/packaging/setup-shared-tree.sh"_s;
        QCOMPARE(QProcess::execute(u"sh"_s, {script, m_dir->path() + u"/Tessel"_s}), 0);
        // The closing slash matters, as the paths below are made by plain joining of texts.
        m_data = m_dir->path() + u"/Tessel/Lexfolio/Data/"_s;
        m_dictionaries = m_dir->path() + u"/Tessel/Lexfolio/Dictionary/"_s;
        // The script can end with code 0 and still have made no tree, so its result alone is not
        // enough to go on.
        if (!QFileInfo(m_data).isDir())
            QSKIP("the set-up script made no tree here");
    }

    // Three turns that build on each other: Ann writes her files, Bob tries to harm them and makes
    // Carol's folder, then Ann tries to write into that folder.
    void learnersOwnTheirFiles()
    {
        const UserProfile ann{u"Ann"_s, {}, u"Lee"_s, u"North"_s, u"1"_s, u"A"_s};
        const TestRecordPlace annRecords{m_data, u"Ann"_s, u"Verbs"_s};
        QString problem = runAs(m_ann, [&]() -> QString {
            if (appendRecordBlock(annRecords, oneTest()).value != TestRecordLog::WriteResult::Written)
                return u"Ann's record was not written"_s;
            if (!writeProfileFile(m_data, ann).value)
                return u"Ann's profile was not written"_s;
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString record = annRecords.filePath();
        const QString profile = profileFilePath(m_data, u"Ann_Lee"_s);
        // Ann's folder did not exist before, so it was made by her own append and must belong to
        // her.
        QCOMPARE(ownerOf(m_data + u"Ann"_s), m_ann.uid);
        QCOMPARE(ownerOf(record), m_ann.uid);
        QCOMPARE(ownerOf(profile), m_ann.uid);

        problem = runAs(m_bob, [&]() -> QString {
            // The group reads (the teacher, the report)…
            if (!canOpen(record, O_RDONLY) || !canOpen(profile, O_RDONLY))
                return u"Bob cannot read Ann's files"_s;
            // …but nobody else writes, cuts, removes or renames.
            if (canOpen(record, O_WRONLY | O_APPEND) || canOpen(profile, O_WRONLY))
                return u"Bob may write Ann's files"_s;
            // Creating a file takes write permission on the folder. The journal matters as much as
            // a record file, since the next start looks in learner folders for journals and would
            // take its answers in.
            if (canOpen(m_data + u"Ann/Forged.dat"_s, O_WRONLY | O_CREAT)
                || canOpen(m_data + u"Ann/Verbs.journal"_s, O_WRONLY | O_CREAT))
                return u"Bob may add files to Ann's folder"_s;
            // Removal is decided by the directory and not by the file's own mode, so refused
            // writing above does not prove this.
            if (::unlink(QFile::encodeName(record).constData()) == 0
                || ::unlink(QFile::encodeName(profile).constData()) == 0)
                return u"Bob may remove Ann's files"_s;
            // Bob may create entries in Data, as the folder he makes below shows. Write permission
            // there would normally let him rename Ann's folder too, so Data needs a further
            // restriction such as the sticky bit.
            if (::rename(QFile::encodeName(m_data + u"Ann"_s).constData(),
                    QFile::encodeName(m_data + u"Moved"_s).constData())
                == 0)
                return u"Bob may rename Ann's folder"_s;
            // The programs refuse too, and say why.
            const Result<TestRecordLog::WriteResult> appended = appendRecordBlock(annRecords, oneTest());
            if (appended.value == TestRecordLog::WriteResult::Written)
                return u"Bob's program appended to Ann's record file"_s;
            const Result<bool> rewritten = writeProfileFile(m_data, ann);
            if (rewritten.value)
                return u"Bob's program rewrote Ann's profile"_s;
            // The append's texts come first, then the profile's, and the two are checked by
            // position. Exactly two in total means that neither refusal was silent or told twice.
            const QStringList texts = textsOf(appended.messages) + textsOf(rewritten.messages);
            if (texts.size() != 2 || !texts.at(0).contains(u"別のアカウント"_s)
                || !texts.at(1).contains(u"別のアカウント"_s))
                return u"messages: "_s + texts.join(u" | "_s);
            // A folder made ahead for a learner who has none yet.
            if (!QDir().mkdir(m_data + u"Carol"_s))
                return u"Bob cannot make a folder in Data"_s;
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Still the length of one test, so Bob's refused append left no partial bytes either.
        QCOMPARE(QFile(record).size(), oneTest().size());

        // The owner of a folder can remove or replace what others put in it, so Ann's program must
        // refuse even if the folder would let her write. The one message has to name the folder.
        problem = runAs(m_ann, [&]() -> QString {
            const Result<TestRecordLog::WriteResult> appended = appendRecordBlock(
                {m_data, u"Carol"_s, u"Verbs"_s}, oneTest());
            if (appended.value == TestRecordLog::WriteResult::Written)
                return u"written into a folder of another account"_s;
            const QStringList texts = textsOf(appended.messages);
            if (texts.size() != 1 || !texts.front().contains(m_data + u"Carol/"_s))
                return u"messages: "_s + texts.join(u" | "_s);
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A journal one account leaves where another's start looks for left answers is not taken in.
    void plantedJournalIsNotAppended()
    {
        QString problem = runAs(m_bob, [&]() -> QString {
            QFile journal(m_data + u"Verbs.journal"_s);
            // The length check catches a short write. The file is closed as the lambda returns,
            // before Ann's turn begins.
            if (!journal.open(QIODevice::WriteOnly) || journal.write(oneTest()) != oneTest().size())
                return u"Bob cannot leave a journal in Data"_s;
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = runAs(m_ann, [&]() -> QString {
            const Result<int> recovered = recoverLeftJournals(m_data);
            if (recovered.value != 0)
                return u"Ann's start took in Bob's journal"_s;
            const QStringList texts = textsOf(recovered.messages);
            // Passing over the foreign journal is expected to be silent, unlike the refused writes
            // in the test above.
            return texts.isEmpty() ? QString() : u"messages: "_s + texts.join(u" | "_s);
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // A count of 0 could hide answers written but not counted, so the record file beside the
        // journal is checked as well.
        QVERIFY(!QFileInfo::exists(m_data + u"Verbs.dat"_s));
    }

    void dictionaryStaysItsOwners()
    {
        const QString source = m_dir->path() + u"/Words.dic"_s;
        const QString target = m_dictionaries + u"Words.dic"_s;
        const ImportRights rights{.readOnly = true, .grantUsers = true};
        // Makes the source anew and copies it, so it can run for the first import and again for
        // the replacement. The 10 is the length of the word "dictionary".
        const auto import = [&]() -> QString {
            QFile file(source);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("dictionary") != 10)
                return u"no source"_s;
            // Closing first puts the buffered bytes on disk; the copy opens the file by its path
            // and could otherwise find it empty.
            file.close();
            return copyFileNoReplace(source, target, rights).value == CopyResult::Copied ? QString()
                                                                                         : u"not imported"_s;
        };
        // Ann creates the source in the top directory, which init leaves closed to writing by
        // others.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::permissions(m_dir->path()) | QFile::WriteOther));
        QString problem = runAs(m_ann, import);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QFile::remove(source);

        problem = runAs(m_bob, [&]() -> QString {
            if (!canOpen(target, O_RDONLY))
                return u"Bob cannot read Ann's dictionary"_s;
            // The read-only mode stops opening for writing, while removal depends on the
            // dictionary folder, so both are tried.
            if (canOpen(target, O_WRONLY) || ::unlink(QFile::encodeName(target).constData()) == 0)
                return u"Bob may change Ann's dictionary"_s;
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Its owner replaces it.
        problem = runAs(m_ann, [&]() -> QString {
            // The import does not replace an existing file, so the old one has to go first. The
            // file being read-only does not hinder its owner here, as unlink looks at the folder's
            // permissions.
            if (::unlink(QFile::encodeName(target).constData()) != 0)
                return u"Ann cannot remove her own dictionary"_s;
            return import();
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(SharedTreeTest)
#include "tst_sharedtree.moc"
