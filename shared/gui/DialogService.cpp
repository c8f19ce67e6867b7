#include "gui/DialogService.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>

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
        return dialog.selectedFiles();
    }

    QString pickFolder(QWidget* parent, const QString& caption, const QString& directory) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, directory);
    }
};

QtDialogService g_qt;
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

int execDialog(QDialog& dialog)
{
    return DialogService::current().exec(dialog);
}
