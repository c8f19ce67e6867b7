#include "Markscope/TestDataFiles.h"

#include "core/learners/LearnerName.h"
#include "core/platform/TreeFile.h"
#include "core/viewer/ViewerLoad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace markscope {

QString TestDataFile::judgement() const
{
    return sound ? u"正常"_s : u"異常"_s;
}

QList<TestDataFile> listTestDataFiles(const QString& folder)
{
    QList<TestDataFile> files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // The view's order, so that the rows follow the blocks.
    std::sort(entries.begin(), entries.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    // Sound is what the view shows: a file it leaves out (bad length, no complete block at its
    // start, unreadable, a second file of one dictionary) is to be found here and deleted.
    const QStringList shown = shownRecordFiles(folder);
    for (const QFileInfo& info : std::as_const(entries)) {
        if (!isRecordFileName(info.fileName()))
            continue;
        TestDataFile file;
        file.fileName = info.fileName();
        file.timeText = info.lastModified().toLocalTime().toString(u"yyyy/MM/dd HH:mm:ss"_s);
        file.size = info.size();
        file.sound = shown.contains(file.fileName);
        files.append(file);
    }
    return files;
}

QString groupedSize(qint64 size)
{
    const bool negative = size < 0;
    // The magnitude as unsigned text, so that the smallest value keeps its digits.
    const quint64 magnitude = negative ? quint64(0) - quint64(size) : quint64(size);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(digits.at(i));
    }
    return negative ? u"-"_s + grouped : grouped;
}

bool deleteTestDataFile(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || !isSafePathComponent(fileName, false))
        return false;
    // A link is refused, neither followed nor removed; so is a folder, and a learner's folder
    // that is itself a link.
    const DataTree tree = DataTree::holding(folder);
    return TreeFile::remove(tree, tree.relativePath(folder + fileName)) == 0;
}

} // namespace markscope
