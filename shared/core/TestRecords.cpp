/*
 * Keeps the answers of a running test in memory, appends them to a learner's file as one block of
 * fixed-width hex records, and reads such files back for display. BeginTestRecord stamps the
 * start, AddTestAnswer queues answers, and EndTestRecord stamps the end and hands the formatted
 * block through writeBlock to appendRecordBlock. On the way back, readRecordFile fetches the
 * bytes, parseTestRecords cuts them into fields and buildRecordEntries turns them into text. The
 * mutex guards both markers and the pending list within the process, while FileLock orders readers
 * and writers of the file; the mutex is released before the file is touched.
 */
#include "TestRecords.h"

#include "Clock.h"
#include "HexField.h"
#include "LearnerName.h"
#include "MessageService.h"
#include "RegboxClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/file.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;

// The lock the viewer's reader and deleter take as well: advisory, on the open file, so it
// goes with the descriptor and the kernel drops it if the process dies.
class FileLock
{
public:
    // The descriptor is borrowed, so the file must be open already and stay open until a held lock
    // is released.
    FileLock(QFile& file, bool exclusive) : m_fd(file.handle())
    {
#ifdef Q_OS_UNIX
        const int op = exclusive ? LOCK_EX : LOCK_SH;
        // A signal can break off the wait with EINTR, which is no refusal, so the call is
        // repeated; other errors leave locked() false.
        int rc;
        do
            rc = ::flock(m_fd, op);
        while (rc != 0 && errno == EINTR);
        m_locked = rc == 0;
#else
        Q_UNUSED(exclusive);
        m_locked = true;
#endif
    }
    ~FileLock()
    {
#ifdef Q_OS_UNIX
        // When locking failed, appendRecordBlock closes the file before this runs; the test keeps
        // the unlock away from a closed descriptor.
        if (m_locked)
            ::flock(m_fd, LOCK_UN);
#endif
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

// Leading hex digits of a fixed-width field, as the runtime's conversion reads them.
std::uint32_t hexField(QByteArrayView bytes, qsizetype from, int width)
{
    return static_cast<std::uint32_t>(leadingHexValue(bytes.sliced(from, width)));
}

QDateTime localTimeOf(std::uint32_t time)
{
    // Widening the unsigned value keeps late dates positive: 80000000 hex becomes 2147483648, not
    // a date before 1970.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
}

const QString kRight = u"○"_s;
const QString kWrong = u"×"_s;

} // namespace

QString TestRecordPlace::folderPath() const
{
    if (firstName.isEmpty())
        return dataFolder;
    return dataFolder + firstName + u'/';
}

QString TestRecordPlace::filePath() const
{
    return folderPath() + dictionaryName + u".dat"_s;
}

void TestRecordLog::BeginTestRecord()
{
    const std::lock_guard lock(m_mutex);
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
}

bool TestRecordLog::AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber)
{
    // formatTestRecord would mask what doesn't fit: kind 16 would be stored as 0 and word number
    // 1000001 hex as 1.
    if (wordNumber < 0 || wordNumber > kMaxWordNumber || kind < 0 || kind > 0xF)
        return false;
    const std::lock_guard lock(m_mutex);
    m_answers.push_back(TestRecord{Clock::current().seconds(), wordNumber, result != 0 ? 1 : 0, kind});
    return true;
}

TestRecordLog::WriteResult TestRecordLog::EndTestRecord(const TestRecordPlace& place)
{
    QByteArray block;
    {
        // The block is taken and the list cleared in one step, so that an answer arriving
        // from the timer side meanwhile is neither lost nor written twice.
        const std::lock_guard lock(m_mutex);
        // Stamped before blockLocked(), which copies m_end into the last record; it is set even
        // when no answer is pending.
        m_end = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
        if (m_answers.empty())
            return WriteResult::NothingPending;
        block = blockLocked();
        m_answers.clear();
    }
    // The mutex is free by now, so AddTestAnswer isn't held up while the write waits for the file
    // lock or shows a message.
    return writeBlock(place, block);
}

