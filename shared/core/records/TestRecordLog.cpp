#include "core/records/TestRecordLog.h"

#include "core/learners/LearnerName.h"
#include "core/platform/Clock.h"
#include "core/platform/SystemMessages.h"
#include "core/records/RecordFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <list>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kWriteFailed = u"ファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                             u"テストの解答は残してあり、次に書き込めるときに書き込みます。"_s;
const QString kJournalFailed = u"解答を記録するファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                               u"このテストの解答は、テストの終わりに書き込みます。"_s;
const QString kAnswersLost = u"ファイルに書き込めませんでした。ディスクの空き容量を確認してください。\n"
                             u"書き込めなかったテストの解答は保存されません。"_s;

// More programs than this testing one learner on one dictionary at once get no journal.
constexpr int kMaxJournals = 32;
// How far before a left journal's length the record file's end is searched for its test.
constexpr qint64 kJournalSearchSlack = 4096 * kRecordSize;

bool placeIsSafe(const TestRecordPlace& place)
{
    // A control character in a folder name (a damaged profile's first name) is never made.
    return isSafePathComponent(place.firstName, true) && !hasControlCharacter(place.firstName)
           && isSafePathComponent(place.dictionaryName, false);
}

// The file name below the data folder: "Ann/x.dat", or "x.dat" without a first name.
QString belowDataFolder(const TestRecordPlace& place, const QString& fileName)
{
    return place.firstName.isEmpty() ? fileName : place.firstName + u'/' + fileName;
}

TreeFile::Location journalLocation(const TestRecordPlace& place, const QString& name)
{
    const DataTree tree = DataTree::holding(place.dataFolder);
    return {tree, tree.relativePath(place.dataFolder + belowDataFolder(place, name))};
}

TreeFile::Location recordLocation(const TestRecordPlace& place)
{
    return journalLocation(place, place.dictionaryName + u".dat"_s);
}

// The journals of place's record file that are on disk, live or left behind.
QStringList journalNames(const TestRecordPlace& place)
{
    QStringList names;
    const QStringList files = QDir(place.folderPath()).entryList({u"*.journal*"_s}, QDir::Files | QDir::Hidden);
    for (const QString& name : files)
        if (journalDictionary(name) == place.dictionaryName)
            names.append(name);
    return names;
}

// A left-behind journal, opened and locked; closed when there is none or a running test holds it.
struct LeftJournal
{
    QString name;
    TreeFile file;
    std::optional<RecordFileLock> lock;
    QByteArray block;
};

