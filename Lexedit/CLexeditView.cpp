/*
 * Shows the document as header fields, a word table, a find bar and a problem list, and carries
 * out the editing commands. Changes to rows and bulk changes to cells are pushed as RowsChange or
 * CellsChange on the document's undo stack, so each is one undo step. The stack's indexChanged
 * restarts a timer, and when it runs out the list is checked and showProblems refreshes the
 * problem list, the marked cells and the frame's counts. attachFrame connects the commands; until
 * it has run, m_frame is not set and the frame gets no reports.
 */
#include "Lexedit/CLexeditView.h"

#include "core/authoring/DictionaryTable.h"
#include "core/dictionary/DicHeader.h"
#include "gui/PromptStatusBar.h"
#include "Lexedit/CellEditorDelegate.h"
#include "Lexedit/CellsChange.h"
#include "Lexedit/CLexeditDoc.h"
#include "Lexedit/CMainFrame.h"
#include "Lexedit/LexeditCommands.h"
#include "Lexedit/RowsChange.h"
#include "Lexedit/SpreadsheetPaste.h"
#include "Lexedit/WordFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace Cmd = LexeditCommands;

namespace {

// Each problem's item carries its row and column under these roles. The closing line about further
// problems carries neither, and problemActivated tells it apart by that.
constexpr int kRowRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
// A list of this many words is checked after a pause in typing, not at every key.
constexpr int kCheckDelayMs = 400;

QString tsvCell(const QString& text)
{
    // As spreadsheets copy: a cell with a tab, a line break or a quote goes in quotes.
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'"'))
        return text;
    // Quotes inside are doubled, then the whole is quoted: a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

