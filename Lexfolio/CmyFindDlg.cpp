#include "Lexfolio/CmyFindDlg.h"

#include "gui/DialogService.h"
#include "gui/HeaderWidths.h"
#include "gui/MessageService.h"
#include "Lexfolio/SearchResultsModel.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

// The pictures live in a static library: register them before use (harmless twice).
static void registerArt()
{
    Q_INIT_RESOURCE(art);
}

namespace lexfolio {

namespace {

// Cuts a strip of square images and makes white (255, 255, 255) transparent, as an image list
// built from the bitmap with that mask colour does.
QList<QPixmap> imageList(const QString& resource, int size)
{
    registerArt();
    const QImage strip(resource);
    QList<QPixmap> images;
    for (int x = 0; x + size <= strip.width(); x += size) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, size, size));
        image.setMask(image.createMaskFromColor(QColor(255, 255, 255), Qt::MaskInColor));
        images.append(image);
    }
    return images;
}

} // namespace

CmyFindDlg::CmyFindDlg(QWidget* parent)
    : TemplateDialog(dialogTemplate(), parent)
    , m_model(new SearchResultsModel(this))
    , m_smallImages(imageList(u":/art/bitmap_312.png"_s, 16))
    , m_normalImages(imageList(u":/art/bitmap_311.png"_s, 32))
{
    replaceListControl();
    showValues();
}

CmyFindDlg::~CmyFindDlg() = default;

DialogTemplate CmyFindDlg::dialogTemplate()
{
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = u"検索"_s;
    t.size = QSize(312, 183);
    t.fontFamily = u"MS UI Gothic"_s;
    t.pointSize = 12;
    t.controls = {
        {kUnnamedControl, ControlKind::StaticText, u"検索単語"_s, QRect(12, 14, 36, 10)},
        {kSearchTextId, ControlKind::Edit, {}, QRect(54, 12, 114, 12)},
        {kOkId, ControlKind::DefaultButton, u"検索"_s, QRect(180, 12, 50, 14)},
        {kUnnamedControl, ControlKind::StaticText, u"検索回数"_s, QRect(243, 14, 36, 9)},
        {kSearchCountId, ControlKind::Edit, {}, QRect(282, 12, 18, 12), ControlFlag::ReadOnly},
        {kListId, ControlKind::ListView, {}, QRect(12, 30, 288, 126)},
        {kCancelId, ControlKind::Button, u"閉じる"_s, QRect(252, 162, 50, 14)},
    };
    return t;
}

// A report view over the model in place of the template's item-based list: a search that finds
// every word of a large dictionary must not build one widget item per cell.
void CmyFindDlg::replaceListControl()
{
    auto* items = control<QTreeWidget>(kListId);
    auto* view = new QTreeView(this);
    view->setObjectName(items->objectName());
    view->setGeometry(items->geometry());
    view->setFont(items->font());
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setItemsExpandable(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    view->setModel(m_model);
    QWidget::setTabOrder(control<QLineEdit>(kSearchCountId), view);
    QWidget::setTabOrder(view, widget(kCancelId));
    delete items;
    m_list = view;
    setColumnWidths();
}

// The number column is never narrower than its widest number with the ball beside it, so that
// numbers of any length stay whole; the other columns give up what it takes.
void CmyFindDlg::setColumnWidths()
{
    m_list->ensurePolished();
    const int clientWidth = m_list->contentsRect().width();
    QList<int> wanted;
    for (int c = 0; c < SearchResultsModel::ColumnCount; ++c)
        wanted.append(clientWidth * kColumnPercent[c] / 100);
    QList<int> minimum(SearchResultsModel::ColumnCount, 0);
    // The widest number by the advances of its characters, as numberText() writes it (digits,
    // a minus, blanks up to four characters), so that a list of 100,000 hits is neither shaped
    // nor formatted number by number; that row's own size hint then gives the exact width with
    // the ball and the margins.
    const QFontMetrics metrics(m_list->font());
    std::array<int, 10> digit{};
    for (int d = 0; d < 10; ++d)
        digit[static_cast<std::size_t>(d)] = metrics.horizontalAdvance(QChar(u'0' + d));
    const int blank = metrics.horizontalAdvance(QChar(u' '));
    const int minus = metrics.horizontalAdvance(QChar(u'-'));
    int widest = -1;
    int widestText = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const std::int32_t number = m_results.at(row).number;
        std::int64_t rest = number < 0 ? -std::int64_t(number) : number;
        int width = number < 0 ? minus : 0;
        int characters = number < 0 ? 1 : 0;
        do {
            width += digit[static_cast<std::size_t>(rest % 10)];
            rest /= 10;
            ++characters;
        } while (rest > 0);
        width += std::max(0, 4 - characters) * blank;
        if (width > widestText) {
            widestText = width;
            widest = row;
        }
    }
    if (widest >= 0)
        minimum[SearchResultsModel::NumberColumn] =
            m_list->sizeHintForIndex(m_model->index(widest, SearchResultsModel::NumberColumn)).width();
    const QList<int> widths = widthsAtLeast(wanted, minimum, clientWidth);
    for (int c = 0; c < SearchResultsModel::ColumnCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
}

void CmyFindDlg::showValues()
{
    control<QLineEdit>(kSearchTextId)->setText(m_searchText);
    control<QLineEdit>(kSearchCountId)->setText(QString::number(m_searchCount));
    m_model->setResults(&m_results, m_resultCount, m_smallImages);
    const int icon = m_smallImages.isEmpty() ? 16 : m_smallImages.front().width();
    m_list->setIconSize(QSize(icon, icon));
    setColumnWidths();
}

void CmyFindDlg::okPressed()
{
    m_searchText = control<QLineEdit>(kSearchTextId)->text();
    accept();
}

void CmyFindDlg::searchWords(const WordList& words)
{
    if (m_searchText.isEmpty())
        return;
    if (isSearchTextTooShort(m_searchText))
        showMessage(u"注意"_s, u"３文字以上でお願いします。"_s, MessageIcon::Warning);
    else
        m_resultCount += Search(words, m_searchText, m_results);
}

int CmyFindDlg::runSearchLoop(const WordList& words, QWidget* parent)
{
    CmyFindDlg dialog(parent);
    for (;;) {
        dialog.searchWords(words);
        dialog.showValues();
        const int result = execDialog(dialog);
        ++dialog.m_searchCount;
        if (result != QDialog::Accepted)
            return dialog.m_searchCount;
    }
}

} // namespace lexfolio