bool takeLeftJournal(const TestRecordPlace& place, const QString& name, LeftJournal& left)
{
    const TreeFile::Location at = journalLocation(place, name);
    left.name = name;
    left.file = TreeFile::openForWrite(at.tree, at.relative, TreeFile::Mode::Existing, false);
    if (!left.file.isOpen())
        return false;
    left.lock.emplace(left.file.handle(), true, RecordFileLock::Wait::DontWait);
    // One removed and made again while it was opened is a new test's.
    if (!left.lock->locked() || !descriptorHasName(left.file.handle(), at.tree.root() + at.relative)) {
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
    const TreeFile::Location at = journalLocation(place, left.name);
    TreeFile::remove(at.tree, at.relative);
    left.lock.reset();
    left.file.close();
}

// Takes place's left-behind journals; those without answers are removed at once. True when one
// with answers is left for the record file.
bool leftJournalsWithAnswers(const TestRecordPlace& place)
{
    bool found = false;
    for (const QString& name : journalNames(place)) {
        LeftJournal left;
        if (!takeLeftJournal(place, name, left))
            continue;
        if (left.block.isEmpty())
            dropLeftJournal(place, left);
        else
            found = true;
    }
    return found;
}

struct AppendOutcome
{
    TestRecordLog::WriteResult result = TestRecordLog::WriteResult::Written;
    int takenIn = 0; // left journals whose blocks were appended
    // In a tree of several accounts: the record folder (or file) that is another account's.
    QString otherAccountFolder;
    Messages granted; // the grant's warning for a missing library or export
};

// The append itself: the tail repaired, place's left journals taken in (the caller's own journal,
// which it holds locked, is no left one), block written, and in the same step under the record
// file's lock the journals that are now in the file removed, ownJournal among them. The slow part
// (the library, the group, the ACL) comes only after that.
AppendOutcome appendWithJournals(
    const TestRecordPlace& place, const QByteArray& block, const std::optional<TreeFile::Location>& ownJournal)
{
    AppendOutcome outcome;
    outcome.result = TestRecordLog::WriteResult::OpenFailed;
    if (!placeIsSafe(place))
        return outcome;
    const TreeFile::Location at = recordLocation(place);
    TreeFile file = TreeFile::openForWrite(at.tree, at.relative, TreeFile::Mode::Append, true);
    if (!file.isOpen()) {
        if (file.error() == EPERM)
            outcome.otherAccountFolder = place.folderPath();
        return outcome;
    }

    std::list<LeftJournal> lefts;
    bool wrote = false;
    {
        const RecordFileLock lock(file.handle(), true);
        if (!lock.locked())
            return outcome;
        outcome.result = TestRecordLog::WriteResult::Written;
        qint64 size = file.size();
        const qint64 whole = size - size % kRecordSize;
        const qint64 from = std::max<qint64>(0, whole - kTailRepairView);
        const TailRepair repair = planTailRepair(size, file.readAt(from, whole - from));
        if (repair.keepBytes != size && file.resize(repair.keepBytes))
            size = repair.keepBytes;
        QByteArray closing = repair.closing;

        for (const QString& name : journalNames(place)) {
            lefts.emplace_back();
            if (!takeLeftJournal(place, name, lefts.back()))
                lefts.pop_back();
        }
        // Only the file's last block can be a left journal's test: every append takes them in first.
        QByteArray taken;
        for (LeftJournal& left : lefts) {
            if (left.block.isEmpty())
                continue;
            const qint64 window = std::min<qint64>(size, left.block.size() + kJournalSearchSlack);
            const QByteArray tail = file.readAt(size - window, window) + closing;
            const JournalInTail found = findJournalBlock(tail, left.block);
            if (found.state == JournalInTail::State::Whole)
                continue;
            if (found.state == JournalInTail::State::Head) {
                // The cut-short block goes; the journal holds all of it.
                const qint64 cutTo = size + closing.size() - found.headBytes;
                if (!file.resize(cutTo))
                    continue;
                size = cutTo;
                closing.clear();
            }
            taken += left.block;
            ++outcome.takenIn;
        }
        const QByteArray bytes = closing + taken + block;
        if (!bytes.isEmpty() && !file.write(bytes)) {
            // A torn block would make the whole file unreadable to the viewer.
            file.resize(size);
            outcome.result = TestRecordLog::WriteResult::WriteFailed;
            outcome.takenIn = 0;
            return outcome;
        }
        wrote = !bytes.isEmpty();
        if (ownJournal)
            TreeFile::remove(ownJournal->tree, ownJournal->relative);
        for (LeftJournal& left : lefts)
            dropLeftJournal(place, left);
    }
    if (wrote)
        outcome.granted = file.grantUsersAccess().messages;
    return outcome;
}

Messages writeFailureMessages(const AppendOutcome& outcome)
{
    const TestRecordLog::WriteResult result = outcome.result;
    if (result == TestRecordLog::WriteResult::OpenFailed && !outcome.otherAccountFolder.isEmpty())
        return {{MessageLevel::Error,
            u"記録のフォルダー「%1」は別のアカウントのものなので、記録を書き込めません。"
            u"同じ名前の別のユーザーがいないか、先生に確認してください。"_s.arg(outcome.otherAccountFolder)}};
    if (result == TestRecordLog::WriteResult::OpenFailed)
        return {{MessageLevel::Error, kOpenFailed}};
    if (result == TestRecordLog::WriteResult::WriteFailed)
        return {{MessageLevel::Error, kWriteFailed}};
    return {};
}

} // namespace

TestRecordLog::~TestRecordLog()
{
    close();
}

Messages TestRecordLog::close()
{
    // A journal still open belongs to a test whose answers never reached the record file: it
    // stays for the next start.
    closeJournal();
    if (m_unwritten.empty())
        return {};
    return flush(std::exchange(m_unwritten, {}), true).messages;
}

void TestRecordLog::BeginTestRecord()
{
    closeJournal();
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
}

void TestRecordLog::BeginTestRecord(const TestRecordPlace& journalPlace)
{
    closeJournal();
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
    m_journalPlace = journalPlace;
    m_journalWanted = placeIsSafe(journalPlace);
}

bool TestRecordLog::openJournal(Messages& told)
{
    // Journals left by killed runs go to the record file before this run takes a name; one that
    // can't go there yet is kept, and this run takes the next free number.
    if (leftJournalsWithAnswers(m_journalPlace))
        told += appendWithJournals(m_journalPlace, {}, std::nullopt).granted;
    for (int number = 1; number <= kMaxJournals; ++number) {
        const QString name = journalFileName(m_journalPlace.dictionaryName, number);
        const TreeFile::Location at = journalLocation(m_journalPlace, name);
        TreeFile journal = TreeFile::openForWrite(at.tree, at.relative, TreeFile::Mode::Append, true);
        if (!journal.isOpen()) {
            // Something that is no journal of ours has the name (a link, a folder, another account's
            // file); anything else (no room, a folder that can't be made) ends here.
            const int error = journal.error();
            if (error == ELOOP || error == EISDIR || error == ENXIO || error == EMLINK || error == EACCES
                || error == EPERM)
                continue;
            return false;
        }
        // flock locks belong to the open file, so the lock lives as long as the descriptor. Another
        // program's running test holds its journal; one left with answers stays for its record file.
        RecordFileLock held(journal.handle(), true, RecordFileLock::Wait::DontWait);
        if (!held.locked() || !descriptorHasName(journal.handle(), at.tree.root() + at.relative) || journal.size() != 0)
            continue;
        held.keepUntilClosed();
        // Whoever starts the study program next, under any account, takes a left-behind journal in.
        journal.grantUsersAccess(true);
        m_journal = std::move(journal);
        m_journalAt = at;
        m_journalRecords = 0;
        return true;
    }
    return false;
}

