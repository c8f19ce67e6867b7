#include "core/records/TestRecordLog.h"

#include "core/learners/LearnerName.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageService.h"
#include "core/platform/RegboxClient.h"
#include "core/records/RecordFileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kOpenFailed = u"ファイルを開けませんでした。"_s;

} // namespace

void TestRecordLog::BeginTestRecord()
{
    const std::lock_guard lock(m_mutex);
    m_start = TestRecord{Clock::current().seconds(), kMarkerNumber, 0, 0};
}

bool TestRecordLog::AddTestAnswer(std::int32_t kind, std::int32_t result, std::int32_t wordNumber)
{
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

TestRecordLog::WriteResult appendRecordBlock(const TestRecordPlace& place, const QByteArray& block)
{
    // Failures here surface as the open failure below.
    QDir dir;
    if (!QFileInfo(place.dataFolder).isDir())
        dir.mkdir(place.dataFolder);
    if (!QFileInfo(place.folderPath()).isDir())
        dir.mkdir(place.folderPath());

    const QString filePath = place.filePath();
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        showMessage(kOpenFailed, MessageIcon::Error);
        return TestRecordLog::WriteResult::OpenFailed;
    }
    TestRecordLog::WriteResult result = TestRecordLog::WriteResult::Written;
    {
        const RecordFileLock lock(file, true);
        if (!lock.locked()) {
            file.close();
            showMessage(kOpenFailed, MessageIcon::Error);
            return TestRecordLog::WriteResult::OpenFailed;
        }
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