// Unlike EndTestRecord this sets no end time and clears nothing: the block carries m_end as it
// stands, and the answers stay pending until EndTestRecord or ClearTestRecords.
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
    if (!isSafePathComponent(place.firstName, true) || !isSafePathComponent(place.dictionaryName, false)) {
        showMessage(kOpenFailed, MessageIcon::Error);
        return WriteResult::OpenFailed;
    }
    return appendRecordBlock(place, block);
}

void TestRecordLog::ClearTestRecords()
{
    const std::lock_guard lock(m_mutex);
    m_answers.clear();
}

int TestRecordLog::ReadTestRecords(const TestRecordPlace& place, bool wordsLoaded, QByteArray& out)
{
    if (!wordsLoaded)
        return 0;
    const std::optional<QByteArray> bytes = readRecordFile(place.filePath());
    if (!bytes)
        return 0;
    out = *bytes;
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

// The caller must hold m_mutex; it isn't recursive, so locking it again in here would deadlock.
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

QByteArray formatTestRecord(const TestRecord& record)
{
    // Each field is masked to its width so that a record is always 16 characters.
    char text[TestRecordLog::kRecordSize + 1];
    // For time 65000000 hex, word 42, result 1 and kind 2 this gives 6500000000002A12. Without the
    // masks a wider value would push the later fields out of their places.
    std::snprintf(text, sizeof text, "%08X%06X%01X%01X",
                  static_cast<unsigned>(static_cast<std::uint64_t>(record.time) & 0xFFFFFFFFu),
                  static_cast<unsigned>(record.wordNumber) & 0xFFFFFFu,
                  static_cast<unsigned>(record.result) & 0xFu, static_cast<unsigned>(record.kind) & 0xFu);
    return QByteArray(text, TestRecordLog::kRecordSize);
}

TestRecordLog::WriteResult appendRecordBlock(const TestRecordPlace& place, const QByteArray& block)
{
    // Failures here surface as the open failure below.
    QDir dir;
    // mkdir makes one level only, so the data folder has to come before the learner's folder
    // inside it.
    if (!QFileInfo(place.dataFolder).isDir())
        dir.mkdir(place.dataFolder);
    if (!QFileInfo(place.folderPath()).isDir())
        dir.mkdir(place.folderPath());

    const QString filePath = place.filePath();
    QFile file(filePath);
    // Append puts the block at the end as it is when written, even if another process added one
    // after the open. Unbuffered sends the bytes out while the lock is held, not at close(), and
    // lets write() report a short write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        showMessage(kOpenFailed, MessageIcon::Error);
        return TestRecordLog::WriteResult::OpenFailed;
    }
    TestRecordLog::WriteResult result = TestRecordLog::WriteResult::Written;
    {
        const FileLock lock(file, true);
        if (!lock.locked()) {
            file.close();
            showMessage(kOpenFailed, MessageIcon::Error);
            return TestRecordLog::WriteResult::OpenFailed;
        }
        // Read under the lock, or cutting back to this length could remove a block another process
        // had just appended.
        const qint64 before = file.size();
        if (file.write(block) != block.size()) {
            // A torn block would make the whole file unreadable to the viewer.
            file.resize(before);
            result = TestRecordLog::WriteResult::WriteFailed;
        }
    }
    file.close();
    if (result == TestRecordLog::WriteResult::Written)
        grantUsersAccess(filePath);
    return result;
}

std::optional<QByteArray> readRecordFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const FileLock lock(file, false);
    // The lock is declared after the file and so destroyed before it, which means the unlock still
    // finds the descriptor open.
    return file.readAll();
}

