#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// What a file-open dialog asks for; the filter is in Qt's syntax ("辞書 (*.dic)").
struct FileDialogRequest
{
    QWidget* parent = nullptr;
    QString caption;
    QString directory; // initial folder; the dialog's usual one when it does not exist
    QString fileName; // initial file name
    QString filter;
    QString defaultSuffix; // without the dot
    bool multiple = false; // several files may be chosen
};

// Everything a flow asks a person beyond messages goes through one replaceable service, so a
// test can answer in the person's place. Production shows the real dialogs.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected, or the
    // dialog's own done() code).
    virtual int exec(QDialog& dialog) = 0;
    // The chosen files with full paths; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    // The chosen folder; empty when cancelled.
    virtual QString pickFolder(QWidget* parent, const QString& caption, const QString& directory) = 0;

    // The installed service: the one showing Qt dialogs until another is installed.
    static DialogService& current();
    // Installs a service (not owned); nullptr restores the Qt dialogs.
    static void install(DialogService* service);
};

// The files named in a file dialog's name field, as Qt's own file dialog reads it: one name, or
// several each in double quotes; relative names are in folder; a name without any dot gets the
// default suffix. Every name typed counts, also one that the dialog's filter does not show.
QStringList typedFileNames(const QString& text, const QString& folder, const QString& defaultSuffix);

// Shorthand for DialogService::current().exec(dialog).
int execDialog(QDialog& dialog);
