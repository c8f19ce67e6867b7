#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "core/platform/DataTree.h"

#include <QObject>
#include <QString>

#include <memory>

namespace lexedit {

class CLexeditDoc;
class CLexeditView;
class CMainFrame;

// The editor put together: document, frame and view, and the file commands (new, open, save,
// save as, export) with their dialogs, and the question about unsaved changes before the list
// goes. The program and the tests both build it here.
class LexeditWindow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LexeditWindow)

public:
    static constexpr char16_t kPlainFilter[] = u"辞書 (*.dic)";
    static constexpr char16_t kEncodedFilter[] = u"暗号化した辞書 (*.dic)";

    explicit LexeditWindow(const DataPaths& paths);
    ~LexeditWindow() override;

    CLexeditDoc& document() const { return *m_document; }
    CMainFrame& frame() const { return *m_frame; }
    CLexeditView& view() const { return *m_view; }

    void newList();
    // Asks for a file and opens it.
    void open();
    bool openPath(const QString& path);
    // Saves to the list's own file, or asks for one first.
    bool save();
    bool saveAs();
    void exportTable();
    // Asks about unsaved changes: true when the list may go (saved, or the changes not wanted).
    bool maySetAside();

private:
    void updateTitle();
    // The save dialog, started in the data tree's Dictionary/ folder; empty when cancelled.
    QString askSavePath(DictionaryStorage& storage);

    std::unique_ptr<CLexeditDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CLexeditView* m_view;
};

} // namespace lexedit
