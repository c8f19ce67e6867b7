/*
 * Looks for the access-rights library beside the test program first, then runs getfacl and
 * searches its output.
 */
#include "support/AclProbe.h"

#include "core/platform/RegboxClient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

std::optional<bool> usersMayWrite(const QString& path)
{
    if (!QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/"_s + RegboxClient::libraryFileName()))
        return std::nullopt;
    QProcess getfacl;
    getfacl.start(u"getfacl"_s, {u"-c"_s, path});
    // waitForFinished is also false when getfacl cannot start, so a system without it gives
    // nullopt.
    if (!getfacl.waitForFinished(10000) || getfacl.exitCode() != 0)
        return std::nullopt;
    return getfacl.readAllStandardOutput().contains("group:users:rwx");
}
