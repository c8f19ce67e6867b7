#include "core/records/TestRecordLog.h"

#include "core/learners/LearnerName.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageService.h"
#include "core/records/RecordFileLock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;

bool placeIsSafe(const TestRecordPlace& place)
{
    return isSafePathComponent(place.firstName, true) && isSafePathComponent(place.dictionaryName, false);
}

// The file name below the data folder: "Ann/x.dat", or "x.dat" without a first name.
QString belowDataFolder(const TestRecordPlace& place, const QString& fileName)
{
    return place.firstName.isEmpty() ? fileName : place.firstName + u'/' + fileName;
}

TreeFile::Location recordLocation(const TestRecordPlace& place)
{
    return TreeFile::locate(place.dataFolder, belowDataFolder(place, place.dictionaryName + u".dat"_s));
}

TreeFile::Location journalLocation(const TestRecordPlace& place)
{
    return TreeFile::locate(place.dataFolder, belowDataFolder(place, journalFileName(place.dictionaryName)));
}

// A left-behind journal of place, opened and locked; closed when there is none or a running
// test holds it.
struct LeftJournal
{
    TreeFile file;
    std::optional<RecordFileLock> lock;
    QByteArray block;
};

bool takeLeftJournal(const TestRecordPlace& place, LeftJournal& left)
{
    const TreeFile::Location at = journalLocation(place);
    left.file = TreeFile::openForWrite(at.root, at.relative, TreeFile::Mode::Existing, false);
    if (!left.file.isOpen())
        return false;
    left.lock.emplace(left.file.handle(), true, RecordFileLock::Wait::DontWait);
    if (!left.lock->locked()) {
        left.lock.reset();
        left.file.close();
        return false;
    }
    left.block = blockFromJournal(left.file.readAt(0, left.file.size()));
    return true;
}

// Removes the journal by name while it is still held, so that no newer one is mistaken for it.
void dropLeftJournal(const TestRecordPlace& place, LeftJournal& left)
{
    const TreeFile::Location at = journalLocation(place);
    TreeFile::remove(at.root, at.relative);
    left.lock.reset();
    left.file.close();
}

enum class Recovery {
    NoJournal, // none was there, or one without answers, now deleted
    Recovered, // its block reached the record file and it is deleted
    Kept, // still there: a running test holds it, or the record file can't take it
};

// Appends a left-behind journal of place to its record file and deletes it.
Recovery recoverJournal(const TestRecordPlace& place)
{
    LeftJournal left;
    if (!takeLeftJournal(place, left)) {
        const TreeFile::Location at = journalLocation(place);
        return QFileInfo::exists(at.root + u'/' + at.relative) ? Recovery::Kept : Recovery::NoJournal;
    }
    const bool hadAnswers = !left.block.isEmpty();
    left.lock.reset();
    left.file.close();
    if (!hadAnswers) {
        const TreeFile::Location at = journalLocation(place);
        TreeFile::remove(at.root, at.relative);
        return Recovery::NoJournal;
    }
    // The append takes the journal in under the record file's lock.
    const bool written = appendRecordBlock(place, {}, true) == TestRecordLog::WriteResult::Written;
    return written ? Recovery::Recovered : Recovery::Kept;
}

} // namespace

TestRecordLog::~TestRecordLog()
{
    // A journal still open belongs to a test whose answers never reached the record file: it stays
    // for the next start.
    const std::lock_guard lock(m_mutex);
    closeJournalLocked();
}

void TestRecordLog::BeginTestRecord()
{
    const std::lock_guard lock(m_mutex);
    closeJournalLocked();
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
}

void TestRecordLog::BeginTestRecord(const TestRecordPlace& journalPlace)
{
    const std::lock_guard lock(m_mutex);
    closeJournalLocked();
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
    m_journalPlace = journalPlace;
    m_journalWanted = placeIsSafe(journalPlace);
}

