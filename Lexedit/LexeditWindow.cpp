/*
 * Joins one document, one frame and one view, and routes the file commands between them. Whatever
 * would replace or close the list passes through maySetAside() first, which may itself run save()
 * and, for a list without a file, saveAs(). The save functions report true only when the document
 * says Saved, so a cancelled or failed save also stops the action that asked for it. The window
 * title follows the document through its signals and is not set by the commands themselves.
 */
#include "Lexedit/LexeditWindow.h"

#include "gui/DialogService.h"
#include "Lexedit/CLexeditDoc.h"
#include "Lexedit/CLexeditView.h"
#include "Lexedit/CMainFrame.h"
#include "Lexedit/LexeditCommands.h"

#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace Cmd = LexeditCommands;

LexeditWindow::LexeditWindow(const DataPaths& paths)
    : m_document(std::make_unique<CLexeditDoc>(paths))
    , m_frame(std::make_unique<CMainFrame>())
    , m_view(new CLexeditView(*m_document))
{
    // The view is handed to the frame as a plain pointer and is not deleted in this class. It is
    // placed before it is attached, so that attachFrame() meets a frame that already has its view.
    m_frame->setView(m_view);
    m_view->attachFrame(*m_frame);
    // The handlers capture this window, so they are registered under it as owner and the
    // destructor can withdraw them all in one call.
    CommandOwner commands = m_frame->commands().ownedBy(this);
    commands.setHandler(Cmd::kNew, [this] { newList(); });
    commands.setHandler(Cmd::kOpen, [this] { open(); });
    commands.setHandler(Cmd::kSave, [this] { save(); });
    commands.setHandler(Cmd::kSaveAs, [this] { saveAs(); });
    commands.setHandler(Cmd::kExportTable, [this] { exportTable(); });
    commands.setEnableRule(Cmd::kExportTable, [this] { return m_document->model().count() > 0; });
    m_frame->setCloseGuard([this] { return maySetAside(); });
    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this, &LexeditWindow::updateTitle);
    connect(m_document.get(), &CLexeditDoc::fileChanged, this, &LexeditWindow::updateTitle);
    connect(m_document.get(), &CLexeditDoc::headerChanged, this, &LexeditWindow::updateTitle);
    updateTitle();
}

LexeditWindow::~LexeditWindow()
{
    // The order matters: handlers that capture this window go first, then the connections. The
    // frame goes before the document, because the view shown in it was built on that document.
    m_frame->commands().releaseOwner(this);
    // The document's last signals (its undo stack emptied) find no window to retitle.
    m_document->undoStack().disconnect(this);
    m_document->disconnect(this);
    m_frame.reset();
    m_document.reset();
}

void LexeditWindow::updateTitle()
{
    QString name = m_document->sourceName();
    if (name.isEmpty())
        name = m_document->title().isEmpty() ? u"新しい単語集"_s : m_document->title();
    // Qt puts the modified mark where [*] stands. The title is set before setWindowModified(),
    // which expects to find that placeholder.
    m_frame->setWindowTitle(u"%1[*] - 単語集エディタ"_s.arg(name));
    m_frame->setWindowModified(m_document->isModified());
}

