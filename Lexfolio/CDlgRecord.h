#pragma once

#include "core/study/ResultsTable.h"
#include "gui/TemplateDialog.h"

#include <QByteArray>

class QLabel;
class QTreeWidget;
class WordList;

namespace lexfolio {

class CLexfolioDoc;

// The results dialog: every recorded answer of the learner for the loaded dictionary, newest
// first, with the share of right answers.
class CDlgRecord final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDlgRecord)

public:
    static constexpr int kTemplateId = 321;
    static constexpr int kSummaryId = 1017;
    static constexpr int kListId = 1014;

    // records: the record file's bytes; count: its number of whole records, as
    // TestRecordLog::ReadTestRecords gives them. Words are looked up in the loaded list.
    CDlgRecord(const QByteArray& records, int count, const WordList& words, QWidget* parent = nullptr);

    static DialogTemplate dialogTemplate();
    // What "成績表示(&R)" does: reads the current learner's records of the loaded dictionary and
    // shows them modally through the dialog service.
    static int showRecords(const CLexfolioDoc& document, QWidget* parent);

    const ResultsTable& table() const { return m_table; }
    QTreeWidget* list() const;
    QLabel* summary() const;

private:
    void fillList();

    ResultsTable m_table;
};

} // namespace lexfolio
