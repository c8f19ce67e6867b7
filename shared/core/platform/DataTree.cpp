#include "core/platform/DataTree.h"

#include "core/platform/FileImport.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/TreeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// rw-rw-r--, set on the copy's descriptor.
constexpr ImportRights kBundledRights{.permissions = 0664};

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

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
    const QString machineWide = root + u"Tessel"_s;
    if (isWritableFolder(machineWide) || (!QFileInfo::exists(machineWide) && isWritableFolder(root)))
        return root;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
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
    QDir dir;
    if (!QFileInfo(companyFolder).isDir()) {
        if (dir.mkpath(companyFolder)) {
            result.companyFolderCreated = true;
            // Granted on the folder opened without following links, never by path.
            const QFileInfo company(QDir::cleanPath(companyFolder));
            TreeFile::grantUsersAccessOnFolder(company.absolutePath(), company.fileName());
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
