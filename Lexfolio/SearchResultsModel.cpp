/*
 * Presents search hits to a table view without copying them. setResults() stores a pointer, a row
 * count and the icons, and the view then pulls texts, icons and headers through the other methods.
 */
#include "Lexfolio/SearchResultsModel.h"

using namespace Qt::StringLiterals;

namespace lexfolio {

SearchResultsModel::SearchResultsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void SearchResultsModel::setResults(const QList<SearchHit>* results, int rows, QList<QPixmap> icons)
{
    beginResetModel();
    m_results = results;
    // The count is capped by the list: 500 rows asked of 120 hits give 120. A null list gives 0,
    // which keeps data() from ever using the null pointer. The count is taken only here, so a list
    // that changes later needs another call.
    m_rows = results ? static_cast<int>(qMin<qsizetype>(rows, results->size())) : 0;
    m_icons = m_rows > 0 ? std::move(icons) : QList<QPixmap>();
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const SearchHit& hit = m_results->at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NumberColumn:
            return hit.numberText();
        case WordColumn:
            return hit.word;
        case MeaningColumn:
            return hit.meaning;
        default:
            return {};
        }
    }
    // Icons repeat down the list: with ten of them, row 23 gets icon 3. The empty check also
    // prevents a modulo by zero.
    if (role == Qt::DecorationRole && index.column() == NumberColumn && !m_icons.isEmpty())
        return m_icons.at(index.row() % m_icons.size());
    return {};
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn:
        return u"No."_s;
    case WordColumn:
        return u"英単語"_s;
    case MeaningColumn:
        return u"日本語"_s;
    default:
        return {};
    }
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex& index) const
{
    // Rows can be selected, never edited: the dialog only shows them.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace lexfolio
