/*
 * Supplies the machine-wide documents folder from the PUBLIC variable and builds the Lexfolio
 * folder tree below a company folder. ensureDataFolders() makes the company folder first if it is
 * absent and grants group Users access only then, so an existing folder keeps its rights. The
 * subfolders follow one by one, and the result tells the caller what was newly made.
 */
#include "core/platform/DataTree.h"

#include "core/platform/DataTreeParts.h"
#include "core/platform/TreeFile.h"
#include "core/text/FolderPath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString datatree::machineDocumentsFolder(const QString& machineRoot)
{
    Q_UNUSED(machineRoot);
    return withSlash(qEnvironmentVariable("PUBLIC", u"C:/Users/Public"_s) + u"/Documents"_s);
}

QString machineTreeNotice(const QString& machineRoot)
{
    Q_UNUSED(machineRoot);
    return {};
}

EnsureFoldersResult ensureDataFolders(const QString& companyFolder)
{
    EnsureFoldersResult result;
    QDir dir;
    if (!QFileInfo(companyFolder).isDir()) {
        if (dir.mkpath(companyFolder)) {
            result.companyFolderCreated = true;
            // Granted on the folder opened without following links, never by path.
            const QString company = QDir::cleanPath(companyFolder);
            const DataTree tree = DataTree::holding(company);
            result.messages = TreeFile::grantUsersAccessOnFolder(tree, tree.relativePath(company)).messages;
        }
    }
    // Parents stand before their children because mkdir() makes one level only: "Lexfolio/" has to
    // exist before "Lexfolio/Pic/".
    static const char16_t* const subfolders[] = {
        u"Lexfolio/", u"Lexfolio/Dictionary/", u"Lexfolio/Pic/", u"Lexfolio/Data/", u"Lexfolio/BGM/"};
    for (const char16_t* sub : subfolders) {
        const QString path = withSlash(companyFolder) + QString::fromUtf16(sub);
        if (QFileInfo(path).isDir())
            continue;
        // mkdir, not mkpath: a missing parent means that folder fails, the next is still tried.
        const bool made = dir.mkdir(path);
        // A dictionary folder that was already there was skipped above and leaves the flag unset.
        if (made && QString::fromUtf16(sub) == u"Lexfolio/Dictionary/"_s)
            result.dictionaryFolderCreated = true;
    }
    return result;
}