CLexeditView::CLexeditView(CLexeditDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_title(new QLineEdit(this))
    , m_wordLanguage(new QLineEdit(this))
    , m_meaningLanguage(new QLineEdit(this))
    , m_table(new QTableView(this))
    , m_findBar(new QWidget(this))
    , m_findText(new QLineEdit(m_findBar))
    , m_replaceText(new QLineEdit(m_findBar))
    , m_matchCase(new QCheckBox(u"大文字と小文字を区別する(&C)"_s, m_findBar))
    , m_replaceRow(new QWidget(m_findBar))
    , m_problems(new QListWidget(this))
    , m_checkTimer(new QTimer(this))
{
    setObjectName(u"lexeditView"_s);

    // The list's own texts.
    m_title->setObjectName(u"titleEdit"_s);
    // The same limit to which the document cuts the titles of new and imported lists.
    m_title->setMaxLength(static_cast<int>(DicHeader::kMaxTitleUnits));
    m_title->setPlaceholderText(u"学習プログラムのカードに表示されます"_s);
    m_wordLanguage->setObjectName(u"wordLanguageEdit"_s);
    m_wordLanguage->setPlaceholderText(u"例: en（KVTML を開くときの単語の言語）"_s);
    m_meaningLanguage->setObjectName(u"meaningLanguageEdit"_s);
    m_meaningLanguage->setPlaceholderText(u"例: ja（KVTML を開くときの意味の言語）"_s);
    const auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    auto* form = new QFormLayout;
    form->addRow(labelFor(u"タイトル(&T):"_s, m_title), m_title);
    auto* languages = new QHBoxLayout;
    languages->addWidget(m_wordLanguage);
    languages->addWidget(labelFor(u"意味の言語(&G):"_s, m_meaningLanguage));
    languages->addWidget(m_meaningLanguage);
    form->addRow(labelFor(u"単語の言語(&L):"_s, m_wordLanguage), languages);
    // textEdited comes from the user's typing, not from setText. readHeader can therefore fill the
    // fields after an undo without pushing a new change.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& t) { m_document.changeTitle(t); });
    connect(
        m_wordLanguage, &QLineEdit::textEdited, this, [this](const QString& t) { m_document.changeWordLanguage(t); });
    connect(m_meaningLanguage, &QLineEdit::textEdited, this,
        [this](const QString& t) { m_document.changeMeaningLanguage(t); });
    // Undoing a header change alters the document behind the fields; this brings them up to date.
    connect(&m_document, &CLexeditDoc::headerChanged, this, &CLexeditView::readHeader);

    // The table.
    m_table->setObjectName(u"wordTable"_s);
    m_table->setModel(&m_document.model());
    m_table->setItemDelegate(new CellEditorDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setToolTip(u"見出しをクリックすると、その列で並べ替えます"_s);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &CLexeditView::sortByColumn);
    // Rows of one height, so that a list of 100,000 words scrolls without measuring each.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    // Hides every column first and then shows the four that most lists need, so the starting view
    // does not depend on how many columns the model has. The rest can be shown by the column
    // commands.
    for (int column = 0; column < WordTableModel::kColumnCount; ++column)
        m_table->setColumnHidden(column, true);
    for (int column : {WordTableModel::kWord, WordTableModel::kMeaning, WordTableModel::kExample,
             WordTableModel::kExampleTranslation})
        m_table->setColumnHidden(column, false);
    m_table->setColumnWidth(WordTableModel::kWord, 180);
    m_table->setColumnWidth(WordTableModel::kMeaning, 220);
    m_table->setColumnWidth(WordTableModel::kExample, 320);
    connect(&m_document.model(), &WordTableModel::cellRefused, this, [this](int, int column) {
        tellTeacher(
            u"「%1」には数を入力してください。"_s.arg(WordTableModel::columnTitle(column)), MessageIcon::Warning);
    });

    // Find and replace.
    m_findBar->setObjectName(u"findBar"_s);
    m_findText->setObjectName(u"findText"_s);
    m_replaceText->setObjectName(u"replaceText"_s);
    m_matchCase->setObjectName(u"matchCase"_s);
    auto* findNextButton = new QPushButton(u"次を検索(&N)"_s, m_findBar);
    findNextButton->setObjectName(u"findNextButton"_s);
    auto* findPreviousButton = new QPushButton(u"前を検索(&B)"_s, m_findBar);
    auto* closeButton = new QToolButton(m_findBar);
    closeButton->setText(u"×"_s);
    closeButton->setToolTip(u"検索を閉じる"_s);
    auto* replaceButton = new QPushButton(u"置換(&R)"_s, m_replaceRow);
    replaceButton->setObjectName(u"replaceButton"_s);
    auto* replaceAllButton = new QPushButton(u"すべて置換(&A)"_s, m_replaceRow);
    replaceAllButton->setObjectName(u"replaceAllButton"_s);
    auto* findRow = new QHBoxLayout;
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(new QLabel(u"検索する文字列:"_s, m_findBar));
    findRow->addWidget(m_findText, 1);
    findRow->addWidget(findNextButton);
    findRow->addWidget(findPreviousButton);
    findRow->addWidget(m_matchCase);
    findRow->addWidget(closeButton);
    auto* replaceLayout = new QHBoxLayout(m_replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->addWidget(new QLabel(u"置換後の文字列:"_s, m_replaceRow));
    replaceLayout->addWidget(m_replaceText, 1);
    replaceLayout->addWidget(replaceButton);
    replaceLayout->addWidget(replaceAllButton);
    auto* findLayout = new QVBoxLayout(m_findBar);
    findLayout->setContentsMargins(4, 2, 4, 2);
    findLayout->addLayout(findRow);
    findLayout->addWidget(m_replaceRow);
    m_findBar->hide();
    setTabOrder(m_findText, m_replaceText);
    // clicked carries a bool of its own; connected directly, it would arrive as the backwards
    // argument.
    connect(findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(findPreviousButton, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(closeButton, &QToolButton::clicked, this, [this] {
        m_findBar->hide();
        setTabOrder(m_findText, m_replaceText);
        // Back to the table, so that the keyboard goes on working on the words.
        m_table->setFocus();
    });
    connect(replaceButton, &QPushButton::clicked, this, &CLexeditView::replaceCurrent);
    connect(replaceAllButton, &QPushButton::clicked, this, &CLexeditView::replaceAll);

    // Problems.
    m_problems->setObjectName(u"problemList"_s);
    m_problems->setAlternatingRowColors(true);
    connect(m_problems, &QListWidget::itemClicked, this, &CLexeditView::problemActivated);
    // Besides the click, this lets the keyboard open a problem. Where one click sends both
    // signals, the second merely goes to the same cell again.
    connect(m_problems, &QListWidget::itemActivated, this, &CLexeditView::problemActivated);
    auto* problemBox = new QWidget(this);
    auto* problemLayout = new QVBoxLayout(problemBox);
    problemLayout->setContentsMargins(0, 0, 0, 0);
    auto* problemLabel = new QLabel(u"問題と警告（クリックすると、その行へ移動します）:"_s, problemBox);
    problemLayout->addWidget(problemLabel);
    problemLayout->addWidget(m_problems);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"viewSplitter"_s);
    splitter->addWidget(m_table);
    splitter->addWidget(problemBox);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(form);
    layout->addWidget(m_findBar);
    layout->addWidget(splitter, 1);

    // Problems follow the list while it is edited.
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(kCheckDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, [this] { showProblems(m_document.check()); });
    // indexChanged comes with a push, an undo and a redo alike, so one connection covers them.
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, &CLexeditView::scheduleCheck);
    // A list that was opened, made or saved is checked at once, without the pause that typing
    // gets.
    connect(&m_document, &CLexeditDoc::fileChanged, this, [this] {
        readHeader();
        showProblems(m_document.check());
    });
    // Shows the very problems the save was refused for and goes to the first, so the teacher lands
    // on the cell to mend.
    connect(&m_document, &CLexeditDoc::saveRefused, this, [this](const QList<DictionaryProblem>& problems) {
        showProblems(problems);
        if (m_problems->count() > 0) {
            m_problems->setCurrentRow(0);
            problemActivated(m_problems->item(0));
        }
    });
    // The document may have been filled before this view existed and its signals missed, so the
    // first state is read directly.
    readHeader();
    showProblems(m_document.check());
}

CLexeditView::~CLexeditView() = default;

// Gives the frame's commands their handlers and the rules for when they are enabled or ticked. It
// has to run after the constructor, since the rules use the table and its selection model. The
// undo handlers hold a reference to the document's stack, which must therefore live as long as the
// commands can be called.
void CLexeditView::attachFrame(CMainFrame& frame)
{
    m_frame = &frame;
    CommandOwner commands = frame.commands().ownedBy(this);
    QUndoStack& undo = m_document.undoStack();
    commands.setHandler(Cmd::kUndo, [&undo] { undo.undo(); });
    commands.setEnableRule(Cmd::kUndo, [&undo] { return undo.canUndo(); });
    commands.setHandler(Cmd::kRedo, [&undo] { undo.redo(); });
    commands.setEnableRule(Cmd::kRedo, [&undo] { return undo.canRedo(); });
    // selectedRows falls back on the row of the current cell, so copying and deleting are possible
    // without a selection.
    const auto hasRows = [this] { return m_document.model().count() > 0 && !selectedRows().isEmpty(); };
    commands.setHandler(Cmd::kCopy, [this] { copy(); });
    commands.setEnableRule(Cmd::kCopy, hasRows);
    commands.setHandler(Cmd::kPaste, [this] { paste(); });
    commands.setHandler(Cmd::kAddRow, [this] { addRow(); });
    commands.setHandler(Cmd::kDeleteRows, [this] { deleteRows(); });
    commands.setEnableRule(Cmd::kDeleteRows, hasRows);
    commands.setHandler(Cmd::kMoveUp, [this] { moveRows(-1); });
    // The rows come sorted, so looking at the first is enough: if it is row 0, the block cannot go
    // up. Moving down looks at the last in the same way.
    commands.setEnableRule(Cmd::kMoveUp, [this] {
        const QList<int> rows = selectedRows();
        return !rows.isEmpty() && rows.front() > 0;
    });
    commands.setHandler(Cmd::kMoveDown, [this] { moveRows(1); });
    commands.setEnableRule(Cmd::kMoveDown, [this] {
        const QList<int> rows = selectedRows();
        return !rows.isEmpty() && rows.back() < m_document.model().count() - 1;
    });
    commands.setHandler(Cmd::kFind, [this] { showFindBar(false); });
    commands.setHandler(Cmd::kReplace, [this] { showFindBar(true); });
    commands.setHandler(Cmd::kRenumber, [this] { renumber(); });
    commands.setEnableRule(Cmd::kRenumber, [this] { return m_document.model().count() > 0; });
    commands.setHandler(Cmd::kCheck, [this] { runCheck(); });
    for (int column = 0; column < WordTableModel::kColumnCount; ++column) {
        // The command numbers run on from kFirstColumn in the model's column order. The handler
        // passes on whether the column is hidden now, which makes the command a toggle.
        commands.setHandler(
            Cmd::kFirstColumn + column, [this, column] { setColumnShown(column, m_table->isColumnHidden(column)); });
        commands.setCheckRule(Cmd::kFirstColumn + column, [this, column] { return !m_table->isColumnHidden(column); });
    }
    // Undo and redo change what the commands may do.
    connect(&undo, &QUndoStack::indexChanged, &frame, [&frame] { frame.commands().updateAll(); });
    // The frame is the context object, so the connection ends with it and the lambda is not called
    // on a frame that is gone.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, &frame,
        [&frame] { frame.commands().updateAll(); });
    // So do a list opened, rows coming and going.
    const WordTableModel* model = &m_document.model();
    const auto update = [&frame] { frame.commands().updateAll(); };
    connect(model, &WordTableModel::modelReset, &frame, update);
    connect(model, &WordTableModel::rowsInserted, &frame, update);
    connect(model, &WordTableModel::rowsRemoved, &frame, update);
    // The constructor's check ran before there was a frame; this one gives it the problem counts.
    showProblems(m_document.check());
}

// Gives the model's column numbers from left to right as they stand on the screen. Copying,
// pasting and searching all use this order, so hidden columns are neither copied nor searched.
QList<int> CLexeditView::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView* header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

void CLexeditView::setColumnShown(int column, bool shown)
{
    // The word and the meaning stay: without them there is nothing to edit.
    if (!shown && (column == WordTableModel::kWord || column == WordTableModel::kMeaning))
        return;
    m_table->setColumnHidden(column, !shown);
    // A column that comes back narrower than 40 pixels could hardly be read, so it is given a
    // usable width.
    if (shown && m_table->columnWidth(column) < 40)
        m_table->setColumnWidth(column, 100);
}

// Gives the selected rows in ascending order, each once. Its callers depend on that: they take the
// first and last as the ends of the block, and moveRows searches the list by halves.
QList<int> CLexeditView::selectedRows() const
{
    QList<int> rows;
    // From the ranges, not cell by cell: a pasted block of 10,000 rows is 130,000 cells.
    const QItemSelection selection = m_table->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    // Without a selection the current cell stands for its row; with neither, the result is empty.
    if (rows.isEmpty() && m_table->currentIndex().isValid())
        rows.append(m_table->currentIndex().row());
    // Ranges in different columns can cover the same row: rows 4 to 5 in one column and 5 to 6 in
    // another give 4, 5, 5, 6, which becomes 4, 5, 6.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Selects whole rows, hidden columns included, and puts the cursor in the first of them, in the
// column where it was. The rows must be ascending for the runs to be found.
void CLexeditView::selectRows(const QList<int>& rows)
{
    QItemSelection selection;
    const QAbstractItemModel* model = m_table->model();
    // One range per run of rows: a selection of thousands of single rows is slow to build.
    for (qsizetype i = 0; i < rows.size();) {
        // For rows 2, 3, 4, 7 the first pass grows end to 3 and selects rows 2 to 4; the next
        // starts at index 3 and selects row 7 alone.
        qsizetype end = i + 1;
        while (end < rows.size() && rows.at(end) == rows.at(end - 1) + 1)
            ++end;
        selection.select(model->index(rows.at(i), 0), model->index(rows.at(end - 1), WordTableModel::kColumnCount - 1));
        i = end;
    }
    const int column = m_table->currentIndex().isValid() ? m_table->currentIndex().column() : WordTableModel::kWord;
    if (!rows.isEmpty())
        m_table->selectionModel()->setCurrentIndex(model->index(rows.front(), column), QItemSelectionModel::NoUpdate);
    // The cursor was moved with NoUpdate, which leaves the selection as it is; this call then
    // replaces it in one go.
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        m_table->scrollTo(model->index(rows.front(), column));
}

void CLexeditView::goToCell(int row, int column)
{
    // The problem list lags behind the edits by the check's delay, so an item may name a row that
    // has just been deleted. Such a row is ignored.
    if (row < 0 || row >= m_document.model().count())
        return;
    // A column of -1 means the row as a whole and leads to the word; a hidden column is shown
    // first, because the cursor could not be seen in it.
    if (column < 0 || m_table->isColumnHidden(column)) {
        if (column >= 0)
            setColumnShown(column, true);
        else
            column = WordTableModel::kWord;
    }
    const QModelIndex index = m_table->model()->index(row, column);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_table->setFocus();
}

// Puts the entries below the last selected row, or at the end when nothing is selected or current,
// as one undo step named text, and leaves them selected.
void CLexeditView::insertEntriesAfterSelection(QList<WordEntry> entries, const QString& text)
{
    if (entries.isEmpty())
        return;
    const QList<int> selected = selectedRows();
    // With rows 3 and 5 selected, at is 6, and three entries get the positions 6, 7 and 8.
    const int at = selected.isEmpty() ? m_document.model().count() : selected.back() + 1;
    RowsChange::Rows rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        rows.append({static_cast<int>(at + i), std::move(entries[i])});
    auto* change = new RowsChange(m_document.model(), text, {}, std::move(rows));
    // Read before the push, which hands the command over to the stack; the rows can be selected
    // only after it, when the model holds them.
    const QList<int> inserted = change->insertedPositions();
    m_document.undoStack().push(change);
    selectRows(inserted);
}

void CLexeditView::addRow()
{
    WordEntry entry;
    entry.number = m_document.model().nextNumber();
    insertEntriesAfterSelection({entry}, u"行の追加"_s);
    // The new row has just been left selected, so the first selected row is the one to edit.
    const QModelIndex index = m_table->model()->index(selectedRows().value(0), WordTableModel::kWord);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_table->edit(index);
}

void CLexeditView::deleteRows()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    m_document.undoStack().push(new RowsChange(m_document.model(), u"行の削除"_s, rows, {}));
    // The count is already the one after the deletion. Deleting rows 3 and 4 of 10 selects the row
    // that moved up to 3; deleting 8 and 9 selects 7, the new last row; an emptied list gives -1
    // and nothing is selected.
    const int next = std::min(rows.front(), m_document.model().count() - 1);
    if (next >= 0)
        selectRows({next});
}

// Moves the selected rows one place up (by < 0) or down (by > 0), keeping gaps between them, as
// one undo step.
void CLexeditView::moveRows(int by)
{
    const QList<int> rows = selectedRows();
    const int count = m_document.model().count();
    // Once the outermost selected row is at the edge nothing moves at all, since the others would
    // otherwise close up on it and lose their spacing.
    if (rows.isEmpty() || (by < 0 && rows.front() == 0) || (by > 0 && rows.back() == count - 1))
        return;
    // Each selected row changes place with the row it passes over, which goes to the other side
    // of the selected rows next to it; the stretch between is taken out and put back in order.
    const int first = by < 0 ? rows.front() - 1 : rows.front();
    const int last = by < 0 ? rows.back() : rows.back() + 1;
    const auto selected = [&rows](int r) { return std::binary_search(rows.begin(), rows.end(), r); };
    QList<int> order;
    for (int r = first; r <= last; ++r)
        order.append(r);
    // Going up, the pass runs from the top, so an unselected row sinks past the whole run below
    // it. With rows 2 and 3 selected, the order 1, 2, 3 becomes 2, 1, 3 and then 2, 3, 1.
    if (by < 0) {
        for (qsizetype i = 1; i < order.size(); ++i)
            if (selected(order.at(i)) && !selected(order.at(i - 1)))
                order.swapItemsAt(i, i - 1);
    } else {
        // Going down, the pass runs from the bottom for the same reason: rows 2 and 3 turn 2, 3, 4
        // into 2, 4, 3 and then 4, 2, 3. The other direction would carry row 2 no further than its
        // selected neighbour.
        for (qsizetype i = order.size() - 2; i >= 0; --i)
            if (selected(order.at(i)) && !selected(order.at(i + 1)))
                order.swapItemsAt(i, i + 1);
    }
    QList<int> removed;
    RowsChange::Rows inserted;
    // A reference to the model's live list: the entries have to be copied into inserted before the
    // push changes it.
    const QList<WordEntry>& entries = m_document.model().entries();
    QList<int> selectedAfter;
    for (int r = first; r <= last; ++r)
        removed.append(r);
    for (qsizetype i = 0; i < order.size(); ++i) {
        inserted.append({static_cast<int>(first + i), entries.at(order.at(i))});
        // Notes where each selected row ends up, so that the selection moves along and the command
        // can be repeated.
        if (selected(order.at(i)))
            selectedAfter.append(static_cast<int>(first + i));
    }
    m_document.undoStack().push(
        new RowsChange(m_document.model(), by < 0 ? u"上へ移動"_s : u"下へ移動"_s, removed, inserted));
    selectRows(selectedAfter);
}

// Numbers the words 1, 2, 3 and so on in their present order.
void CLexeditView::renumber()
{
    QList<CellsChange::Cell> cells;
    const QList<WordEntry>& entries = m_document.model().entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Only rows whose number is wrong go into the command: the numbers 1, 2, 5 give one
        // change, from 5 to 3 in row index 2. A list already in order leaves no undo step.
        if (entries.at(i).number != i + 1)
            cells.append({static_cast<int>(i), WordTableModel::kNumber, QString::number(entries.at(i).number),
                QString::number(i + 1)});
    }
    if (cells.isEmpty())
        return;
    m_document.undoStack().push(new CellsChange(m_document.model(), u"番号の振り直し"_s, std::move(cells)));
    // The number column starts out hidden; without this the command would seem to do nothing.
    setColumnShown(WordTableModel::kNumber, true);
}

