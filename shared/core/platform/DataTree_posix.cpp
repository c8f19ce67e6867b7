#include "core/platform/DataTree.h"

#include "core/platform/DataTreeParts.h"
#include "core/platform/TreeFile.h"
#include "core/text/FolderPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Whether folder (no trailing '/') is missing, or a folder that openTrustedFolder takes.
bool missingOrTrusted(const QString& folder)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISDIR(info.st_mode) && (info.st_uid == 0 || info.st_uid == ::geteuid());
}

// The machine-wide tree below root (ending with '/') as this account may use it.
bool machineTreeUsable(const QString& root)
{
    const QString company = root + u"Tessel"_s;
    const QString dataRoot = company + u"/Lexfolio"_s;
    if (!missingOrTrusted(company) || !missingOrTrusted(dataRoot))
        return false;
    if (!QFileInfo::exists(company))
        return isWritableFolder(root);
    return isWritableFolder(company) && (!QFileInfo::exists(dataRoot) || isWritableFolder(dataRoot));
}

} // namespace

QString datatree::machineDocumentsFolder(const QString& machineRoot)
{
    // Only whether the company folder could be made: making it here would leave it without the
    // Users entry that ensureDataFolders() gives a folder it creates.
    const QString root = withSlash(machineRoot);
    if (machineTreeUsable(root))
        return root;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString machineTreeNotice(const QString& machineRoot)
{
    if (!qEnvironmentVariable("TESSEL_PUBLIC_DOCUMENTS").isEmpty())
        return {};
    const QString root = withSlash(machineRoot);
    const QString company = root + u"Tessel"_s;
    struct stat info
    {};
    if (::lstat(QFile::encodeName(company).constData(), &info) != 0 || machineTreeUsable(root))
        return {};
    const QString shared = company + u"/Lexfolio/"_s;
    const QString own = DataPaths::make(commonDocumentsFolder(root), QString()).dataRoot;
    if (!missingOrTrusted(company) || !missingOrTrusted(company + u"/Lexfolio"_s))
        return u"共有データフォルダー「%1」は、リンクであるか、管理者(root)以外のアカウントが持ち主なので使いません。"
               u"管理者に確認してください。\nこのアカウント専用のデータフォルダー「%2」を使います。"_s.arg(shared, own);
    const struct group* owner = ::getgrgid(info.st_gid);
    const QString group = owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(info.st_gid);
    return u"このコンピューターの共有データフォルダー「%1」は、このアカウントでは使えません。"
           u"先生の辞書を使い、クラスの成績に載るには、管理者にグループ「%2」へ追加してもらってください"
           u"(adduser アカウント名 %2。次のログインから有効です)。"
           u"\nそれまでは、このアカウント専用のデータフォルダー「%3」を使います。"_s.arg(shared, group, own);
}

EnsureFoldersResult ensureDataFolders(const QString& companyFolder)
{
    EnsureFoldersResult result;
    // Each folder is made and opened relative to the one above, never followed when it is a link,
    // and only folders owned by root or by this account are taken.
    const QString company = QDir::cleanPath(companyFolder);
    if (!QFileInfo(company).isDir() && !QFileInfo(company).isSymLink() && QDir().mkpath(company)) {
        result.companyFolderCreated = true;
        // Granted on the folder opened without following links, never by path.
        const DataTree tree = DataTree::holding(company);
        result.messages = TreeFile::grantUsersAccessOnFolder(tree, tree.relativePath(company)).messages;
    }
    const int companyFd = openTrustedFolder(company);
    if (companyFd < 0) {
        if (errno == ELOOP || errno == EPERM || errno == ENOTDIR)
            result.refusedFolder = withSlash(company);
        return result;
    }
    ::mkdirat(companyFd, "Lexfolio", 0777);
    const int rootFd = ::openat(companyFd, "Lexfolio", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(companyFd);
    const QString dataRoot = withSlash(company) + u"Lexfolio/"_s;
    if (rootFd < 0) {
        if (openError == ELOOP || openError == ENOTDIR)
            result.refusedFolder = dataRoot;
        return result;
    }
    struct stat info
    {};
    if (::fstat(rootFd, &info) != 0 || (info.st_uid != 0 && info.st_uid != ::geteuid())) {
        result.refusedFolder = dataRoot;
        ::close(rootFd);
        return result;
    }
    for (const char* sub : {"Dictionary", "Pic", "Data", "BGM"}) {
        const bool made = ::mkdirat(rootFd, sub, 0777) == 0;
        if (made && std::strcmp(sub, "Dictionary") == 0)
            result.dictionaryFolderCreated = true;
    }
    ::close(rootFd);
    return result;
}