void TestRecordLog::openJournalLocked()
{
    m_journalWanted = false;
    // A journal left by a killed run goes to the record file before this run takes the name over;
    // one that can't go there yet is kept, and this run's answers stay in memory only.
    if (recoverJournal(m_journalPlace) == Recovery::Kept)
        return;
    const TreeFile::Location at = journalLocation(m_journalPlace);
    TreeFile journal = TreeFile::openForWrite(at.root, at.relative, TreeFile::Mode::Append, true);
    if (!journal.isOpen())
        return;
    // flock locks belong to the open file, so the lock lives as long as the descriptor. Another
    // program's running test on the same file keeps its journal; this run then has none.
    RecordFileLock held(journal.handle(), true, RecordFileLock::Wait::DontWait);
    if (!held.locked() || !journal.resize(0))
        return;
    held.keepUntilClosed();
    // Whoever starts the study program next, under any account, takes a left-behind journal in.
    journal.grantUsersAccess(true);
    m_journal = std::move(journal);
    journalLocked(m_start);
}

bool TestRecordLog::AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber)
{
    if (wordNumber < 0 || wordNumber > kMaxWordNumber || kind < 0 || kind > 0xF)
        return false;
    const std::lock_guard lock(m_mutex);
    m_answers.push_back(TestRecord{Clock::current().seconds(), wordNumber, result != 0 ? 1 : 0, kind});
    if (m_journalWanted)
        openJournalLocked();
    journalLocked(m_answers.back());
    return true;
}

TestRecordLog::WriteResult TestRecordLog::EndTestRecord(const TestRecordPlace& place)
{
    QByteArray block;
    {
        // The block is taken and the list cleared in one step, so that an answer arriving
        // from the timer side meanwhile is neither lost nor written twice.
        const std::lock_guard lock(m_mutex);
        m_end = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
        if (m_answers.empty())
            return WriteResult::NothingPending;
        block = blockLocked();
        m_answers.clear();
    }
    return writeBlock(place, block);
}

TestRecordLog::WriteResult TestRecordLog::WriteTestRecords(const TestRecordPlace& place)
{
    QByteArray block;
    {
        const std::lock_guard lock(m_mutex);
        if (m_answers.empty())
            return WriteResult::NothingPending;
        block = blockLocked();
    }
    return writeBlock(place, block);
}

TestRecordLog::WriteResult TestRecordLog::writeBlock(const TestRecordPlace& place, const QByteArray& block)
{
    // A name that is not one plain path component would put the file outside the learner's
    // folder; such a file is treated as one that can't be opened.
    if (!placeIsSafe(place)) {
        showMessage(kOpenFailed, MessageIcon::Error);
        return WriteResult::OpenFailed;
    }
    const WriteResult result = appendRecordBlock(place, block);
    const std::lock_guard lock(m_mutex);
    if (result == WriteResult::Written && m_journal.isOpen()) {
        const TreeFile::Location at = journalLocation(m_journalPlace);
        TreeFile::remove(at.root, at.relative);
    }
    // After a failed write the journal stays on disk for the next start.
    closeJournalLocked();
    return result;
}

void TestRecordLog::journalLocked(const TestRecord& record)
{
    if (m_journal.isOpen())
        m_journal.write(formatTestRecord(record));
}

void TestRecordLog::closeJournalLocked()
{
    // Closing the descriptor drops its lock.
    m_journal.close();
    m_journalWanted = false;
}

void TestRecordLog::ClearTestRecords()
{
    const std::lock_guard lock(m_mutex);
    m_answers.clear();
    closeJournalLocked();
}

int TestRecordLog::ReadTestRecords(const TestRecordPlace& place, bool wordsLoaded, QByteArray& out)
{
    if (!wordsLoaded)
        return 0;
    RecordFileStatus status = RecordFileStatus::CannotOpen;
    const std::optional<QByteArray> bytes = readRecordFile(place.filePath(), &status);
    if (status == RecordFileStatus::TooLarge)
        showMessage(u"データが壊れています。"_s, MessageIcon::Error);
    if (!bytes)
        return 0;
    // A block torn by a killed writer reads as the next append will leave it.
    out = withClosedTail(*bytes);
    return static_cast<int>(out.size() / kRecordSize);
}

int TestRecordLog::count() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_answers.size());
}

TestRecord TestRecordLog::startMarker() const
{
    const std::lock_guard lock(m_mutex);
    return m_start;
}

TestRecord TestRecordLog::endMarker() const
{
    const std::lock_guard lock(m_mutex);
    return m_end;
}

std::vector<TestRecord> TestRecordLog::pendingAnswers() const
{
    const std::lock_guard lock(m_mutex);
    return m_answers;
}

QByteArray TestRecordLog::pendingBlock() const
{
    const std::lock_guard lock(m_mutex);
    return blockLocked();
}

