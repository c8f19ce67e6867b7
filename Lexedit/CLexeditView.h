#pragma once

#include "Lexedit/DictionaryCheck.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QTableView;
class QTimer;

namespace lexedit {

class CLexeditDoc;
class CMainFrame;

// The editor's single view: the list's form (title, languages) at the top, the word table, the
// find and replace bar, and the list of problems, each of which leads to its row when clicked.
// The edit commands are handled here.
class CLexeditView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexeditView)

public:
    explicit CLexeditView(CLexeditDoc& document, QWidget* parent = nullptr);
    ~CLexeditView() override;

    // Sets the edit, view and check commands' handlers on the frame's table.
    void attachFrame(CMainFrame& frame);

    QTableView* table() const { return m_table; }
    QListWidget* problemList() const { return m_problems; }

    // The record columns shown, in view order.
    QList<int> visibleColumns() const;
    void setColumnShown(int column, bool shown);

    // Rows of the selection (or of the current cell), ascending.
    QList<int> selectedRows() const;
    void selectRows(const QList<int>& rows);
    void goToCell(int row, int column);

    // The edit commands, also for the tests.
    void addRow();
    void deleteRows();
    void moveRows(int by);
    void renumber();
    // Orders the rows by a column (numbers by value, texts without regard to case), ascending, or
    // descending when the rows are in that order already; one undoable step.
    void sortByColumn(int column);
    // Pastes rows from clipboard data as new words below the selection: the HTML table when there
    // is one, otherwise the text. A single cell goes into the current cell instead.
    bool pasteFrom(const QMimeData& data);
    void paste();
    void copy();
    // "辞書のチェック": fills the problem list; says so when there is nothing to mend.
    void runCheck();
    void showProblems(const QList<DictionaryProblem>& problems);
    void showFindBar(bool replace);
    bool findNext(bool backwards = false);
    void replaceCurrent();
    int replaceAll();

private:
    void readHeader();
    void problemActivated(QListWidgetItem* item);
    void scheduleCheck();
    void insertEntriesAfterSelection(QList<WordEntry> entries, const QString& text);

    CLexeditDoc& m_document;
    CMainFrame* m_frame = nullptr;
    QLineEdit* m_title;
    QLineEdit* m_wordLanguage;
    QLineEdit* m_meaningLanguage;
    QTableView* m_table;
    QWidget* m_findBar;
    QLineEdit* m_findText;
    QLineEdit* m_replaceText;
    QCheckBox* m_matchCase;
    QWidget* m_replaceRow;
    QListWidget* m_problems;
    QTimer* m_checkTimer;
};

} // namespace lexedit
