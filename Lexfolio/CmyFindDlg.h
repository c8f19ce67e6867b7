#pragma once

#include "core/study/WordSearch.h"
#include "gui/TemplateDialog.h"

#include <QList>
#include <QPixmap>

class QLineEdit;
class QTreeView;
class WordList;

namespace lexfolio {

class SearchResultsModel;

// The word search dialog (template 310): the learner types part of a word, "検索" closes the
// dialog so the search can run, and the dialog opens again with every result found since the
// command was chosen; "閉じる" ends. The result count and the results, which the original
// carried in hidden edits 1003 and 1002, are members here. Selecting a row does nothing.
class CmyFindDlg final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CmyFindDlg)

public:
    static constexpr int kTemplateId = 310;
    static constexpr int kSearchTextId = 1001;
    static constexpr int kSearchCountId = 1005;
    static constexpr int kListId = 1014;
    // Shares of the list's client width, in percent.
    static constexpr int kColumnPercent[] = {10, 25, 62};

    explicit CmyFindDlg(QWidget* parent = nullptr);
    ~CmyFindDlg() override;

    static DialogTemplate dialogTemplate();

    // "単語検索": the search loop over words in their current order, each dialog shown through the
    // dialog service, until the learner closes it with "閉じる" (or Esc). Returns the number of
    // searches, as the dialog counted them.
    static int runSearchLoop(const WordList& words, QWidget* parent);

    // The values exchanged with the controls when the dialog opens and when "検索" closes it.
    QString searchText() const { return m_searchText; }
    int searchCount() const { return m_searchCount; }
    int resultCount() const { return m_resultCount; }
    const QList<SearchHit>& results() const { return m_results; }

    QTreeView* list() const { return m_list; }
    SearchResultsModel* model() const { return m_model; }
    // The image lists: bitmap 312 (ten 16 x 16) and bitmap 311 (four 32 x 32), white transparent.
    const QList<QPixmap>& smallImages() const { return m_smallImages; }
    const QList<QPixmap>& normalImages() const { return m_normalImages; }

    void setSearchText(const QString& text) { m_searchText = text; }
    // One step of the loop before the dialog shows: a search text too short is refused with a
    // message; any other non-empty one is searched and its hits appended to the results.
    void searchWords(const WordList& words);
    // Puts the members into the controls and the results into the list, as the dialog opens.
    void showValues();

protected:
    void okPressed() override;

private:
    void replaceListControl();
    void setColumnWidths();

    QString m_searchText;
    int m_resultCount = 0;
    int m_searchCount = 0;
    QList<SearchHit> m_results;

    QTreeView* m_list = nullptr;
    SearchResultsModel* m_model = nullptr;
    QList<QPixmap> m_smallImages;
    QList<QPixmap> m_normalImages;
};

} // namespace lexfolio
