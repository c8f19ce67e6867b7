#pragma once

#include "core/study/WordSearch.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>

namespace lexfolio {

// The rows of the word search list: number text, word and meaning of each hit, with the
// numbered ball (row mod 10) in the first column. It reads the dialog's results in place, so a
// search that finds every word of a large dictionary fills the list without copying a row.
class SearchResultsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchResultsModel)

public:
    enum Column { NumberColumn, WordColumn, MeaningColumn, ColumnCount };

    explicit SearchResultsModel(QObject* parent = nullptr);

    // Shows the first rows of results (not owned, must outlive the model or the next call) with
    // the given row icons; no icons when the list is empty.
    void setResults(const QList<SearchHit>* results, int rows, QList<QPixmap> icons);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QList<SearchHit>* m_results = nullptr;
    int m_rows = 0;
    QList<QPixmap> m_icons;
};

} // namespace lexfolio