std::vector<ParsedRecord> parseTestRecords(QByteArrayView bytes)
{
    std::vector<ParsedRecord> records;
    const qsizetype n = bytes.size() / TestRecordLog::kRecordSize;
    records.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        // Offsets are fixed (8 + 6 + 1 + 1 = 16), so a bad character cuts short its own field and
        // doesn't shift the next: a time field of 12G45678 reads as 12 hex.
        const qsizetype at = i * TestRecordLog::kRecordSize;
        ParsedRecord r;
        r.time = hexField(bytes, at, 8);
        r.wordNumber = static_cast<std::int32_t>(hexField(bytes, at + 8, 6));
        r.result = static_cast<std::int32_t>(hexField(bytes, at + 14, 1));
        r.kind = static_cast<std::int32_t>(hexField(bytes, at + 15, 1));
        records.push_back(r);
    }
    return records;
}

QString recordDialogDateText(std::uint32_t time)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and 7 % 7 = 0 picks the first entry, so
    // the table starts with Sunday.
    static const char16_t* const weekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    const QDateTime t = localTimeOf(time);
    const QDate d = t.date();
    const QTime c = t.time();
    return u"%1年%2月%3日(%4)　%5:%6:%7"_s.arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(QString::fromUtf16(weekdays[d.dayOfWeek() % 7]))
        .arg(c.hour(), 2, 10, QChar(u'0'))
        .arg(c.minute(), 2, 10, QChar(u'0'))
        .arg(c.second(), 2, 10, QChar(u'0'));
}

QString recordKindLabel(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return {};
    case 1:
        return u"閲覧面"_s;
    case 2:
        return u"外→日"_s;
    case 3:
        return u"日→外"_s;
    default:
        // A stored kind is one hex digit, so 4 to 15 end up here.
        return u"？"_s;
    }
}

QString viewerDateText(std::uint32_t time)
{
    const QDateTime t = localTimeOf(time);
    return u"%1/%2　%3:%4:%5"_s.arg(t.date().month(), 2, 10, QChar(u'0'))
        .arg(t.date().day(), 2, 10, QChar(u'0'))
        .arg(t.time().hour(), 2, 10, QChar(u'0'))
        .arg(t.time().minute(), 2, 10, QChar(u'0'))
        .arg(t.time().second(), 2, 10, QChar(u'0'));
}

bool viewerReadsRecordFileOfSize(qint64 size)
{
    return size > 0 && size % TestRecordLog::kRecordSize == 0;
}

QString dictionaryNameOfRecordFile(const QString& fileName)
{
    if (fileName.endsWith(u".dat"_s, Qt::CaseInsensitive))
        return fileName.chopped(4);
    return fileName;
}

QList<RecordEntry> buildRecordEntries(QByteArrayView raw, const QString& dictionaryName,
                                      const std::function<std::optional<QString>(std::int32_t)>& wordOf)
{
    QList<RecordEntry> entries;
    for (const ParsedRecord& r : parseTestRecords(raw)) {
        RecordEntry e;
        e.dictionaryName = dictionaryName;
        e.time = r.time;
        e.dateText = viewerDateText(r.time);
        // A marker leaves the number, word and result texts empty, and RecordEntry::isMarker()
        // goes by the empty numberText.
        if (!r.isMarker()) {
            e.numberText = QString::number(r.wordNumber);
            // Calling an empty std::function throws, so a missing wordOf counts as a word not
            // found.
            const std::optional<QString> word = wordOf ? wordOf(r.wordNumber) : std::nullopt;
            e.wordText = word ? *word : u"# No Word!"_s;
            e.resultMark = r.result != 0 ? kRight : kWrong;
        }
        entries.append(e);
    }
    return entries;
}

std::optional<QList<RecordEntry>> readViewerRecordFile(
    const QString& path, const std::function<std::optional<QString>(std::int32_t)>& wordOf)
{
    const std::optional<QByteArray> bytes = readRecordFile(path);
    if (!bytes) {
        showMessage(kOpenFailed, MessageIcon::Error);
        return std::nullopt;
    }
    return buildRecordEntries(*bytes, dictionaryNameOfRecordFile(QFileInfo(path).fileName()), wordOf);
}
