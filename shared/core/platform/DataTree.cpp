/*
 * Works out where the shared data lives and names places in it relative to a root. DataPaths::make
 * derives each folder from the one above it, starting at the common documents folder, which an
 * environment variable can override. DataTree then splits a full path into root and remainder, the
 * form in which writers walk it.
 */
#include "core/platform/DataTree.h"

#include "core/platform/DataTreeParts.h"
#include "core/platform/FileImport.h"
#include "core/platform/RegboxClient.h"
#include "core/text/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// rw-rw-r--, set on the copy's descriptor.
constexpr ImportRights kBundledRights{.permissions = 0664};

} // namespace

DataTree::DataTree(const QString& root)
    : m_root(root.isEmpty() || root.endsWith(u'/') ? root : root + u'/')
{
}

DataTree DataTree::holding(const QString& folder)
{
    QString path = QDir::isRelativePath(folder) ? QDir::currentPath() + u'/' + folder : folder;
    // Trailing slashes must go before the last '/' is sought, or the folder would become its own
    // root: "/a/Data/" is cut to "/a/Data" and gives the root "/a/". A lone "/" is kept.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return DataTree(path.left(path.lastIndexOf(u'/') + 1));
}

QString DataTree::relativePath(const QString& path) const
{
    QString below = path;
    while (below.endsWith(u'/'))
        below.chop(1);
    // The root's closing '/' keeps siblings out: with root "/a/b/", "/a/bc" does not match. The
    // root itself, stripped to "/a/b", gives an empty result too.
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
    // cleanPath drops a trailing '/', so withSlash has to come after it.
    if (!overridden.isEmpty())
        return withSlash(QDir::cleanPath(overridden));
    return datatree::machineDocumentsFolder(machineRoot);
}

QString machineTreeNotice()
{
    return machineTreeNotice(u"/srv/"_s);
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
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
        // Only files really copied are counted, so a second run over a filled folder returns 0.
        const QString target = withSlash(dictionaryFolder) + file.fileName();
        // Existing files, and links planted at their names, are left alone.
        if (copyFileNoReplace(file.absoluteFilePath(), target, kBundledRights).value == CopyResult::Copied)
            ++copied;
    }
    return copied;
}
