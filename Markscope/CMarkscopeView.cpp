/*
 * Shows a document's record files as a stack of blocks in a scrolling window and prints them one
 * block to a page. Layout is in twips while the scroll bars count pixels, so the painting and
 * scrolling code converts between the two from the viewport's DPI. A change in the document
 * reaches documentChanged(), which drops cached text, recomputes the scroll ranges and schedules a
 * repaint. The print commands share one lazily created printer, and their jobs all pass through
 * printDocument(), which draws each page with paintPage(). Screen and printer use the same block
 * steps, built from a context that differs by device and line height.
 */
#include "Markscope/CMarkscopeView.h"

#include "core/platform/Clock.h"
#include "gui/DialogService.h"
#include "gui/FrameBase.h"
#include "gui/MessageService.h"
#include "Markscope/BlockPainter.h"
#include "Markscope/CMarkscopeDoc.h"
#include "Markscope/MarkscopeCommands.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace markscope {

namespace {

// The time is read once per context, so all blocks painted in one screen pass agree on it. The
// line height must come from the BlockPainter of the same device.
BlockContext contextFor(const CMarkscopeDoc& document, BlockDevice device, int lineHeight)
{
    BlockContext context;
    context.device = device;
    context.lineHeight = lineHeight;
    context.now = Clock::current().now().toLocalTime();
    context.learner = document.learner();
    return context;
}

} // namespace

// Keeps only a reference to the document, which must therefore outlive the view. The viewport
// fills itself white because paintEvent() draws no background of its own.
CMarkscopeView::CMarkscopeView(CMarkscopeDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_document(document)
{
    setObjectName(u"markscopeView"_s);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_document, &CMarkscopeDoc::allViewsChanged, this, &CMarkscopeView::documentChanged);
    updateScrollBars();
}

CMarkscopeView::~CMarkscopeView() = default;

QString CMarkscopeView::emptyMessage()
{
    return u"表示すべきデータがありません。"_s;
}

void CMarkscopeView::attachFrame(FrameBase& frame)
{
    // Not owned. The handlers below capture this, so the table must not call them once the view is
    // gone.
    m_frame = &frame;
    CommandTable& table = frame.commands();
    table.setHandler(MarkscopeCommands::kPrint, [this] { print(); });
    table.setHandler(MarkscopeCommands::kPrintDirect, [this] { printDirect(); });
    table.setHandler(MarkscopeCommands::kPrintPreview, [this] { printPreview(); });
    table.setHandler(MarkscopeCommands::kPrintSetup, [this] { printSetup(); });
    documentChanged();
}

void CMarkscopeView::documentChanged()
{
    // The document can signal before a frame is attached; attachFrame() calls this method again at
    // its end, so the title is set then.
    if (m_frame)
        m_frame->setWindowTitle(viewerFrameTitle(m_document.learner()));
    m_textCache.clear();
    updateScrollBars();
    viewport()->update();
}

// A twip is 1/1440 inch. At 96 DPI this gives 1/15 pixel per twip, so a block 20600 twips wide
// takes 1373 whole pixels.
double CMarkscopeView::pixelsPerTwipX() const
{
    return viewport()->logicalDpiX() / 1440.0;
}

double CMarkscopeView::pixelsPerTwipY() const
{
    return viewport()->logicalDpiY() / 1440.0;
}

QSize CMarkscopeView::scrollSizeTwips() const
{
    return QSize(kBlockWidthTwips, m_document.recordFileCount() * kBlockHeightTwips);
}

void CMarkscopeView::updateScrollBars()
{
    const QSize twips = scrollSizeTwips();
    const int width = static_cast<int>(twips.width() * pixelsPerTwipX());
    const int height = static_cast<int>(twips.height() * pixelsPerTwipY());
    const QSize room = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is what does not fit: 1373 pixels of content in a viewport 1000 wide scroll from 0
    // to 373. Content that fits gives 0 to 0.
    h->setRange(0, std::max(0, width - room.width()));
    v->setRange(0, std::max(0, height - room.height()));
    // A page is a tenth of the whole and a line a tenth of a page, as the platform's scroll
    // view steps; never less than a pixel. With many record files that would jump blocks at a
    // time: a line is at most one row of the lists, a page at most one block (and no more than
    // the window shows, so that paging skips nothing).
    const int row = static_cast<int>(BlockPainter::lineHeightOn(BlockDevice::Screen, *viewport()) * pixelsPerTwipY());
    const int block = std::min(static_cast<int>(kBlockHeightTwips * pixelsPerTwipY()), std::max(1, room.height()));
    h->setPageStep(std::max(1, width / 10));
    h->setSingleStep(std::max(1, width / 100));
    // At 96 DPI two blocks are 1866 pixels high and a page step is 186. Twenty blocks are 18666
    // high, and the tenth, 1866, is cut to one block of 933 or to the window height if that is
    // less.
    v->setPageStep(std::max(1, std::min(height / 10, block)));
    v->setSingleStep(std::max(1, std::min(height / 100, row)));
}

