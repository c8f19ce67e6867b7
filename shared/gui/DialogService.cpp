/*
 * Sends modal dialogs, file-open requests and folder choices through one global service pointer,
 * which starts at a Qt-backed object and changes through install(). Callers reach it with
 * current() or execDialog(). For opening files, the Qt object runs a QFileDialog, rereads its name
 * field with typedFileNames(), and falls back to the dialog's own selection when that yields
 * nothing.
 */
#include "gui/DialogService.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class QtDialogService final : public DialogService
{
public:
    int exec(QDialog& dialog) override { return dialog.exec(); }

    QStringList openFiles(const FileDialogRequest& request) override
    {
        QFileDialog dialog(request.parent, request.caption);
        if (!request.directory.isEmpty() && QDir(request.directory).exists())
            dialog.setDirectory(request.directory);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // Qt's own dialog returns the rows its typed names selected in the list, which drops a
        // name the filter hides: the name field says what the person asked for.
        if (const auto* nameField = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s)) {
            const QStringList typed = typedFileNames(
                nameField->text(), dialog.directory().absolutePath(), request.defaultSuffix);
            if (!typed.isEmpty())
                return typed;
        }
        return dialog.selectedFiles();
    }

    QString pickFolder(QWidget* parent, const QString& caption, const QString& directory) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, directory);
    }
};

QtDialogService g_qt;
// install() stores a bare pointer here, so a replacement must stay alive until another service or
// nullptr is installed.
DialogService* g_service = &g_qt;

} // namespace

DialogService& DialogService::current()
{
    return *g_service;
}

void DialogService::install(DialogService* service)
{
    g_service = service ? service : &g_qt;
}

QStringList typedFileNames(const QString& text, const QString& folder, const QString& defaultSuffix)
{
    QStringList names;
    if (text.contains(u'"')) {
        // "a" "b" "c": every second piece is a name.
        const QStringList pieces = text.split(u'"');
        // Splitting "a.dic" "b.dic" at the quotes gives an empty piece, a.dic, a space, b.dic and
        // an empty piece, so indexes 1 and 3 are names. A last quote left open still yields its
        // name.
        for (qsizetype i = 1; i < pieces.size(); i += 2)
            if (!pieces[i].isEmpty())
                names.append(pieces[i]);
    } else if (!text.trimmed().isEmpty()) {
        names.append(text);
    }
    QStringList files;
    for (QString name : std::as_const(names)) {
        name = QDir::fromNativeSeparators(name);
        const QFileInfo info(QDir(folder), name);
        // With the suffix dic, words becomes words.dic, while words.txt and an existing folder
        // stay as typed.
        if (!defaultSuffix.isEmpty() && !info.isDir() && !info.fileName().contains(u'.'))
            name += u'.' + defaultSuffix;
        // An absolute name ignores the folder; ../b.dic typed in /home/a becomes /home/b.dic.
        files.append(QDir::cleanPath(QDir(folder).absoluteFilePath(name)));
    }
    return files;
}

int execDialog(QDialog& dialog)
{
    return DialogService::current().exec(dialog);
}
