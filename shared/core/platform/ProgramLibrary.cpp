/*
 * Finds the program's folder and loads run-time libraries by trying a list of candidates in order.
 * The first that loads wins and library stays set to it; after a failure it keeps the last name
 * tried.
 */
#include "core/platform/ProgramLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

using namespace Qt::StringLiterals;

QString programFileFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    // Without an application object, the kernel's link to the running program leads to its folder.
    return QFileInfo(u"/proc/self/exe"_s).canonicalPath();
#else
    return QString();
#endif
}

bool loadProgramLibrary(QLibrary& library, const QString& fileName, const QString& onlyFolder)
{
    QStringList candidates;
    if (!onlyFolder.isEmpty()) {
        candidates << QDir(onlyFolder).filePath(fileName);
    } else {
        if (const QString folder = programFileFolder(); !folder.isEmpty())
            candidates << QDir(folder).filePath(fileName);
        // A bare name leaves the search to the system.
        candidates << fileName;
    }
    for (const QString& candidate : std::as_const(candidates)) {
        library.setFileName(candidate);
        if (library.load())
            return true;
    }
    return false;
}
