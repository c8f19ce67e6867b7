#pragma once

#include <QString>

// The folder paths of the shared data tree. Every folder path ends with '/'.
struct DataPaths
{
    QString startFolder;      // the program's own folder: Pic/, BGM/, Dictionary/ it ships, the viewer
    QString companyFolder;    // <common documents>/Tessel/
    QString dataRoot;         // company folder + "Lexfolio/"
    QString dictionaryFolder; // dataRoot + "Dictionary/"
    QString wallpaperFolder;  // dataRoot + "Pic/"
    QString dataFolder;       // dataRoot + "Data/": profiles and test records
    QString musicFolder;      // dataRoot + "BGM/"

    static DataPaths make(const QString& commonDocuments, const QString& startFolder);
};

// The machine's folder for documents that all users share: $TESSEL_PUBLIC_DOCUMENTS when set;
// /srv when /srv/Tessel is a writable folder or can be made (a machine-wide install); otherwise
// the user's own data folder, so that a user without rights still gets a working tree.
QString commonDocumentsFolder();
// The same with machineRoot (ending with '/') in place of /srv. Nothing is created here: the
// company folder is left for ensureDataFolders(), which grants Users access to it when it makes it.
QString commonDocumentsFolder(const QString& machineRoot);

// The program's own folder, with a trailing '/'.
QString programFolder();

struct EnsureFoldersResult
{
    bool companyFolderCreated = false;
    bool dictionaryFolderCreated = false;
};

// Creates the company folder and the tree below it where missing; failures are not reported,
// every folder is still tried. Only a newly made company folder is granted access for Users.
EnsureFoldersResult ensureDataFolders(const QString& companyFolder);

// Copies the *.dic files of the program's own Dictionary/ folder into a dictionary folder,
// so that a first start has something to load. Existing files are left alone.
int copyBundledDictionaries(const QString& startFolder, const QString& dictionaryFolder);
