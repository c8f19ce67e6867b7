#pragma once

#include "gui/DialogService.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers dialogs from a script in a person's place, and installs itself for its lifetime.
// Each modal dialog is shown (so it is polished and laid out as on screen) and handed to the
// next handler, which may fill its controls (findControl, findChild), press its buttons and
// returns the result that exec() gives back. A handler may open further dialogs; they take the
// handlers after it. With no handler left a dialog is rejected and counted as unexpected.
class ScriptedDialogService final : public DialogService
{
public:
    using Handler = std::function<int(QDialog&)>;

    ScriptedDialogService() { DialogService::install(this); }
    ~ScriptedDialogService() override { DialogService::install(nullptr); }
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    int exec(QDialog& dialog) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString pickFolder(QWidget* parent, const QString& caption, const QString& directory) override;

    void onNextDialog(Handler handler) { m_handlers.append(std::move(handler)); }
    // Answers for the next file and folder dialogs; an empty answer is a cancel.
    void answerOpenFiles(const QStringList& paths) { m_fileAnswers.append(paths); }
    void answerFolder(const QString& path) { m_folderAnswers.append(path); }

    // Window titles of the dialogs run, in order.
    const QStringList& dialogTitles() const { return m_titles; }
    const QList<FileDialogRequest>& fileRequests() const { return m_fileRequests; }
    int unexpectedDialogs() const { return m_unexpected; }
    int pendingHandlers() const { return static_cast<int>(m_handlers.size()); }

private:
    QList<Handler> m_handlers;
    QList<QStringList> m_fileAnswers;
    QStringList m_folderAnswers;
    QStringList m_titles;
    QList<FileDialogRequest> m_fileRequests;
    int m_unexpected = 0;
};
