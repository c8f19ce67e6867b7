#pragma once

#include "core/platform/Result.h"

#include <QString>

// The root of a data tree: TreeFile walks every path below it from here without following links,
// and tells from the root's owner whether several accounts share the tree.
class DataTree
{
public:
    DataTree() = default;
    explicit DataTree(const QString& root);
    // The tree whose root holds folder. Each folder that the core's writers are handed (the data,
    // dictionary and picture folders, the one a teacher saves a dictionary in) lies directly in the
    // root they walk from, so that a link at the folder itself is refused too.
    static DataTree holding(const QString& folder);

    // Ends with '/'; empty for no tree, where every write fails.
    const QString& root() const { return m_root; }
    // path, a file or folder inside the tree, as the '/'-separated path below the root; empty,
    // which TreeFile refuses, when path lies elsewhere.
    QString relativePath(const QString& path) const;

private:
    QString m_root;
};

// The folder paths of the shared data tree. Every folder path ends with '/'.
struct DataPaths
{
    QString startFolder; // the program's own folder: Pic/, BGM/, Dictionary/ it ships, the viewer
    QString companyFolder; // <common documents>/Tessel/
    QString dataRoot; // company folder + "Lexfolio/"
    QString dictionaryFolder; // dataRoot + "Dictionary/"
    QString wallpaperFolder; // dataRoot + "Pic/"
    QString dataFolder; // dataRoot + "Data/": profiles and test records
    QString musicFolder; // dataRoot + "BGM/"

    static DataPaths make(const QString& commonDocuments, const QString& startFolder);
    // The tree below dataRoot.
    DataTree tree() const { return DataTree(dataRoot); }
};

// The machine's folder for documents that all users share: $TESSEL_PUBLIC_DOCUMENTS when set;
// /srv when /srv/Tessel is a writable folder or can be made (a machine-wide install); otherwise
// the user's own data folder, so that a user without rights still gets a working tree.
QString commonDocumentsFolder();
// The same with machineRoot (ending with '/') in place of /srv. Nothing is created here: the
// company folder is left for ensureDataFolders(), which grants Users access to it when it makes it.
QString commonDocumentsFolder(const QString& machineRoot);

// What the study program says at its start when the machine's shared tree (machineRoot +
// "Tessel/", /srv/Tessel/ by default) exists but this account cannot use it (not in the folder's
// group, or the folder is a link or belongs to another account): which folder, which group to
// join, and the private tree it uses meanwhile. Empty when there is nothing to say.
QString machineTreeNotice();
QString machineTreeNotice(const QString& machineRoot);

// The program's own folder, with a trailing '/'.
QString programFolder();

struct EnsureFoldersResult
{
    bool companyFolderCreated = false;
    bool dictionaryFolderCreated = false;
    // The company folder or DataRoot when it is a link or belongs to another account than root or
    // this one: nothing is made in it, and writes into it are refused (TreeFile).
    QString refusedFolder;
    // The grant's warning for a missing library or export.
    Messages messages;
};

// Creates the company folder and the tree below it where missing; failures are not reported,
// every folder is still tried. Only a newly made company folder is granted access for Users.
// The company folder and DataRoot are opened without following links and taken only when root
// or this account owns them (refusedFolder otherwise).
EnsureFoldersResult ensureDataFolders(const QString& companyFolder);

// "The data folder cannot be used" for EnsureFoldersResult::refusedFolder, saying why.
QString refusedTreeMessage(const QString& folder);

// Copies the *.dic files of the program's own Dictionary/ folder into a dictionary folder,
// so that a first start has something to load. Existing files are left alone.
int copyBundledDictionaries(const QString& startFolder, const QString& dictionaryFolder);
