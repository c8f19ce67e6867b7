/*
 * Reads the learner's test records, turns them into a table of results and fills a list view with
 * it. Reading happens before the dialog exists: the constructor receives raw bytes and a count,
 * parses them into the table, and then fills the list and the summary label from that table alone.
 * The list is filled once and is not editable.
 */
#include "Lexfolio/CDlgRecord.h"

#include "gui/DialogService.h"
#include "gui/GridLineDelegate.h"
#include "gui/HeaderWidths.h"
#include "gui/MessageService.h"
#include "Lexfolio/CLexfolioDoc.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace lexfolio {

CDlgRecord::CDlgRecord(const QByteArray& records, int count, const WordList& words, QWidget* parent)
    : TemplateDialog(dialogTemplate(), parent)
{
    // With no records the table stays empty, and the dialog still opens with its headings.
    if (!records.isEmpty() && count > 0) {
        // The smaller of the two counts wins: if count says 5 but the bytes hold 3 whole records
        // and a part, 3 are parsed and the rest is cut off.
        const qsizetype whole = qMin<qsizetype>(count, records.size() / kRecordSize);
        m_table = buildResultsTable(parseTestRecords(records.first(whole * kRecordSize)), words);
    }
    fillList();
}

DialogTemplate CDlgRecord::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"成績表示"_s;
    t.size = QSize(274, 339);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls = {
        {kOkId, ControlKind::DefaultButton, u"閉じる"_s, QRect(230, 7, 36, 13)},
        {kSummaryId, ControlKind::StaticText, u"正解率"_s, QRect(9, 10, 131, 11)},
        {kListId, ControlKind::ListView, {}, QRect(8, 26, 258, 304)},
    };
    return t;
}

int CDlgRecord::showRecords(const CLexfolioDoc& document, QWidget* parent)
{
    QByteArray records;
    const Result<int> read = TestRecordLog::ReadTestRecords(
        document.recordPlace(), document.words().count() > 0, records);
    // Messages from reading come up before the results dialog opens.
    showMessages(read.messages);
    CDlgRecord dialog(records, read.value, document.words(), parent);
    return execDialog(dialog);
}

QTreeWidget* CDlgRecord::list() const
{
    return control<QTreeWidget>(kListId);
}

QLabel* CDlgRecord::summary() const
{
    return control<QLabel>(kSummaryId);
}

void CDlgRecord::fillList()
{
    QTreeWidget* view = list();
    view->setItemDelegate(new GridLineDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const auto& columns = resultsColumns();
    QStringList headers;
    for (const ResultsColumn& column : columns)
        headers.append(column.header);
    view->setHeaderLabels(headers);
    // Polishing applies the style and font now, before the width is measured; otherwise that would
    // wait until the dialog is shown.
    view->ensurePolished();
    const int clientWidth = view->contentsRect().width();
    QList<int> percents;
    for (const ResultsColumn& column : columns)
        percents.append(column.widthPercent);
    setHeaderFittingWidths(*view, percents, clientWidth);

    QList<QTreeWidgetItem*> items;
    items.reserve(m_table.rows.size());
    // The five texts must follow the order of resultsColumns(), as a text's place decides its
    // column.
    for (const ResultsRow& row : std::as_const(m_table.rows))
        items.append(new QTreeWidgetItem(QStringList{row.time, row.number, row.word, row.mark, row.kind}));
    // Added in one call, after which the tree owns the items.
    view->addTopLevelItems(items);

    summary()->setText(m_table.summary());
}

} // namespace lexfolio