QPoint CMarkscopeView::scrollPositionTwips() const
{
    return QPoint(static_cast<int>(horizontalScrollBar()->value() / pixelsPerTwipX()),
        static_cast<int>(verticalScrollBar()->value() / pixelsPerTwipY()));
}

void CMarkscopeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CMarkscopeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (m_document.recordFileCount() == 0) {
        // Centred in the client area, on the background.
        painter.setFont(BlockPainter::makeFont(blockFont(BlockFont::Base, BlockDevice::Screen)));
        painter.setTransform(BlockPainter::twipsTransform(*viewport()));
        painter.setPen(Qt::black);
        // The painter is already scaled to twips, so the viewport size is converted back to them.
        // The scroll offset is left out on purpose here: the block width can still give a
        // horizontal range with no files, and the message must stay centred.
        const QRectF area(0, 0, viewport()->width() / pixelsPerTwipX(), viewport()->height() / pixelsPerTwipY());
        painter.drawText(area, Qt::AlignCenter, emptyMessage());
        return;
    }
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    // Combining with true keeps the translation above. Twips are scaled to pixels first and the
    // scroll offset is then subtracted in pixels; replacing the transform would always draw from
    // the top.
    painter.setTransform(BlockPainter::twipsTransform(*viewport()), true);
    const QRect exposed = event->rect().translated(scroll.toPoint());
    // Widened by 20 twips on each side, more than a pixel at 96 DPI, so that truncation to whole
    // twips does not drop a separator or block at the edge of the exposed area.
    const QRect visible(static_cast<int>(exposed.x() / pixelsPerTwipX()) - 20,
        static_cast<int>(exposed.y() / pixelsPerTwipY()) - 20,
        static_cast<int>(exposed.width() / pixelsPerTwipX()) + 40,
        static_cast<int>(exposed.height() / pixelsPerTwipY()) + 40);
    paintBlocks(painter, m_document, visible, &m_textCache);
}

void CMarkscopeView::paintBlocks(
    QPainter& painter, const CMarkscopeDoc& document, const QRect& visibleTwips, BlockTextCache* cache)
{
    const int count = document.recordFileCount();
    BlockPainter blocks(painter, BlockDevice::Screen, cache);
    const BlockContext context = contextFor(document, BlockDevice::Screen, blocks.lineHeight());
    // Separators lie between blocks, so numbering starts at 1 and a single block has none.
    for (int c = 1; c < count; ++c) {
        const int d = kBlockHeightTwips * c;
        if (d >= visibleTwips.top() && d <= visibleTwips.bottom())
            blocks.paintSeparator(c);
    }
    // With blocks 14000 high, a visible span from 13000 to 15000 gives blocks 0 and 1. A slightly
    // negative top from the widened rectangle still gives 0, and with no files last is -1, so the
    // loop does not run.
    const int first = std::max(0, visibleTwips.top() / kBlockHeightTwips);
    const int last = std::min(count - 1, visibleTwips.bottom() / kBlockHeightTwips);
    for (int c = first; c <= last; ++c)
        blocks.paint(blockSteps(document.results(), c, context), kBlockHeightTwips * c);
}

void CMarkscopeView::paintPage(QPainter& painter, const CMarkscopeDoc& document, int page, BlockTextCache* cache)
{
    // Pages count from 1 and blocks from 0. A page out of range draws nothing, and a valid one is
    // drawn at height 0 because each page has its own origin.
    if (document.recordFileCount() == 0 || page < 1 || page > document.recordFileCount())
        return;
    BlockPainter blocks(painter, BlockDevice::Printer, cache);
    const BlockContext context = contextFor(document, BlockDevice::Printer, blocks.lineHeight());
    blocks.paint(blockSteps(document.results(), page - 1, context), 0);
}