// Sorts the whole list by a column, ascending at first and descending when it is ascending
// already. It sorts a list of row numbers by keys made beforehand, then puts the entries back in
// that order as one undo step.
void CLexeditView::sortByColumn(int column)
{
    const QList<WordEntry>& entries = m_document.model().entries();
    if (entries.size() < 2 || column < 0 || column >= WordTableModel::kColumnCount)
        return;
    const bool numbers = WordTableModel::isNumberColumn(column);
    // The keys once, not at every comparison: 100,000 rows take about 1.7 million of them.
    QList<QString> texts;
    QList<qint64> values;
    if (numbers) {
        values.reserve(entries.size());
        for (const WordEntry& e : entries)
            values.append(WordTableModel::cellText(e, column).toLongLong());
    } else {
        texts.reserve(entries.size());
        // Case folding makes "Apple" and "apple" equal keys, and equal keys keep the order they
        // had.
        for (const WordEntry& e : entries)
            texts.append(WordTableModel::cellText(e, column).toCaseFolded());
    }
    const auto less = [&](int a, int b) { return numbers ? values.at(a) < values.at(b) : texts.at(a) < texts.at(b); };
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    // order holds row numbers, so if it is still ascending the stable sort has moved nothing,
    // which means that the column was in order before.
    const bool ascendingAlready = std::is_sorted(order.begin(), order.end());
    if (ascendingAlready) {
        // Sorted already: the second click turns it round, equal keys keeping their order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
        // Still unmoved after the reverse sort: all keys are equal and there is nothing to change.
        // Keys a, a, b, on the other hand, give the order 2, 0, 1.
        if (std::is_sorted(order.begin(), order.end()))
            return;
    }
    QList<int> removed(entries.size());
    std::iota(removed.begin(), removed.end(), 0);
    RowsChange::Rows inserted;
    inserted.reserve(entries.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        inserted.append({static_cast<int>(i), entries.at(order.at(i))});
    m_document.undoStack().push(new RowsChange(m_document.model(),
        u"「%1」で並べ替え"_s.arg(WordTableModel::columnTitle(column)), std::move(removed), std::move(inserted)));
}

// Takes a table from HTML if there is one, otherwise from plain text. The result is true when a
// cell was set or words were added.
bool CLexeditView::pasteFrom(const QMimeData& data)
{
    QList<QStringList> rows;
    const QString html = data.hasHtml() ? data.html() : QString();
    if (html.contains(u"<table"_s, Qt::CaseInsensitive))
        rows = SpreadsheetPaste::parseHtml(html);
    // Also the way for HTML that has a table but yields no rows.
    if (rows.isEmpty() && data.hasText())
        rows = SpreadsheetPaste::parseText(data.text());
    // One cell goes into the current cell, as a spreadsheet pastes it; rows become new words.
    const QModelIndex current = m_table->currentIndex();
    // Goes through the model's setData, as typing in the cell does, so its result tells whether
    // the value was accepted.
    if (rows.size() == 1 && rows.front().size() == 1 && current.isValid())
        return m_table->model()->setData(current, rows.front().front());
    // The visible columns say where the pasted cells belong, and nextNumber where the numbering of
    // new words goes on.
    SpreadsheetPaste::Result pasted = SpreadsheetPaste::toEntries(
        rows, visibleColumns(), m_document.model().nextNumber());
    if (pasted.entries.isEmpty()) {
        tellTeacher(
            u"貼り付ける単語がありません。表計算ソフトで行を選んでコピーしてください。"_s, MessageIcon::Information);
        return false;
    }
    // Counted now, because the entries are moved away in the next statement.
    const qsizetype count = pasted.entries.size();
    insertEntriesAfterSelection(std::move(pasted.entries), u"貼り付け"_s);
    if (m_frame)
        m_frame->promptStatusBar()->showMessage(u"%1 語を貼り付けました。"_s.arg(count), 5000);
    // The words are already in the list when the warnings appear. At most ten are shown, so a
    // large paste cannot fill the screen with them.
    if (!pasted.warnings.isEmpty())
        tellTeacher(pasted.warnings.mid(0, 10).join(u'\n'), MessageIcon::Warning);
    return true;
}

void CLexeditView::paste()
{
    // The clipboard may have no data to give, in which case nothing is pasted.
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
        pasteFrom(*data);
}

void CLexeditView::copy()
{
    const QList<int> rows = selectedRows();
    const QList<int> columns = visibleColumns();
    if (rows.isEmpty())
        return;
    // The header names the columns, so that a paste here puts every cell back in its column.
    QString text;
    // columnNames is indexed with the model's column numbers, so both have to keep the same order.
    // A tab goes before each name but the first.
    for (qsizetype k = 0; k < columns.size(); ++k)
        text += (k ? u"\t"_s : QString()) + DictionaryTable::columnNames().at(columns.at(k));
    text += u'\n';
    for (int row : rows) {
        const WordEntry& e = m_document.model().entries().at(row);
        for (qsizetype k = 0; k < columns.size(); ++k)
            text += (k ? u"\t"_s : QString()) + tsvCell(WordTableModel::cellText(e, columns.at(k)));
        text += u'\n';
    }
    QApplication::clipboard()->setText(text);
}

// Checks at once on the teacher's command, and unlike the timed check it says so when nothing is
// found. Otherwise it goes to the first problem, be it an error or a warning.
void CLexeditView::runCheck()
{
    const QList<DictionaryProblem> problems = m_document.check();
    showProblems(problems);
    if (problems.isEmpty())
        tellTeacher(
            u"問題は見つかりませんでした。学習プログラムはこの単語集を読み込めます。"_s, MessageIcon::Information);
    else if (m_problems->count() > 0) {
        m_problems->setCurrentRow(0);
        problemActivated(m_problems->item(0));
    }
}

void CLexeditView::showProblems(const QList<DictionaryProblem>& problems)
{
    // The problems at hand are current, so a check still waiting would merely repeat the work.
    m_checkTimer->stop();
    m_problems->clear();
    // The list shows the first thousand; a list with more has a deeper fault to mend first.
    constexpr int kShown = 1000;
    for (qsizetype i = 0; i < problems.size() && i < kShown; ++i) {
        const DictionaryProblem& p = problems.at(i);
        // Rows count from 0 in the code and from 1 on the screen; a problem with row -1 concerns
        // the list as a whole and names no row.
        const QString where = p.row >= 0 ? u"%1 行目: "_s.arg(p.row + 1) : QString();
        auto* item = new QListWidgetItem((p.refused ? u"エラー  "_s : u"注意  "_s) + where + p.text, m_problems);
        item->setData(kRowRole, p.row);
        item->setData(kColumnRole, p.column);
        item->setIcon(style()->standardIcon(p.refused ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
    }
    // With 1,250 problems, 1,000 items are followed by one line that tells of the other 250.
    if (problems.size() > kShown)
        new QListWidgetItem(u"ほかに %1 件あります。"_s.arg(problems.size() - kShown), m_problems);
    // Built from all the problems, not just those listed, so that cells beyond the first thousand
    // are marked too.
    QHash<qint64, bool> cells;
    for (const DictionaryProblem& p : problems) {
        if (p.row < 0 || p.column < 0)
            continue;
        // A new key starts as false, and a refusal once set stays: a cell with both an error and a
        // warning is marked as an error whichever comes first.
        bool& refused = cells[WordTableModel::cellKey(p.row, p.column)];
        refused = refused || p.refused;
    }
    m_document.model().setProblemCells(std::move(cells));
    if (m_frame) {
        // Only the refusing problems are counted; the frame gets the remainder as the number of
        // warnings.
        const qsizetype refused = std::count_if(
            problems.cbegin(), problems.cend(), [](const DictionaryProblem& p) { return p.refused; });
        m_frame->setProblemCount(static_cast<int>(refused), static_cast<int>(problems.size() - refused));
    }
}

void CLexeditView::problemActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    // Three cases: a row from 0 up leads to its cell, a stored -1 to the title field as the place
    // for problems of the whole list, and an item without a stored row does nothing.
    const int row = item->data(kRowRole).isValid() ? item->data(kRowRole).toInt() : -1;
    if (row >= 0)
        goToCell(row, item->data(kColumnRole).toInt());
    else if (item->data(kRowRole).isValid())
        m_title->setFocus();
}

void CLexeditView::scheduleCheck()
{
    // start() on a running timer begins the wait anew, so changes less than 400 ms apart end in a
    // single check after the last one.
    m_checkTimer->start();
}

void CLexeditView::readHeader()
{
    const auto set = [](QLineEdit* edit, const QString& text) {
        // Typing comes back here through headerChanged. Setting an equal text again would throw
        // the cursor to the end while the teacher is typing in the middle.
        if (edit->text() != text)
            edit->setText(text);
    };
    set(m_title, m_document.title());
    set(m_wordLanguage, m_document.wordLanguage());
    set(m_meaningLanguage, m_document.meaningLanguage());
}

// One bar serves both commands; replace decides whether its second row is seen. The old search
// text is selected, so typing replaces it.
void CLexeditView::showFindBar(bool replace)
{
    m_findBar->show();
    m_replaceRow->setVisible(replace);
    m_findText->setFocus();
    m_findText->selectAll();
}

// Searches the visible columns from the current cell and moves there when something is found, so
// that the next call goes on from that place. The result is false, after a message, when nothing
// matches.
bool CLexeditView::findNext(bool backwards)
{
    const QModelIndex current = m_table->currentIndex();
    const WordFind::Cell from = current.isValid() ? WordFind::Cell{current.row(), current.column()}
                                                  : WordFind::Cell{backwards ? 0 : m_document.model().count() - 1, -1};
    const auto found = WordFind::next(m_document.model().entries(), visibleColumns(), from, m_findText->text(),
        m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive, backwards);
    if (!found) {
        tellTeacher(u"「%1」は見つかりませんでした。"_s.arg(m_findText->text()), MessageIcon::Information);
        return false;
    }
    goToCell(found->row, found->column);
    return true;
}

// Replaces in the current cell if it holds the search text, then moves to the next match. On a
// cell without a match it just searches, so a first press finds and a second one replaces.
void CLexeditView::replaceCurrent()
{
    const QModelIndex current = m_table->currentIndex();
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString needle = m_findText->text();
    // Number columns are left out, since a replaced text might no longer be a number.
    if (current.isValid() && !needle.isEmpty() && !WordTableModel::isNumberColumn(current.column())) {
        const QString before = current.data(Qt::EditRole).toString();
        // Tested first, so that a cell without a match leaves no empty undo step. When it matches,
        // every occurrence in the cell is replaced.
        if (before.contains(needle, cs)) {
            QString after = before;
            after.replace(needle, m_replaceText->text(), cs);
            m_document.undoStack().push(
                new CellsChange(m_document.model(), u"置換"_s, {{current.row(), current.column(), before, after}}));
        }
    }
    findNext();
}

// Replaces in all visible columns as one undo step and gives the number of cells changed; a cell
// with two occurrences counts once.
int CLexeditView::replaceAll()
{
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<CellsChange::Cell> cells = WordFind::replaceAll(
        m_document.model().entries(), visibleColumns(), m_findText->text(), m_replaceText->text(), cs);
    // Taken before the cells are moved into the command, because the message and the result need
    // it afterwards.
    const int count = static_cast<int>(cells.size());
    if (count > 0)
        m_document.undoStack().push(new CellsChange(m_document.model(), u"すべて置換"_s, std::move(cells)));
    tellTeacher(count > 0 ? u"%1 か所のセルを置換しました。"_s.arg(count)
                          : u"「%1」は見つかりませんでした。"_s.arg(m_findText->text()),
        MessageIcon::Information);
    return count;
}

} // namespace lexedit
