#include "core/platform/DataTree.h"

#include "core/platform/FileImport.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/TreeFile.h"
#include "core/text/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// rw-rw-r--, set on the copy's descriptor.
constexpr ImportRights kBundledRights{.permissions = 0664};

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

#ifdef Q_OS_UNIX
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
#endif

} // namespace

DataTree::DataTree(const QString& root)
    : m_root(root.isEmpty() || root.endsWith(u'/') ? root : root + u'/')
{
}

DataTree DataTree::holding(const QString& folder)
{
    QString path = QDir::isRelativePath(folder) ? QDir::currentPath() + u'/' + folder : folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return DataTree(path.left(path.lastIndexOf(u'/') + 1));
}

QString DataTree::relativePath(const QString& path) const
{
    QString below = path;
    while (below.endsWith(u'/'))
        below.chop(1);
    if (m_root.isEmpty() || !below.startsWith(m_root))
        return {};
    return below.mid(m_root.size());
}

DataPaths DataPaths::make(const QString& commonDocuments, const QString& startFolder)
{
    DataPaths p;
    p.startFolder = withSlash(startFolder);
    p.companyFolder = withSlash(commonDocuments) + u"Tessel/"_s;
    p.dataRoot = p.companyFolder + u"Lexfolio/"_s;
    p.dictionaryFolder = p.dataRoot + u"Dictionary/"_s;
    p.wallpaperFolder = p.dataRoot + u"Pic/"_s;
    p.dataFolder = p.dataRoot + u"Data/"_s;
    p.musicFolder = p.dataRoot + u"BGM/"_s;
    return p;
}

QString commonDocumentsFolder()
{
    return commonDocumentsFolder(u"/srv/"_s);
}

QString commonDocumentsFolder(const QString& machineRoot)
{
    const QString overridden = qEnvironmentVariable("TESSEL_PUBLIC_DOCUMENTS");
    if (!overridden.isEmpty())
        return withSlash(QDir::cleanPath(overridden));
#ifdef Q_OS_WIN
    Q_UNUSED(machineRoot);
    return withSlash(qEnvironmentVariable("PUBLIC", u"C:/Users/Public"_s) + u"/Documents"_s);
#else
    // Only whether the company folder could be made: making it here would leave it without the
    // Users entry that ensureDataFolders() gives a folder it creates.
    const QString root = withSlash(machineRoot);
    if (machineTreeUsable(root))
        return root;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

QString machineTreeNotice()
{
    return machineTreeNotice(u"/srv/"_s);
}

QString machineTreeNotice(const QString& machineRoot)
{
#ifdef Q_OS_UNIX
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
#else
    Q_UNUSED(machineRoot);
    return {};
#endif
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

EnsureFoldersResult ensureDataFolders(const QString& companyFolder)
{
    EnsureFoldersResult result;
#ifdef Q_OS_UNIX
    // Each folder is made and opened relative to the one above, never followed when it is a link,
    // and only folders owned by root or by this account are taken.
    const QString company = QDir::cleanPath(companyFolder);
    if (!QFileInfo(company).isDir() && !QFileInfo(company).isSymLink() && QDir().mkpath(company)) {
        result.companyFolderCreated = true;
        // Granted on the folder opened without following links, never by path.
        const DataTree tree = DataTree::holding(company);
        TreeFile::grantUsersAccessOnFolder(tree, tree.relativePath(company));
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
#else
    QDir dir;
    if (!QFileInfo(companyFolder).isDir()) {
        if (dir.mkpath(companyFolder)) {
            result.companyFolderCreated = true;
            // Granted on the folder opened without following links, never by path.
            const QString company = QDir::cleanPath(companyFolder);
            const DataTree tree = DataTree::holding(company);
            TreeFile::grantUsersAccessOnFolder(tree, tree.relativePath(company));
        }
    }
    static const char16_t* const subfolders[] = {u"Lexfolio/", u"Lexfolio/Dictionary/", u"Lexfolio/Pic/",
                                                 u"Lexfolio/Data/", u"Lexfolio/BGM/"};
    for (const char16_t* sub : subfolders) {
        const QString path = withSlash(companyFolder) + QString::fromUtf16(sub);
        if (QFileInfo(path).isDir())
            continue;
        // mkdir, not mkpath: a missing parent means that folder fails, the next is still tried.
        const bool made = dir.mkdir(path);
        if (made && QString::fromUtf16(sub) == u"Lexfolio/Dictionary/"_s)
            result.dictionaryFolderCreated = true;
    }
    return result;
#endif
}

QString refusedTreeMessage(const QString& folder)
{
    return u"データフォルダー「%1」は、リンクであるか、このアカウントと管理者(root)以外のアカウントが持ち主なので、"
           u"安全に使えません。テストの記録やユーザーの登録は保存されません。管理者に確認してください。"_s.arg(folder);
}

int copyBundledDictionaries(const QString& startFolder, const QString& dictionaryFolder)
{
    const QDir bundled(withSlash(startFolder) + u"Dictionary"_s);
    int copied = 0;
    const auto files = bundled.entryInfoList({u"*.dic"_s}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QString target = withSlash(dictionaryFolder) + file.fileName();
        // Existing files, and links planted at their names, are left alone.
        if (copyFileNoReplace(file.absoluteFilePath(), target, kBundledRights) == CopyResult::Copied)
            ++copied;
    }
    return copied;
}