bool TestRecordLog::syncJournal(Messages& told)
{
    if (!m_journal.isOpen() && !openJournal(told))
        return false;
    // What an earlier failed write left out goes now, with the newest answer.
    QByteArray missing;
    if (m_journalRecords == 0)
        missing += formatTestRecord(m_start);
    for (std::size_t i = static_cast<std::size_t>(std::max(0, m_journalRecords - 1)); i < m_answers.size(); ++i)
        missing += formatTestRecord(m_answers[i]);
    if (missing.isEmpty())
        return true;
    if (!m_journal.write(missing)) {
        // A torn record would shift every later one.
        m_journal.resize(static_cast<qint64>(m_journalRecords) * kRecordSize);
        return false;
    }
    m_journalRecords += static_cast<int>(missing.size() / kRecordSize);
    return true;
}

Result<bool> TestRecordLog::AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber)
{
    if (wordNumber < 0 || wordNumber > kMaxWordNumber || kind < 0 || kind > 0xF)
        return false;
    m_answers.push_back(TestRecord{Clock::current().seconds(), wordNumber, result != 0 ? 1 : 0, kind});
    Messages told;
    // The answers are still in memory; the learner is told once a test.
    if (m_journalWanted && !syncJournal(told) && !m_journalFailureTold) {
        m_journalFailureTold = true;
        told.append({MessageLevel::Error, kJournalFailed});
    }
    return {true, std::move(told)};
}

TestRecordLog::Unwritten TestRecordLog::takeTest(const TestRecordPlace& place)
{
    Unwritten test;
    test.place = place;
    test.block = currentBlock();
    // The journal goes in the same step as its block reaches a record file.
    if (m_journal.isOpen()) {
        test.journal = std::move(m_journal);
        test.journalAt = m_journalAt;
        test.journalRecords = m_journalRecords;
    }
    closeJournal();
    return test;
}

Result<TestRecordLog::WriteResult> TestRecordLog::EndTestRecord(const TestRecordPlace& place)
{
    m_end = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
    std::vector<Unwritten> queue = std::exchange(m_unwritten, {});
    const bool pending = !m_answers.empty();
    if (pending) {
        queue.push_back(takeTest(place));
        m_answers.clear();
    } else {
        closeJournal();
    }
    if (queue.empty())
        return WriteResult::NothingPending;
    Result<WriteResult> result = flush(std::move(queue), false);
    if (!pending)
        result.value = WriteResult::NothingPending;
    return result;
}

Result<TestRecordLog::WriteResult> TestRecordLog::WriteTestRecords(const TestRecordPlace& place)
{
    if (m_answers.empty())
        return WriteResult::NothingPending;
    std::vector<Unwritten> queue = std::exchange(m_unwritten, {});
    queue.push_back(takeTest(place));
    return flush(std::move(queue), false);
}

Result<TestRecordLog::WriteResult> TestRecordLog::flush(std::vector<Unwritten> queue, bool lastChance)
{
    WriteResult result = WriteResult::Written;
    AppendOutcome failure;
    Messages told;
    bool lost = false;
    std::vector<Unwritten> kept;
    for (Unwritten& test : queue) {
        const AppendOutcome outcome = appendWithJournals(
            test.place, test.block, test.journal.isOpen() ? std::optional(test.journalAt) : std::nullopt);
        result = outcome.result;
        told += outcome.granted;
        if (result == WriteResult::Written)
            continue;
        if (failure.result != WriteResult::OpenFailed)
            failure = outcome;
        // A name that is no plain path component can never be written.
        if (!placeIsSafe(test.place))
            continue;
        // Brought up to date, the journal holds the whole test on disk: the next append or start
        // takes it in, under whichever program.
        const qsizetype journalled = static_cast<qsizetype>(test.journalRecords) * kRecordSize;
        if (test.journal.isOpen() && test.block.size() - kRecordSize >= journalled) {
            const QByteArrayView missing(
                test.block.constData() + journalled, test.block.size() - kRecordSize - journalled);
            if (missing.isEmpty() || test.journal.write(missing)) {
                test.journal.close();
                continue;
            }
            test.journal.resize(journalled);
        }
        if (lastChance) {
            // What the journal holds still reaches the record file at the next start.
            lost = true;
            continue;
        }
        kept.push_back(std::move(test));
    }
    if (!kept.empty()) {
        for (Unwritten& test : m_unwritten)
            kept.push_back(std::move(test));
        m_unwritten = std::move(kept);
    }
    if (lost)
        told.append({MessageLevel::Error, kAnswersLost});
    else
        told += writeFailureMessages(failure);
    return {result, std::move(told)};
}