bool CMarkscopeView::printDocument(QPrinter& printer, const CMarkscopeDoc& document, int from, int to)
{
    const int count = document.recordFileCount();
    if (count == 0)
        return false;
    // Set for each job, over whatever a dialog left on the printer.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    // The positions count from the printable area's corner, as on the original printer context.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Out of range numbers are clamped: with five files, 2 to 9 prints pages 2 to 5, and 0 to 0
    // prints all five.
    const int first = from < 1 ? 1 : std::min(from, count);
    const int last = to < 1 ? count : std::min(to, count);
    // A printer queue makes the copies itself; a PDF file gets each copy's pages from here, one
    // copy after the other or each page repeated, as the print dialog chose. The preview (its
    // pages are recorded as pictures) shows one copy.
    const bool preview = printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
    const int copies = printer.supportsMultipleCopies() || preview ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    // Only one of the two copy loops repeats. Pages 1 and 2 in two copies give 1, 2, 1, 2 when
    // collated and 1, 1, 2, 2 when not.
    QList<int> pages;
    for (int copy = 0; copy < (collate ? copies : 1); ++copy) {
        for (int page = first; page <= last; ++page) {
            for (int repeat = 0; repeat < (collate ? 1 : copies); ++repeat)
                pages.append(page);
        }
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // One cache serves the whole job and is kept apart from m_textCache, which belongs to the
    // screen.
    BlockTextCache cache;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is started only between pages;
        // otherwise the job would lead with a blank sheet.
        if (i > 0)
            printer.newPage();
        painter.setTransform(BlockPainter::twipsTransform(printer));
        paintPage(painter, document, pages.at(i), &cache);
    }
    painter.end();
    return true;
}

QPrinter& CMarkscopeView::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Landscape);
        m_printer->setDocName(u"Markscope"_s);
    }
    return *m_printer;
}

void CMarkscopeView::print()
{
    QPrinter& target = printer();
    const int count = m_document.recordFileCount();
    QPrintDialog dialog(&target, this);
    // An empty document gives the range 0 to 0, since there is no page 1 to offer.
    dialog.setMinMax(count == 0 ? 0 : 1, count);
    dialog.setFromTo(count == 0 ? 0 : 1, count);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    const bool printed = target.printRange() == QPrinter::PageRange
                             ? printDocument(target, m_document, target.fromPage(), target.toPage())
                             : printDocument(target, m_document);
    // printDocument() also returns false when there are no files, which is not a printer failure
    // and is not reported.
    if (!printed && count > 0)
        reportPrinterFailure(target);
}

// Passes no range, so a page range chosen earlier in the print dialog does not limit this job. The
// copy count stored on the shared printer does apply.
void CMarkscopeView::printDirect()
{
    if (!printDocument(printer(), m_document) && m_document.recordFileCount() > 0)
        reportPrinterFailure(printer());
}

void CMarkscopeView::reportPrinterFailure(const QPrinter& target)
{
    // A printer or a PDF file that could not be opened must not pass for a printed page.
    const QString where = target.outputFormat() == QPrinter::PdfFormat ? target.outputFileName() : target.printerName();
    showMessage(u"印刷を開始できませんでした。\n"_s + where, MessageIcon::Warning);
}

void CMarkscopeView::printPreview()
{
    QPrinter& target = printer();
    target.setPageSize(QPageSize(QPageSize::A4));
    target.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&target, this);
    dialog.setWindowTitle(u"印刷プレビュー"_s);
    // Room for a page at a readable size: most of the viewer's window.
    dialog.resize(window()->size() * 0.9);
    // The dialog can emit this repeatedly, for the preview pictures and again for real printing,
    // and each time the whole document is drawn. printDocument() tells the two apart by the paint
    // engine.
    connect(
        &dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printDocument(*p, m_document); });
    execDialog(dialog);
}

void CMarkscopeView::printSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    execDialog(dialog);
}

void CMarkscopeView::showEditMenu(const QPoint& globalPos)
{
    if (!m_frame)
        return;
    QMenu* menu = m_frame->commands().buildMenu(MarkscopeCommands::editMenuName(), MarkscopeCommands::editMenu(), this);
    menu->setObjectName(u"menu119"_s);
    // popup() returns at once, so the menu must live on the heap. Deleting it on close keeps menus
    // from piling up as children of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CMarkscopeView::contextMenuEvent(QContextMenuEvent* event)
{
    showEditMenu(event->globalPos());
    event->accept();
}

} // namespace markscope
