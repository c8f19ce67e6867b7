#include "core/platform/FileImport.h"

#include "core/platform/RegboxClient.h"
#include "core/platform/SourceFile.h"
#include "core/platform/TreeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// The tree and the target below it: the target's folder is walked from its parent.
TreeFile::Location locateTarget(const QString& target)
{
    const DataTree tree = DataTree::holding(QFileInfo(target).path());
    return {tree, tree.relativePath(target)};
}

// The owner's write bit, as TreeFile::permissions() gives it.
constexpr int kOwnerWrite = 0200;

// The bytes and permission bits of source for a temporary file in the tree.
std::function<bool(TreeFile&)> filledFrom(const SourceFile& source, const ImportRights& rights)
{
    return [&source, &rights](TreeFile& out) {
        return source.copyTo(out) && out.setPermissions(rights.permissions >= 0 ? rights.permissions : source.mode());
    };
}

Messages settle(TreeFile& file, const ImportRights& rights)
{
    if (rights.readOnly)
        file.setPermissions(file.permissions() & ~kOwnerWrite);
    return rights.grantUsers ? file.grantUsersAccess().messages : Messages();
}

} // namespace

Result<CopyResult> copyFileNoReplace(const QString& source, const QString& target, const ImportRights& rights)
{
    const SourceFile in(source);
    if (!in.isOpen())
        return CopyResult::Failed;
    const TreeFile::Location at = locateTarget(target);
    TreeFile file = TreeFile::publish(at.tree, at.relative, TreeFile::Naming::NoReplace, filledFrom(in, rights));
    if (!file.isOpen())
        return file.error() == EEXIST ? CopyResult::TargetExists : CopyResult::Failed;
    return {CopyResult::Copied, settle(file, rights)};
}

Result<bool> moveFileReplacing(const QString& source, const QString& target, const ImportRights& rights)
{
    const TreeFile::Location at = locateTarget(target);
    const SourceFile::Kind kind = SourceFile::kindOf(source);
    if (kind == SourceFile::Kind::Missing)
        return false;
    // A link is not moved into the tree: what it points to is copied.
    if (kind == SourceFile::Kind::Regular) {
        TreeFile moved = TreeFile::moveInto(source, at.tree, at.relative);
        if (moved.isOpen())
            return {true, settle(moved, rights)};
        if (moved.error() != EXDEV)
            return false;
    } else if (kind != SourceFile::Kind::Link) {
        return false;
    }
    const SourceFile in(source);
    if (!in.isOpen())
        return false;
    TreeFile copy = TreeFile::publish(at.tree, at.relative, TreeFile::Naming::Replace, filledFrom(in, rights));
    if (!copy.isOpen())
        return false;
    Messages told = settle(copy, rights);
    // The copy is whole and on the disk: only now does the source go.
    removeFile(source);
    return {true, std::move(told)};
}

Status grantFolderAccess(const QString& folder)
{
    const DataTree tree = DataTree::holding(folder);
    return TreeFile::grantUsersAccessOnFolder(tree, tree.relativePath(folder));
}