QByteArray TestRecordLog::blockLocked() const
{
    QByteArray block;
    block.reserve(static_cast<qsizetype>((m_answers.size() + 2) * kRecordSize));
    block += formatTestRecord(m_start);
    for (const TestRecord& answer : m_answers)
        block += formatTestRecord(answer);
    block += formatTestRecord(m_end);
    return block;
}

TestRecordLog::WriteResult appendRecordBlock(const TestRecordPlace& place, const QByteArray& block, bool quiet)
{
    const auto openFailed = [quiet] {
        if (!quiet)
            showMessage(kOpenFailed, MessageIcon::Error);
        return TestRecordLog::WriteResult::OpenFailed;
    };
    if (!placeIsSafe(place))
        return openFailed();
    const TreeFile::Location at = recordLocation(place);
    TreeFile file = TreeFile::openForWrite(at.root, at.relative, TreeFile::Mode::Append, true);
    if (!file.isOpen() && file.error() == EPERM && !quiet) {
        // A tree of several accounts: the folder (or the file) is another account's.
        showMessage(u"記録のフォルダー「%1」は別のアカウントのものなので、記録を書き込めません。"
                    u"同じ名前の別のユーザーがいないか、先生に確認してください。"_s.arg(place.folderPath()),
            MessageIcon::Error);
        return TestRecordLog::WriteResult::OpenFailed;
    }
    if (!file.isOpen())
        return openFailed();

    TestRecordLog::WriteResult result = TestRecordLog::WriteResult::Written;
    LeftJournal left;
    {
        const RecordFileLock lock(file.handle(), true);
        if (!lock.locked())
            return openFailed();
        qint64 size = file.size();
        const qint64 whole = size - size % kRecordSize;
        const qint64 from = std::max<qint64>(0, whole - kTailRepairView);
        const TailRepair repair = planTailRepair(size, file.readAt(from, whole - from));
        if (repair.keepBytes != size && file.resize(repair.keepBytes))
            size = repair.keepBytes;
        QByteArray bytes = repair.closing;
        const bool tookJournal = takeLeftJournal(place, left);
        bytes += left.block;
        bytes += block;
        if (bytes.isEmpty())
            return result;
        if (!file.write(bytes)) {
            // A torn block would make the whole file unreadable to the viewer.
            file.resize(size);
            result = TestRecordLog::WriteResult::WriteFailed;
        } else if (tookJournal) {
            dropLeftJournal(place, left);
        }
    }
    if (result == TestRecordLog::WriteResult::Written)
        file.grantUsersAccess();
    return result;
}

QString journalFileName(const QString& dictionaryName)
{
    return dictionaryName + u".journal"_s;
}

QByteArray blockFromJournal(QByteArrayView journal)
{
    const std::vector<ParsedRecord> records = parseTestRecords(journal);
    QByteArray answers;
    std::uint32_t lastTime = 0;
    for (const ParsedRecord& r : records) {
        if (r.isMarker())
            continue;
        answers += journal.sliced(static_cast<qsizetype>(&r - records.data()) * kRecordSize, kRecordSize);
        lastTime = r.time;
    }
    if (answers.isEmpty())
        return {};
    QByteArray block = records.front().isMarker() ? journal.first(kRecordSize).toByteArray()
                                                  : formatTestRecord({records.front().time, kMarkerNumber, 0, 0});
    block += answers;
    block += formatTestRecord({lastTime, kMarkerNumber, 0, 0});
    return block;
}

int recoverLeftJournals(const QString& dataFolder)
{
    int recovered = 0;
    const auto recoverIn = [&](const QString& folder, const QString& firstName) {
        const QStringList journals = QDir(folder).entryList({u"*.journal"_s}, QDir::Files | QDir::Hidden);
        for (const QString& name : journals) {
            const TestRecordPlace place{dataFolder, firstName, name.chopped(8)};
            if (!placeIsSafe(place))
                continue;
            if (recoverJournal(place) == Recovery::Recovered)
                ++recovered;
        }
    };
    recoverIn(dataFolder, QString());
    const QStringList learners = QDir(dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& firstName : learners) {
        // Only real folders: a linked learner folder is refused by every write anyway.
        if (!QFileInfo(dataFolder + firstName).isSymLink())
            recoverIn(dataFolder + firstName + u'/', firstName);
    }
    return recovered;
}
