#pragma once

#include "core/viewer/BlockScene.h"
#include "Markscope/BlockTextCache.h"

#include <QAbstractScrollArea>
#include <QRect>

#include <memory>

class CommandTable;
class FrameBase;
class QPainter;
class QPrinter;

namespace markscope {

class CMarkscopeDoc;

// The scrolling view: one block of 20600 × 14000 twips per record file, one below the other,
// blue lines between them; "表示すべきデータがありません。" in the middle when there is none.
// Prints one A4 landscape page per record file. No child controls: everything is drawn.
class CMarkscopeView final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMarkscopeView)

public:
    explicit CMarkscopeView(CMarkscopeDoc& document, QWidget* parent = nullptr);
    ~CMarkscopeView() override;

    // Print commands 57607 to 57609 and printer setup 57606 on the frame's table; the frame's
    // title follows the learner.
    void attachFrame(FrameBase& frame);

    static QString emptyMessage();

    // Draws the blocks that meet visibleTwips (block coordinates, y down) with a painter already
    // in twips. The screen's drawing and the benchmarks share it.
    static void paintBlocks(
        QPainter& painter, const CMarkscopeDoc& document, const QRect& visibleTwips, BlockTextCache* cache = nullptr);
    // Draws page p (1-based) on a painter in twips; nothing when there is no record file.
    static void paintPage(QPainter& painter, const CMarkscopeDoc& document, int page, BlockTextCache* cache = nullptr);
    // Prints pages from to (1-based, inclusive; 0 and 0 for all) to printer, set to A4
    // landscape first, in the printer's copy count where the printer does not make copies
    // itself (a PDF file). False when there is nothing to print or the printer could not start.
    static bool printDocument(QPrinter& printer, const CMarkscopeDoc& document, int from = 0, int to = 0);

    // The printer the commands use (its settings stay between commands).
    QPrinter& printer();
    // Command 57607: the print dialog, then the chosen pages.
    void print();
    // Command 57608: every page on the current printer, without a dialog.
    void printDirect();
    // Command 57609: the print preview.
    void printPreview();
    // Command 57606: the page setup of the current printer.
    void printSetup();

    // The scroll size in twips: 20600 × record file count × 14000.
    QSize scrollSizeTwips() const;
    // The twips of block coordinates at the top-left corner of the viewport.
    QPoint scrollPositionTwips() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void documentChanged();
    void updateScrollBars();
    void showEditMenu(const QPoint& globalPos);
    static void reportPrinterFailure(const QPrinter& target);
    double pixelsPerTwipX() const;
    double pixelsPerTwipY() const;

    CMarkscopeDoc& m_document;
    FrameBase* m_frame = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    BlockTextCache m_textCache;
};

} // namespace markscope