bool LexeditWindow::maySetAside()
{
    if (!m_document->isModified())
        return true;
    QString name = m_document->sourceName();
    if (name.isEmpty())
        name = m_document->title().isEmpty() ? u"新しい単語集"_s : m_document->title();
    switch (tellTeacher(
        u"「%1」は変更されています。保存しますか？"_s.arg(name), MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        // The answer is the outcome of the save, so a list that could not be written is not let
        // go. Closing the question without an answer counts as cancel.
        return save();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void LexeditWindow::newList()
{
    if (!maySetAside())
        return;
    m_document->newList();
    if (auto* title = m_view->findChild<QLineEdit*>(u"titleEdit"_s))
        title->setFocus();
}

void LexeditWindow::open()
{
    // The question comes before the file dialog. Answering No and then cancelling the dialog
    // leaves the list as it was, still modified. openPath() itself does not ask, so other callers
    // must call maySetAside() first.
    if (!maySetAside())
        return;
    FileDialogRequest request;
    request.parent = m_frame.get();
    request.caption = u"開く"_s;
    request.directory = m_document->paths().dictionaryFolder;
    request.filter = u"単語集 (*.dic *.csv *.tsv *.kvtml *.xml *.txt);;辞書 (*.dic);;表 (*.csv *.tsv);;"
                     u"KVTML (*.kvtml *.xml);;Anki のテキスト (*.txt);;すべてのファイル (*)"_s;
    const QStringList files = DialogService::current().openFiles(request);
    if (!files.isEmpty())
        openPath(files.front());
}

bool LexeditWindow::openPath(const QString& path)
{
    return m_document->openFile(path);
}

bool LexeditWindow::save()
{
    if (m_document->filePath().isEmpty())
        return saveAs();
    return m_document->saveDictionary(m_document->filePath(), m_document->storage()) == CLexeditDoc::SaveResult::Saved;
}

bool LexeditWindow::saveAs()
{
    // A list the study program would refuse is not saved: say so before the teacher picks a name.
    const QList<DictionaryProblem> problems = m_document->check();
    // No name has been chosen yet, so the path is empty; this relies on saveDictionary() turning
    // the list down before it uses the path.
    if (DictionaryCheck::refuses(problems))
        return m_document->saveDictionary(QString(), m_document->storage()) == CLexeditDoc::SaveResult::Saved;
    for (;;) {
        // Read afresh on each round, so a format picked before "don't replace" is not carried over
        // to the next dialog. An empty path ends the loop.
        DictionaryStorage storage = m_document->storage();
        const QString path = askSavePath(storage);
        if (path.isEmpty())
            return false;
        const CLexeditDoc::SaveResult result = m_document->saveDictionary(path, storage);
        // "Don't replace" goes back to the dialog for another name.
        if (result != CLexeditDoc::SaveResult::Cancelled)
            return result == CLexeditDoc::SaveResult::Saved;
    }
}

// The storage goes in as the preselected format and comes out as the chosen one; on cancel it is
// left untouched.
QString LexeditWindow::askSavePath(DictionaryStorage& storage)
{
    const QFileInfo suggested(m_document->suggestedSavePath());
    QFileDialog dialog(m_frame.get(), u"名前を付けて保存"_s);
    dialog.setObjectName(u"saveDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked by the editor itself, which also knows the list's own file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString plain = QString::fromUtf16(kPlainFilter);
    const QString encoded = QString::fromUtf16(kEncodedFilter);
    dialog.setNameFilters({plain, encoded});
    // Both filters have the pattern *.dic, so only their texts tell the formats apart and they
    // must stay different.
    dialog.selectNameFilter(storage == DictionaryStorage::Encoded ? encoded : plain);
    dialog.setDefaultSuffix(u"dic"_s);
    if (QDir(suggested.absolutePath()).exists())
        dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    storage = dialog.selectedNameFilter() == encoded ? DictionaryStorage::Encoded : DictionaryStorage::Plain;
    QString path = dialog.selectedFiles().front();
    // The study program lists only names ending in ".dic".
    if (!path.endsWith(u".dic"_s))
        path += u".dic"_s;
    return path;
}

void LexeditWindow::exportTable()
{
    QFileDialog dialog(m_frame.get(), u"エクスポート"_s);
    dialog.setObjectName(u"exportDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // One filter a format; a name typed without one of their extensions gets the chosen format's.
    static const QStringList kSuffixes = {u"csv"_s, u"kvtml"_s, u"txt"_s};
    // The filters must keep the order of kSuffixes, because the position of the chosen one picks
    // the extension.
    dialog.setNameFilters(
        {u"表 CSV (*.csv)"_s, u"KVTML (Parley, KWordQuiz) (*.kvtml)"_s, u"Anki のテキスト (*.txt)"_s});
    const QFileInfo suggested(m_document->suggestedSavePath());
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(suggested.completeBaseName() + u".csv"_s);
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().front();
    // Only the path is passed on, so its extension has to carry the format. With KVTML chosen,
    // "words.v2" becomes "words.v2.kvtml", while "words.txt" keeps its own extension. An unknown
    // filter gives index -1, raised to 0 for csv.
    if (!kSuffixes.contains(QFileInfo(path).suffix().toLower())) {
        const qsizetype chosen = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
        path += u'.' + kSuffixes.at(std::max<qsizetype>(chosen, 0));
    }
    m_document->exportTable(path);
}

} // namespace lexedit