void TestRecordLog::closeJournal()
{
    // Closing the descriptor drops its lock.
    m_journal.close();
    m_journalRecords = 0;
    m_journalWanted = false;
    m_journalFailureTold = false;
}

void TestRecordLog::ClearTestRecords()
{
    m_answers.clear();
    if (m_journal.isOpen())
        TreeFile::remove(m_journalAt.tree, m_journalAt.relative);
    closeJournal();
}

Result<int> TestRecordLog::ReadTestRecords(const TestRecordPlace& place, bool wordsLoaded, QByteArray& out)
{
    if (!wordsLoaded)
        return 0;
    RecordFileStatus status = RecordFileStatus::CannotOpen;
    const std::optional<QByteArray> bytes = readRecordFile(place.filePath(), &status);
    if (status == RecordFileStatus::TooLarge)
        return {0, {systemMessages::damaged()}};
    if (!bytes)
        return 0;
    // A block torn by a killed writer reads as the next append will leave it.
    out = withClosedTail(*bytes);
    return static_cast<int>(out.size() / kRecordSize);
}

int TestRecordLog::count() const
{
    return static_cast<int>(m_answers.size());
}

TestRecord TestRecordLog::startMarker() const
{
    return m_start;
}

TestRecord TestRecordLog::endMarker() const
{
    return m_end;
}

std::vector<TestRecord> TestRecordLog::pendingAnswers() const
{
    return m_answers;
}

QByteArray TestRecordLog::pendingBlock() const
{
    return currentBlock();
}

QByteArray TestRecordLog::currentBlock() const
{
    QByteArray block;
    block.reserve(static_cast<qsizetype>((m_answers.size() + 2) * kRecordSize));
    block += formatTestRecord(m_start);
    for (const TestRecord& answer : m_answers)
        block += formatTestRecord(answer);
    block += formatTestRecord(m_end);
    return block;
}

int TestRecordLog::unwrittenBlocks() const
{
    return static_cast<int>(m_unwritten.size());
}

Result<TestRecordLog::WriteResult> appendRecordBlock(const TestRecordPlace& place, const QByteArray& block)
{
    const AppendOutcome outcome = appendWithJournals(place, block, {});
    return {outcome.result, outcome.granted + writeFailureMessages(outcome)};
}

QString journalFileName(const QString& dictionaryName, int number)
{
    const QString name = dictionaryName + u".journal"_s;
    return number <= 1 ? name : name + u'.' + QString::number(number);
}

std::optional<QString> journalDictionary(const QString& fileName)
{
    static const QRegularExpression pattern(u"^(.+)\\.journal(?:\\.([2-9]|[1-9][0-9]+))?$"_s);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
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

Result<int> recoverLeftJournals(const QString& dataFolder)
{
    int recovered = 0;
    bool writeFailed = false;
    Messages told;
    const auto recoverIn = [&](const QString& folder, const QString& firstName) {
        QStringList dictionaries;
        for (const QString& name : QDir(folder).entryList({u"*.journal*"_s}, QDir::Files | QDir::Hidden)) {
            const std::optional<QString> dictionary = journalDictionary(name);
            if (dictionary && !dictionaries.contains(*dictionary))
                dictionaries.append(*dictionary);
        }
        for (const QString& dictionary : std::as_const(dictionaries)) {
            const TestRecordPlace place{dataFolder, firstName, dictionary};
            if (!placeIsSafe(place) || !leftJournalsWithAnswers(place))
                continue;
            const AppendOutcome outcome = appendWithJournals(place, {}, std::nullopt);
            told += outcome.granted;
            recovered += outcome.takenIn;
            writeFailed = writeFailed || outcome.result == TestRecordLog::WriteResult::WriteFailed;
        }
    };
    recoverIn(dataFolder, QString());
    const QStringList learners = QDir(dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& firstName : learners) {
        // Only real folders: a linked learner folder is refused by every write anyway.
        if (!QFileInfo(dataFolder + firstName).isSymLink())
            recoverIn(dataFolder + firstName + u'/', firstName);
    }
    // Another account's journal that this one may not write is no news to this learner; a full
    // disk is.
    if (writeFailed)
        told.append({MessageLevel::Error, kWriteFailed});
    return {recovered, std::move(told)};
}
