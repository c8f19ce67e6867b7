/*
 * Runs dialogs without a nested event loop: each is shown, pending events are processed once, and
 * the next queued handler supplies the result. File and folder requests are recorded and answered
 * from queues of their own, oldest answer first.
 */
#include "gui/ScriptedDialogService.h"

#include <QCoreApplication>
#include <QDialog>

int ScriptedDialogService::exec(QDialog& dialog)
{
    m_titles.append(dialog.windowTitle());
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::processEvents();
    if (m_handlers.isEmpty()) {
        ++m_unexpected;
        dialog.reject();
        return dialog.result();
    }
    // Taken off the queue before the call, because a handler that opens another dialog re-enters
    // exec(), which must find the following handler in front.
    const Handler handler = m_handlers.takeFirst();
    const int result = handler(dialog);
    // A handler that answered without closing the dialog closes it the way exec() would end.
    if (dialog.isVisible())
        dialog.done(result);
    return result;
}

QStringList ScriptedDialogService::openFiles(const FileDialogRequest& request)
{
    m_fileRequests.append(request);
    return m_fileAnswers.isEmpty() ? QStringList() : m_fileAnswers.takeFirst();
}

QString ScriptedDialogService::pickFolder(QWidget*, const QString& caption, const QString& directory)
{
    FileDialogRequest request;
    request.caption = caption;
    request.directory = directory;
    m_fileRequests.append(request);
    return m_folderAnswers.isEmpty() ? QString() : m_folderAnswers.takeFirst();
}
