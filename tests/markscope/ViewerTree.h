#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserProfile.h"
#include "core/platform/DataTree.h"
#include "core/records/RecordFormat.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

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
        QByteArray bytes = formatTestRecord({start, kMarkerNumber, 0, 0});
        std::int64_t t = start;
        for (const auto& [number, right] : answers) {
            t += 5;
            bytes += formatTestRecord({t, number, right ? 1 : 0, 2});
        }
        bytes += formatTestRecord({seconds > 0 ? start + seconds : t + 1, kMarkerNumber, 0, 0});
        return bytes;
    }

    // Appends bytes to firstName's record file for the dictionary ("" for the Data folder).
    void records(const QString& firstName, const QString& dictionary, const QByteArray& bytes)
    {
        const QString folder = m_paths.dataFolder + (firstName.isEmpty() ? QString() : firstName + QLatin1Char('/'));
        QDir().mkpath(folder);
        QFile f(folder + dictionary + QStringLiteral(".dat"));
        f.open(QIODevice::Append);
        f.write(bytes);
    }

    // The learner's profile file as the study program writes it.
    void profile(const UserProfile& learner)
    {
        QFile f(profileFilePath(m_paths.dataFolder, UserKey(learner)));
        f.open(QIODevice::WriteOnly);
        f.write(encodeProfileFile(learner).value_or(QByteArray()));
    }

private:
    QTemporaryDir m_dir;
    DataPaths m_paths;
};
