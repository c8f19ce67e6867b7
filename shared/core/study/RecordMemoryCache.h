#pragma once

#include "core/study/LearnerMemory.h"

#include <future>
#include <memory>
#include <QByteArray>
#include <QString>

// The learner's memory of one record file, kept between readings: a file that only grew by whole
// blocks since (every append does that) has just its new blocks folded in, so that choosing the
// review ordering again, and its recomputation after each test, costs little even for a long
// history. The first reading may be started early on a worker thread (prefetch), so that the
// ordering is at hand when the learner chooses it.
class RecordMemoryCache
{
public:
    RecordMemoryCache() = default;
    ~RecordMemoryCache();
    RecordMemoryCache(const RecordMemoryCache&) = delete;
    RecordMemoryCache& operator=(const RecordMemoryCache&) = delete;

    // Starts reading path on a worker thread; a later memoryOf(path) takes the result over.
    void prefetch(const QString& path);
    // The memory of the file at path as it is now; hasFile says whether it could be read.
    const LearnerMemory& memoryOf(const QString& path, bool* hasFile = nullptr);

private:
    struct Reading
    {
        QString path;
        qint64 size = 0; // bytes folded in
        QByteArray lastRecords; // the last bytes folded in, to recognise the same file grown
        bool canGrow = false; // the bytes folded in ended on a closed block
        bool hasFile = false;
        LearnerMemory memory;
    };
    static std::unique_ptr<Reading> readWhole(const QString& path);

    std::unique_ptr<Reading> m_reading;
    std::future<std::unique_ptr<Reading>> m_pending;
    QString m_pendingPath;
};
