/*
 * Holds the viewer's folders, current learner and computed results. OnNewDocument() and reload()
 * both settle the folders first, then load the records, and emit allViewsChanged() last, so that
 * views redraw from finished lists.
 */
#include "Markscope/CMarkscopeDoc.h"

#include "core/learners/LearnerName.h"
#include "core/viewer/ViewerLoad.h"
#include "gui/CDlgUserChoice.h"
#include "gui/MessageService.h"
#include "Markscope/CDlgFile.h"

using namespace Qt::StringLiterals;

namespace markscope {

CMarkscopeDoc::CMarkscopeDoc(QObject* parent)
    : QObject(parent)
{
}

CMarkscopeDoc::~CMarkscopeDoc() = default;

void CMarkscopeDoc::setPathsForTesting(const DataPaths& paths)
{
    m_paths = paths;
    m_fixedPaths = true;
}

void CMarkscopeDoc::takeFolders()
{
    // Paths set by setPathsForTesting() stay in force for later loads.
    if (!m_fixedPaths)
        m_paths = DataPaths::make(commonDocumentsFolder(), programFolder());
}

bool CMarkscopeDoc::OnNewDocument()
{
    takeFolders();
    m_learner = UserProfile();
    showMessages(viewerLoadLastLearner(m_paths.dataFolder, m_learner).messages);
    loadRecords();
    emit allViewsChanged();
    return true;
}

void CMarkscopeDoc::Serialize()
{
    showMessage(u"現在は未対応です。"_s, MessageIcon::Information);
}

QString CMarkscopeDoc::recordFolder() const
{
    if (m_paths.dataFolder.isEmpty())
        return {};
    return learnerRecordFolder(m_paths.dataFolder, m_learner.firstName).value_or(QString());
}

void CMarkscopeDoc::loadRecords()
{
    // Emptied before the folder check, so a learner without a usable folder doesn't keep showing
    // the previous results.
    m_results = ViewerResults();
    const QString folder = recordFolder();
    if (folder.isEmpty())
        return;
    Result<ViewerResults> loaded = loadViewerResults(folder, m_paths.dictionaryFolder);
    // The results are taken even when messages came with them.
    m_results = std::move(loaded.value);
    showMessages(loaded.messages);
}

void CMarkscopeDoc::reload()
{
    takeFolders();
    loadRecords();
    emit allViewsChanged();
}

void CMarkscopeDoc::chooseLearner(QWidget* parent)
{
    {
        // The inner scope destroys the dialog before the reload starts. Without a choice the
        // current learner stays and is loaded again.
        CDlgUserChoice dialog(CDlgUserChoice::Program::Markscope, m_paths.dataFolder, parent);
        if (dialog.execUntilChosen())
            m_learner = dialog.chosen();
    }
    reload();
}

void CMarkscopeDoc::showFileList(QWidget* parent)
{
    const QString folder = recordFolder();
    CDlgFile dialog(folder, parent);
    dialog.execModal();
}

} // namespace markscope
