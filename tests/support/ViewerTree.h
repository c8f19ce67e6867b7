#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/platform/DataTree.h"
#include "support/Files.h"
#include "support/ProfileFile.h"
#include "support/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A temporary data tree for the viewer's tests: dictionaries, profiles and record files
// written byte for byte as the study program writes them.
class ViewerTree
{
public:
    ViewerTree()
    {
        m_paths = DataPaths::make(m_dir.path() + QStringLiteral("/public/"), m_dir.path() + QStringLiteral("/bin/"));
        QDir().mkpath(m_paths.dataFolder);
        QDir().mkpath(m_paths.dictionaryFolder);
    }

    const DataPaths& paths() const { return m_paths; }

    // A plain dictionary whose word k (1 … count) is prefix + k.
    void dictionary(const QString& name, int count, const QString& prefix = QStringLiteral("w"))
    {
        QList<WordEntry> words;
        for (int k = 1; k <= count; ++k) {
            WordEntry e;
            e.number = k;
            e.word = prefix + QString::number(k);
            e.meaning = QStringLiteral("意味") + QString::number(k);
            words.append(e);
        }
        writeDictionary(
            m_paths.dictionaryFolder + name + QStringLiteral(".dic"), name, words, DictionaryStorage::Plain);
    }

    // One test's block: answers (number, right) a few seconds apart from start.
    static QByteArray block(std::int64_t start, const QList<std::pair<int, bool>>& answers, int seconds = 0)
    {
        QByteArray bytes = markerBytes(start);
        std::int64_t t = start;
        for (const auto& [number, right] : answers) {
            t += 5;
            bytes += recordBytes(t, number, right ? 1 : 0, 2);
        }
        bytes += markerBytes(seconds > 0 ? start + seconds : t + 1);
        return bytes;
    }

    // Appends bytes to firstName's record file for the dictionary ("" for the Data folder).
    void records(const QString& firstName, const QString& dictionary, const QByteArray& bytes)
    {
        const QString folder = m_paths.dataFolder + (firstName.isEmpty() ? QString() : firstName + QLatin1Char('/'));
        QDir().mkpath(folder);
        QVERIFY(appendFile(folder + dictionary + QStringLiteral(".dat"), bytes));
    }

    // The learner's profile file as the study program writes it.
    void profile(const UserProfile& learner) { QVERIFY(writeProfileBytes(m_paths.dataFolder, learner)); }

private:
    QTemporaryDir m_dir;
    DataPaths m_paths;
};
