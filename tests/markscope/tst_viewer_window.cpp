/*
 * Checks the viewer's frame, scrolling, printing and block drawing against a document loaded from
 * a ViewerTree. Two fixtures supply the records: ThreeDictionaries gives three small files for
 * paging and printing, LongTexts gives texts too wide for their cells. Layout is judged in twips,
 * either from the drawing steps and a table of cells, from pixels of a rendered image, or from a
 * PDF read back with the poppler tools. The initTestCase slot has to come first, since it names
 * and clears the settings store that the frames share and registers the font substitutes on which
 * text widths depend.
 */
#include "gui/ApplicationLook.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Markscope/BlockPainter.h"
#include "Markscope/CMainFrame.h"
#include "Markscope/CMarkscopeDoc.h"
#include "Markscope/CMarkscopeView.h"
#include "Markscope/MarkscopeCommands.h"
#include "support/MenuLookup.h"
#include "support/ScriptedMessages.h"
#include "support/ViewerTree.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <optional>

using namespace Qt::StringLiterals;
using namespace markscope;

namespace {

// Gives back standard output only, waiting at most 20 seconds. A program that cannot be started
// yields an empty string, so the caller's check of the text fails instead.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A learner with three dictionaries, one test each.
struct ThreeDictionaries
{
    // Declared before the document, so the tree is built first and destroyed last.
    ViewerTree tree;
    CMarkscopeDoc doc;

    // Sample gets records but no dictionary, so its word cannot be looked up and shows as "# No
    // Word!". The other words are prefix plus number: word 2 of Animals is "cat2", word 3 of
    // Colours is "red3". Paths and learner must be set before reload, which reads the files
    // through them.
    ThreeDictionaries()
    {
        tree.dictionary(u"Animals"_s, 5, u"cat"_s);
        tree.dictionary(u"Colours"_s, 5, u"red"_s);
        tree.records(u"Ann"_s, u"Animals"_s, ViewerTree::block(1000, {{1, true}, {2, false}}));
        tree.records(u"Ann"_s, u"Colours"_s, ViewerTree::block(2000, {{3, true}}));
        tree.records(u"Ann"_s, u"Sample"_s, ViewerTree::block(3000, {{4, false}}));
        doc.setPathsForTesting(tree.paths());
        UserProfile ann;
        ann.firstName = u"Ann"_s;
        ann.lastName = u"Lee"_s;
        ann.grade = u"2"_s;
        doc.setLearner(ann);
        doc.reload();
    }
};

// A learner whose texts are all longer than their cells: the dictionary's name, its words, word
// numbers of six digits, a word missed 1,200 times and a long Japanese name.
struct LongTexts
{
    static inline const QString kLongWord = u"incomprehensibilities-of-counterrevolutionaries"_s;

    ViewerTree tree;
    CMarkscopeDoc doc;

    LongTexts()
    {
        const QString name = u"Extraordinarily_long_dictionary_name_of_the_advanced_course_volume_12_part_3_of_9"_s;
        QList<WordEntry> words;
        for (const auto& [number, word] : {std::pair{123456, kLongWord}, std::pair{654321, u"ox"_s}}) {
            WordEntry e;
            e.number = number;
            e.word = word;
            e.meaning = u"意味"_s;
            words.append(e);
        }
        QCOMPARE(writeDictionary(
                     tree.paths().dictionaryFolder + name + u".dic"_s, u"長い"_s, words, DictionaryStorage::Plain),
            DictionaryWriteError::None);
        // 1,200 misses of 123456, one of 654321, then 123456 once more: 1,201 misses in all, the
        // count looked for in the missed list. Of the latest 34 answers, 33 are for 123456 and one
        // for 654321; the printed page is checked against these numbers.
        QList<std::pair<int, bool>> answers;
        for (int i = 0; i < 1200; ++i)
            answers.append({123456, false});
        answers.append({654321, false});
        answers.append({123456, false});
        tree.records(u"食う寝る処に住む処やぶら小路の藪柑子"_s, name, ViewerTree::block(1766000000, answers));
        doc.setPathsForTesting(tree.paths());
        UserProfile learner;
        // Also the name of the record folder, so it must match the one given to records() above,
        // or no file would be found.
        learner.firstName = u"食う寝る処に住む処やぶら小路の藪柑子"_s;
        learner.lastName = u"寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末"_s;
        learner.grade = u"1"_s;
        learner.className = u"A"_s;
        doc.setLearner(learner);
        doc.reload();
    }
};

// The cells of a block, in twips (y down from the block's top), as its elements divide it: each
// text must lie inside the cell its top-left corner is in.
struct BlockCells
{
    BlockDevice device;
    int lh;

    // A QRect made from two corner points includes both, so right() and bottom() return r and b
    // exactly. The form with width and height would need one added to each.
    static QRect span(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

    // A list's columns: its left edge, its dotted lines, its right edge.
    static std::optional<QRect> listCell(const QPoint& a, int lh, const QList<int>& columns)
    {
        constexpr int kTop = 600;
        // A point outside the list is no error: the empty result lets cellOf try the next list.
        // The height is 35 rows, one heading and 34 entries.
        if (a.x() < columns.first() || a.x() > columns.last() || a.y() < kTop || a.y() > kTop + 35 * lh)
            return std::nullopt;
        // With lh = 370, the point (2950, 1400) on the screen's recent list gives row 800 / 370 =
        // 2. It lies before the third column position, 3600, so its cell runs from 2900 to 3580
        // across and from 1340 to 1710 down. Row 0 is the heading, which spans all columns.
        const int row = (a.y() - kTop) / lh;
        if (row == 0)
            return span(columns.first(), kTop, columns.last(), kTop + lh);
        for (qsizetype i = 1; i < columns.size(); ++i) {
            // A text keeps clear of the dotted line that ends its column.
            if (a.x() < columns.at(i))
                return span(columns.at(i - 1), kTop + row * lh, columns.at(i) - 20, kTop + (row + 1) * lh);
        }
        // Reached only by a point exactly on the right edge, which starts no column.
        return std::nullopt;
    }

    // Tries the areas from the top down and returns the first that holds the point. Neighbouring
    // areas share an edge and contains() counts edges, so the order decides: on screen, y = 1000
    // goes to the date line and not to the name box.
    QRect cellOf(const QPoint& a) const
    {
        const bool screen = device == BlockDevice::Screen;
        const int right = screen ? 20000 : 16000;
        const QRect dateLine = screen ? span(11400, 600, 20000, 1000) : span(9600, 600, 16000, 900);
        const QRect nameBox = screen ? span(11400, 1000, 20000, 1600) : span(9600, 900, 16000, 1700);
        const QList<QRect> charts = screen
                                        ? QList<QRect>{span(11400, 2000, 20000, 7600), span(11400, 8000, 20000, 13600)}
                                        : QList<QRect>{span(9600, 2000, 16000, 6200), span(9600, 6600, 16000, 10800)};
        if (a.y() < 600)
            return span(0, 0, right, 600);
        if (dateLine.contains(a))
            return dateLine;
        if (nameBox.contains(a))
            return nameBox;
        for (const QRect& chart : charts) {
            if (!chart.contains(a))
                continue;
            // Left of the y axis: the axis's labels.
            const int axis = chart.left() + (screen ? 800 : 600);
            return a.x() < axis ? span(chart.left(), chart.top(), axis, chart.bottom()) : chart;
        }
        // Column edges in twips from left to right. They must agree with the layout that
        // blockSteps draws; a column moved there has to be moved here and in the printed-page test
        // too.
        const QList<int> recent = screen ? QList<int>{600, 2900, 3600, 6200, 6600}
                                         : QList<int>{600, 2200, 2700, 5100, 5400};
        const QList<int> missed = screen ? QList<int>{7000, 7550, 8250, 11000} : QList<int>{5800, 6220, 6730, 9200};
        if (const std::optional<QRect> cell = listCell(a, lh, recent))
            return *cell;
        if (const std::optional<QRect> cell = listCell(a, lh, missed))
            return *cell;
        // An empty rectangle contains nothing, so a text that starts outside every known area
        // fails the caller's check instead of being passed over.
        return {};
    }
};

// Dark pixels of image in the twips rectangle area (y down), at the image's resolution.
int darkPixels(const QImage& image, const QRect& area)
{
    // The same transform that the painters use, so an area given in twips lands on the pixels
    // drawn for it. The loops below are clamped to the image, so parts of the area outside it
    // count as 0.
    const QRect pixels = BlockPainter::twipsTransform(image).mapRect(area);
    int dark = 0;
    for (int y = std::max(0, pixels.top()); y <= std::min(image.height() - 1, pixels.bottom()); ++y) {
        for (int x = std::max(0, pixels.left()); x <= std::min(image.width() - 1, pixels.right()); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
}

} // namespace

// Qt Test runs initTestCase before the other slots, and a slot ending in _data supplies the rows
// for the test of the same name. Settings written by one slot remain for the next unless it
// removes them.
class ViewerWindowTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameMenusToolbarAndLook();
    void viewScrollsOverTheBlocks();
    void scrollStepsKeepWithinARowAndABlock();
    void firstStartOnANarrowScreenIsMaximised();
    void emptyMessageInTheMiddle();
    void contextMenu119();
    void printsOneA4LandscapePagePerRecordFile();
    void printCommandThroughTheDialog();
    void nothingToPrintWithoutRecords();
    void blockFontsAreTheIpaFaces();
    void listsFitTheBlockAndThePage();
    void textsStayInsideTheirCells_data();
    void textsStayInsideTheirCells();
    void nothingSpillsBetweenTheElements_data();
    void nothingSpillsBetweenTheElements();
    void printedTextsStayInsideTheirCells();
    void printThroughTheDialogsFileField();
    void copiesOfAPdfFile();
};

void ViewerWindowTest::initTestCase()
{
    // A default QSettings takes its file from these two names, so they have to be set before the
    // first one is made. Clearing it drops any window placement and look left by an earlier run,
    // which the frame tests would otherwise pick up.
    QCoreApplication::setOrganizationName(u"Tessel"_s);
    QCoreApplication::setApplicationName(u"Markscope"_s);
    QSettings().clear();
    registerFontSubstitutes();
}

void ViewerWindowTest::frameMenusToolbarAndLook()
{
    CMainFrame frame;
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions())
        titles.append(a->text());
    QCOMPARE(titles, (QStringList{u"ファイル(&F)"_s, u"表示(&V)"_s, u"ツール(&T)"_s, u"ヘルプ(&H)"_s}));
    QCOMPARE(menuItems(frame.menuBar()->actions().at(0)->menu()),
        (QStringList{u"印刷(&P)...\tCtrl+P"_s, u"印刷プレビュー(&V)"_s, u"プリンターの設定..."_s, u"-"_s,
            u"アプリケーションの終了(&X)"_s}));
    QCOMPARE(menuItems(frame.menuBar()->actions().at(2)->menu()),
        (QStringList{u"テストファイル一覧(&S)"_s, u"ユーザー選択(&C)"_s}));
    // Separators appear in the button list under this id, so the comparison covers the grouping as
    // well as the order.
    constexpr int kBar = CommandTable::kSeparator;
    QCOMPARE(frame.buttonsOf(frame.standardToolBar()), (QList<int>{57607, kBar, 32772, 32774, kBar, 57664}));
    QCOMPARE(frame.standardToolBar()->windowTitle(), u"標準"_s);
    QCOMPARE(frame.commands().action(MarkscopeCommands::kPrint)->shortcut(), QKeySequence(u"Ctrl+P"_s));
    // A normal window: resizable and with a maximise box.
    QVERIFY(frame.minimumSize() != frame.maximumSize());
    // Without CustomizeWindowHint the window system chooses the title bar buttons itself, so a
    // missing maximise hint matters only when that flag is set.
    QVERIFY(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint)
            || !frame.windowFlags().testFlag(Qt::CustomizeWindowHint));
    // The look is Markscope's own, stored under its "Workspace".
    QCOMPARE(QSettings().value(ApplicationLook::settingsKey()).toInt(), ApplicationLook::kWindows7);
    QCOMPARE(ApplicationLook::settingsKey(), u"Workspace/ApplicationLook"_s);
    QVERIFY(QSettings().fileName().endsWith(u"Tessel/Markscope.conf"_s));
}

void ViewerWindowTest::viewScrollsOverTheBlocks()
{
    ThreeDictionaries data;
    CMainFrame frame;
    auto* view = new CMarkscopeView(data.doc);
    frame.setView(view);
    view->attachFrame(frame);
    frame.resize(900, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Each record file takes a block 14000 twips high, and the width stays 20600 whatever the
    // number of files.
    QCOMPARE(view->scrollSizeTwips(), QSize(20600, 3 * 14000));
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QCOMPARE(frame.windowTitle(), u"レクスフォリオ ― 成績表示　User：Ann  Lee"_s);
    // The bars count pixels, the size is in twips, 1440 to the inch. At 96 dpi, three blocks are
    // 42000 * 96 / 1440 = 2800 pixels, and the maximum is that less the visible height.
    const int dpi = view->viewport()->logicalDpiY();
    QCOMPARE(view->verticalScrollBar()->maximum(), 3 * 14000 * dpi / 1440 - view->viewport()->height());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // A window 700 pixels high shows at most 10500 twips at 96 dpi, so the bottom position is
    // 31500 or more, well past the first block.
    QVERIFY(view->scrollPositionTwips().y() > 28000 - 14000);

    // A reload with fewer files shrinks the scroll range.
    QFile::remove(data.tree.paths().dataFolder + u"Ann/Sample.dat"_s);
    // The view is not told directly; it has to follow the document's reload by itself.
    data.doc.reload();
    QCOMPARE(view->scrollSizeTwips(), QSize(20600, 2 * 14000));
}

void ViewerWindowTest::scrollStepsKeepWithinARowAndABlock()
{
    ViewerTree tree;
    UserProfile ann;
    ann.firstName = u"Ann"_s;
    ann.lastName = u"Lee"_s;
    CMarkscopeDoc doc;
    doc.setPathsForTesting(tree.paths());
    doc.setLearner(ann);
    CMarkscopeView view(doc);
    view.resize(900, 700);
    // Shown while the document is still empty, so the steps checked below must have been worked
    // out anew on each reload.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const double pixelsPerTwip = view.viewport()->logicalDpiY() / 1440.0;
    // Cut to whole pixels as the scroll bar needs them: at 96 dpi a row of 370 twips is 24.67
    // pixels and gives 24, and a block of 14000 gives 933.
    const int row = static_cast<int>(BlockPainter::lineHeightOn(BlockDevice::Screen, *view.viewport()) * pixelsPerTwip);
    const int block = static_cast<int>(14000 * pixelsPerTwip);
    QScrollBar* bar = view.verticalScrollBar();

    // One file: a hundredth and a tenth of the height, both within a row and a block.
    tree.records(u"Ann"_s, u"D000"_s, ViewerTree::block(1000, {{1, true}}));
    doc.reload();
    const int height = static_cast<int>(14000 * pixelsPerTwip);
    // At 96 dpi: 933 / 100 = 9 pixels a line and 933 / 10 = 93 a page.
    QCOMPARE(bar->singleStep(), height / 100);
    QCOMPARE(bar->pageStep(), height / 10);

    // 300 files: a hundredth would be three blocks a line.
    for (int i = 1; i < 300; ++i)
        tree.records(u"Ann"_s, u"D%1"_s.arg(i, 3, 10, QChar(u'0')), ViewerTree::block(1000, {{1, true}}));
    // D001 to D299 join D000, making 300 blocks or 280000 pixels at 96 dpi. A hundredth of that is
    // 2800 pixels, so the row height has to take over as the limit of a line step.
    doc.reload();
    QCOMPARE(doc.recordFileCount(), 300);
    QCOMPARE(bar->singleStep(), row);
    QVERIFY(bar->pageStep() <= block);
    QVERIFY(bar->pageStep() <= view.viewport()->height());
    QVERIFY(bar->pageStep() > row);
    // One notch of the wheel moves the lists by a few rows, not by blocks.
    QWheelEvent notch(QPointF(100, 100), view.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle of -120 is one standard notch towards the user. Qt moves the bar by
    // wheelScrollLines() single steps for it, so the distance stays small only if the single step
    // does.
    QApplication::sendEvent(view.viewport(), &notch);
    QVERIFY(bar->value() > 0);
    QVERIFY(bar->value() <= QApplication::wheelScrollLines() * row);
}

void ViewerWindowTest::firstStartOnANarrowScreenIsMaximised()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A precondition of the test: on a screen wide enough for a whole block the frame would have
    // no reason to start maximised.
    QVERIFY(screen->availableGeometry().width() < CMainFrame::wholeBlockWidth(*screen));
    // No stored placement is what marks a first start; frames in earlier tests may have left one.
    QSettings().remove(CMainFrame::windowPlacementKey());
    {
        // In a scope of its own, so this frame is closed and destroyed, and its placement stored,
        // before the second one is built and reads it.
        CMainFrame first;
        QVERIFY(first.windowState().testFlag(Qt::WindowMaximized));
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        // The learner makes it a normal window; the next start keeps that.
        first.showNormal();
        first.resize(600, 400);
        first.close();
    }
    QVERIFY(QSettings().contains(CMainFrame::windowPlacementKey()));
    CMainFrame next;
    // Checked without showing the frame: the constructor alone must restore the placement.
    QVERIFY(!next.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(next.size(), QSize(600, 400));
    // Leaves no 600 by 400 placement behind for frames built by later tests.
    QSettings().remove(CMainFrame::windowPlacementKey());
}

void ViewerWindowTest::emptyMessageInTheMiddle()
{
    CMarkscopeDoc doc;
    ViewerTree tree;
    doc.setPathsForTesting(tree.paths());
    // The tree holds no record file, so the view has no block to draw and shows its message
    // instead.
    doc.reload();
    CMarkscopeView view(doc);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    // Dark pixels only in a band around the middle, spread evenly about the centre.
    int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    // If nothing dark was found, maxX is still -1 and this check fails, so an unpainted view
    // cannot reach the centre checks. Those allow 12 pixels either way.
    QVERIFY(maxX > minX);
    QVERIFY(std::abs((minX + maxX) / 2 - image.width() / 2) < 12);
    QVERIFY(std::abs((minY + maxY) / 2 - image.height() / 2) < 12);
    // A small height keeps it to a line of text: a block drawn by mistake would spread over far
    // more of the window.
    QVERIFY(maxY - minY < 60);
}

void ViewerWindowTest::contextMenu119()
{
    ThreeDictionaries data;
    CMainFrame frame;
    auto* view = new CMarkscopeView(data.doc);
    frame.setView(view);
    view->attachFrame(frame);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Sent to the viewport, as a real right click would be: a scroll area receives its mouse and
    // menu events through that child widget.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &event);
    QMenu* menu = view->findChild<QMenu*>(u"menu119"_s);
    QVERIFY(menu);
    // The popup may need a turn of the event loop to appear, so the check is repeated until it
    // does or times out.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(
        menuItems(menu), (QStringList{u"切り取り(&T)\tCtrl+X"_s, u"コピー(&C)\tCtrl+C"_s, u"貼り付け(&P)\tCtrl+V"_s}));
    // The view handles none of them.
    for (QAction* a : menu->actions())
        QVERIFY(!a->isEnabled());
    menu->close();
}

void ViewerWindowTest::printsOneA4LandscapePagePerRecordFile()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ThreeDictionaries data;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"three.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Whatever the printer was set to, the pages come out A4 landscape.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QVERIFY(CMarkscopeView::printDocument(printer, data.doc));

    // pdfinfo comes in the same package as pdftotext, so the check at the top covers both.
    const QString info = run(u"pdfinfo"_s, {pdf});
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+3\\n"_s)), qPrintable(info));
    // A4 is 595.28 by 841.89 points; the pattern wants the long side first, hence landscape, and
    // accepts 841 or 842 so that rounding of the page size does not matter.
    QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"_s)),
        qPrintable(info));
    // pdftotext ends every page with a form feed, so the split gives one item per page and an
    // empty one after the last.
    const QStringList pages = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
    QVERIFY(pages.size() >= 3);
    const QStringList headings = {u"Animals のデータ"_s, u"Colours のデータ"_s, u"Sample のデータ"_s};
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(pages.at(p).contains(headings.at(p)), qPrintable(pages.at(p)));
        QVERIFY(pages.at(p).contains(u"最近の成績"_s));
        QVERIFY(pages.at(p).contains(u"間違いの多い単語"_s));
        QVERIFY(pages.at(p).contains(u"１回あたりの正解率"_s));
        QVERIFY(pages.at(p).contains(u"2学年"_s));
        // Each heading must be missing from the other two pages, or files sharing a page would go
        // unnoticed.
        for (int q = 0; q < 3; ++q) {
            if (q != p)
                QVERIFY(!pages.at(p).contains(headings.at(q)));
        }
    }
    QVERIFY(pages.at(0).contains(u"cat2"_s));
    QVERIFY(pages.at(1).contains(u"red3"_s));
    QVERIFY(pages.at(2).contains(u"# No Word!"_s));
}

void ViewerWindowTest::printCommandThroughTheDialog()
{
    ThreeDictionaries data;
    CMainFrame frame;
    auto* view = new CMarkscopeView(data.doc);
    frame.setView(view);
    view->attachFrame(frame);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"chosen.pdf"_s);
    ScriptedDialogService dialogs;
    int minPage = -1, maxPage = -1;
    // Runs in place of the user's turn at the dialog. The cast relies on the print command opening
    // a QPrintDialog. The page limits are copied out because the dialog may be gone by the time
    // they are checked.
    dialogs.onNextDialog([&](QDialog& d) {
        auto& dialog = static_cast<QPrintDialog&>(d);
        minPage = dialog.minPage();
        maxPage = dialog.maxPage();
        // The print-to-file choice of a machine without printers.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        // Pages count from 1, one per record file in name order, so 2 to 3 is Colours and Sample,
        // without Animals.
        dialog.printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrint));
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 3);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Returns instead of skipping, because the page limits and the file have already been checked;
    // just the look inside the PDF is left out.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        return;
    const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(!text.contains(u"Animals のデータ"_s));
    QVERIFY(text.contains(u"Colours のデータ"_s));
    QVERIFY(text.contains(u"Sample のデータ"_s));
}

void ViewerWindowTest::nothingToPrintWithoutRecords()
{
    CMarkscopeDoc doc;
    ViewerTree tree;
    doc.setPathsForTesting(tree.paths());
    doc.reload();
    QTemporaryDir out;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(u"none.pdf"_s));
    // Without records there is no page, so printDocument must return false before it starts
    // painting: a QPainter begun on a PDF printer would already create the file.
    QVERIFY(!CMarkscopeView::printDocument(printer, doc));
    QVERIFY(!QFile::exists(out.filePath(u"none.pdf"_s)));
}

void ViewerWindowTest::printThroughTheDialogsFileField()
{
    ThreeDictionaries data;
    CMainFrame frame;
    auto* view = new CMarkscopeView(data.doc);
    frame.setView(view);
    view->attachFrame(frame);
    ScriptedDialogService dialogs;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"typed.pdf"_s);
    QString offered;
    dialogs.onNextDialog([&](QDialog& d) {
        // The dialog's own file field, as a person types into it; then its print button.
        auto* field = d.findChild<QLineEdit*>(u"filename"_s);
        // QVERIFY returns without a value and cannot stand in a lambda that returns an int. A
        // missing field therefore leaves offered empty, and that is reported after the command has
        // run.
        if (field) {
            offered = field->text();
            field->setText(pdf);
        }
        // Accepting through the dialog, not just returning a result code, lets it carry the typed
        // file name over to the printer as its print button would.
        d.accept();
        return d.result();
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrint));
    QVERIFY2(!offered.isEmpty(), "no file field in the print dialog");
    QVERIFY(QFileInfo(pdf).size() > 0);

    // A file that cannot be written is said, not passed over.
    ScriptedMessages messages;
    // The view keeps its printer between commands, and the direct command opens no dialog, so what
    // is set here is what gets used. The folder in the path does not exist, so the file cannot be
    // opened.
    view->printer().setOutputFormat(QPrinter::PdfFormat);
    view->printer().setOutputFileName(out.filePath(u"missing/folder/x.pdf"_s));
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrintDirect));
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Warning});
    // value(0) gives an empty string when no message was shown, so the check fails cleanly instead
    // of reading past the end.
    QVERIFY(messages.texts().value(0).startsWith(u"印刷を開始できませんでした。"_s));
}

void ViewerWindowTest::copiesOfAPdfFile()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ThreeDictionaries data;
    CMainFrame frame;
    auto* view = new CMarkscopeView(data.doc);
    frame.setView(view);
    view->attachFrame(frame);
    QTemporaryDir out;
    // Returns the dictionary name from each page's heading, in page order: a line "Animals のデータ"
    // gives "Animals". The empty item after the last form feed has no heading and adds nothing.
    // The result shows both how many copies were made and how they are ordered.
    const auto headings = [](const QString& pdf) {
        QStringList found;
        for (const QString& page : run(u"pdftotext"_s, {pdf, u"-"_s}).split(u'\f')) {
            const qsizetype at = page.indexOf(u" のデータ"_s);
            if (at > 0)
                found.append(page.left(at).split(u'\n').last());
        }
        return found;
    };

    // Two copies chosen in the print dialog, to a PDF file: both copies in the file, collated.
    ScriptedDialogService dialogs;
    const QString twice = out.filePath(u"twice.pdf"_s);
    QString problem;
    dialogs.onNextDialog([&](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>(u"filename"_s);
        auto* copies = d.findChild<QSpinBox*>(u"copies"_s);
        // No check macro can be used in here, so the trouble is noted in a string and reported
        // once the command has returned.
        if (!field || !copies) {
            problem = u"no file field or copies box in the print dialog"_s;
            return int(QDialog::Rejected);
        }
        field->setText(twice);
        copies->setValue(2);
        d.accept();
        return d.result();
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrint));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QStringList one = {u"Animals"_s, u"Colours"_s, u"Sample"_s};
    // Collated copies repeat the whole document: Animals, Colours, Sample, then the same three
    // again.
    QCOMPARE(headings(twice), one + one);

    // Uncollated when the dialog says so; a page range is copied as a whole.
    const QString pages = out.filePath(u"pages.pdf"_s);
    // This printer still has the PDF output chosen in the dialog, so just the file name, the count
    // and the collation change.
    view->printer().setOutputFileName(pages);
    view->printer().setCopyCount(3);
    view->printer().setCollateCopies(false);
    // Pages 2 and 3 in three uncollated copies make six pages: three of Colours, then three of
    // Sample.
    QVERIFY(CMarkscopeView::printDocument(view->printer(), data.doc, 2, 3));
    QCOMPARE(headings(pages),
        (QStringList{u"Colours"_s, u"Colours"_s, u"Colours"_s, u"Sample"_s, u"Sample"_s, u"Sample"_s}));

    // The preview shows one copy of each page whatever the copy count.
    int previewPages = -1;
    dialogs.onNextDialog([&](QDialog& d) {
        auto* preview = d.findChild<QPrintPreviewWidget*>();
        if (preview) {
            // Builds the pages at once; the scripted answer cannot count on the preview having
            // been painted before it asks for the page count.
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrintPreview));
    // The printer's copy count is still 3, so a preview that repeated the copies would show 9
    // pages. A result of -1 means that no preview widget was found.
    QCOMPARE(previewPages, 3);
}

// QFontInfo reports the face that was really matched and not the one asked for, so a substitute
// that is not installed shows up here. Noto Serif CJK is accepted as well as the IPA faces.
void ViewerWindowTest::blockFontsAreTheIpaFaces()
{
    // Without the substitutes every face falls to the default sans font.
    const QString proportional =
        QFontInfo(BlockPainter::makeFont(blockFont(BlockFont::Large, BlockDevice::Screen))).family();
    const QString fixed = QFontInfo(BlockPainter::makeFont(blockFont(BlockFont::Small, BlockDevice::Printer))).family();
    QVERIFY2(proportional == u"IPAPMincho"_s || proportional.startsWith(u"Noto Serif CJK"_s), qPrintable(proportional));
    QVERIFY2(fixed == u"IPAMincho"_s || fixed.startsWith(u"Noto Serif CJK"_s), qPrintable(fixed));
}

void ViewerWindowTest::listsFitTheBlockAndThePage()
{
    // The lists are 35 rows of the base font's cell + 50 below d = 600: on screen they must end
    // inside the 14000-twip block, on paper inside the A4 landscape page (11906 twips).
    QImage screen(100, 100, QImage::Format_RGB32);
    QPainter onScreen(&screen);
    onScreen.setTransform(BlockPainter::twipsTransform(screen));
    // The line height is measured through the painter, so the twips transform has to be set before
    // the BlockPainter is made.
    const int screenLh = BlockPainter(onScreen, BlockDevice::Screen).lineHeight();
    QVERIFY2(600 + 35 * screenLh <= 14000, qPrintable(QString::number(screenLh)));
    // Together the two checks leave a narrow range: at least 360 twips, and at most 382, since
    // (14000 - 600) / 35 = 382.8. The 10 twips below 370 allow for rounding of the font's height.
    QVERIFY(screenLh >= 320 + 50 - 10);

    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(u"lh.pdf"_s));
    QPainter onPaper(&printer);
    onPaper.setTransform(BlockPainter::twipsTransform(printer));
    const int paperLh = BlockPainter(onPaper, BlockDevice::Printer).lineHeight();
    QVERIFY2(600 + 35 * paperLh <= 11906, qPrintable(QString::number(paperLh)));
    // On paper the range is 280 to 323 twips, as (11906 - 600) / 35 = 323.03.
    QVERIFY(paperLh >= 240 + 50 - 10);
}

void ViewerWindowTest::textsStayInsideTheirCells_data()
{
    // The device travels as an int and is turned back into a BlockDevice by the test.
    QTest::addColumn<int>("device");
    QTest::addRow("screen") << int(BlockDevice::Screen);
    QTest::addRow("printer") << int(BlockDevice::Printer);
}

void ViewerWindowTest::textsStayInsideTheirCells()
{
    QFETCH(int, device);
    ScriptedMessages messages;
    LongTexts data;
    QCOMPARE(data.doc.recordFileCount(), 1);
    // Drawn with the fonts the viewer ships with, at the device's own resolution.
    QImage screen(100, 100, QImage::Format_RGB32);
    // 3780 dots per metre are 96 dpi. The resolution has to be set before painting starts, since
    // the twips transform and the text widths follow from it.
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(u"cells.pdf"_s));
    QPainter painter;
    // Just the device under test is begun, so the screen row writes no PDF file.
    QVERIFY(device == int(BlockDevice::Screen) ? painter.begin(&screen) : painter.begin(&printer));
    painter.setTransform(BlockPainter::twipsTransform(*painter.device()));
    BlockPainter blocks(painter, BlockDevice(device));
    BlockContext context;
    context.device = BlockDevice(device);
    context.lineHeight = blocks.lineHeight();
    // A fixed time keeps the drawn date the same on every run, and its two-digit parts make it as
    // long as it can get.
    context.now = QDateTime(QDate(2026, 12, 20), QTime(23, 58, 58));
    context.learner = data.doc.learner();
    const QList<BlockStep> steps = blockSteps(data.doc.results(), 0, context);
    const BlockCells cells{BlockDevice(device), blocks.lineHeight()};
    int texts = 0;
    QStringList numbers;
    for (const BlockStep& step : steps) {
        if (step.kind != BlockStep::Kind::Text || step.text.isEmpty())
            continue;
        ++texts;
        // textBox gives the area that the text takes up when drawn, while step.a is the corner
        // from which its cell is found. Comparing the two shows a text that grows out of its cell
        // even when its start is right.
        const QRectF box = blocks.textBox(step, 0);
        const QRect cell = cells.cellOf(step.a);
        QVERIFY2(QRectF(cell).contains(box), qPrintable(u"%1: %2,%3 … %4,%5 outside %6,%7 … %8,%9"_s.arg(step.text)
                                                            .arg(box.left())
                                                            .arg(box.top())
                                                            .arg(box.right())
                                                            .arg(box.bottom())
                                                            .arg(cell.left())
                                                            .arg(cell.top())
                                                            .arg(cell.right())
                                                            .arg(cell.bottom())));
        if (step.text == u"123456"_s || step.text == u"1201"_s)
            numbers.append(step.text);
    }
    painter.end();
    // Guards the loop above: with few or no text steps it would pass without having checked much.
    QVERIFY(texts > 100);
    // The numbers are there whole, in a narrower face, not cut.
    QVERIFY(numbers.contains(u"123456"_s));
    QVERIFY(numbers.contains(u"1201"_s));
}

void ViewerWindowTest::nothingSpillsBetweenTheElements_data()
{
    // Each gap lies 20 twips clear of the edges on both sides, so border lines are not counted. On
    // screen the recent list ends at 6600 and the missed words start at 7000, which gives 6620 to
    // 6980.
    QTest::addColumn<int>("device");
    QTest::addColumn<QList<QRect>>("gaps");
    // Between the two lists, and between the missed words and the name box and charts (where a
    // long word's white background blanked the learner's name on paper).
    QTest::addRow("screen") << int(BlockDevice::Screen)
                            << QList<QRect>{QRect(QPoint(6620, 600), QPoint(6980, 13000)),
                                   QRect(QPoint(11020, 600), QPoint(11380, 13000))};
    QTest::addRow("printer") << int(BlockDevice::Printer)
                             << QList<QRect>{QRect(QPoint(5420, 600), QPoint(5780, 11000)),
                                    QRect(QPoint(9220, 600), QPoint(9580, 11000))};
}

void ViewerWindowTest::nothingSpillsBetweenTheElements()
{
    QFETCH(int, device);
    QFETCH(QList<QRect>, gaps);
    ScriptedMessages messages;
    LongTexts data;
    // 150 dpi: fine enough to see a glyph's stroke in a gap of 360 twips.
    QImage image(kBlockWidthTwips * 150 / 1440, kBlockHeightTwips * 150 / 1440, QImage::Format_RGB32);
    // 5906 dots per metre are 150 dpi, matching the image size above. At that resolution a gap of
    // 360 twips is about 37 pixels wide. The resolution must be set before the transform is taken
    // from the image.
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    // A new QImage has undefined pixels, and leftover dark ones would be counted as spilled text.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(BlockPainter::twipsTransform(image));
    if (device == int(BlockDevice::Screen))
        CMarkscopeView::paintBlocks(painter, data.doc, QRect(0, 0, kBlockWidthTwips, kBlockHeightTwips));
    else
        CMarkscopeView::paintPage(painter, data.doc, 1);
    painter.end();
    // No tolerance here: one dark pixel in a gap is a failure.
    for (const QRect& gap : gaps)
        QCOMPARE(darkPixels(image, gap), 0);
    // The name is drawn, not blanked.
    const QRect nameBox = device == int(BlockDevice::Screen) ? QRect(QPoint(11440, 1040), QPoint(19960, 1560))
                                                             : QRect(QPoint(9640, 940), QPoint(15960, 1660));
    // Empty gaps alone would also pass if nothing had been drawn. The area is 40 twips inside the
    // name box on each side, so its frame does not add to the count.
    QVERIFY(darkPixels(image, nameBox) > 200);
}

void ViewerWindowTest::printedTextsStayInsideTheirCells()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ScriptedMessages messages;
    LongTexts data;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"long.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(CMarkscopeView::printDocument(printer, data.doc));
    // Word boxes in points: 20 twips each.
    const QString html = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // One match per word: groups 1 to 4 are the left, top, right and bottom of its box, group 5
    // its text.
    const QRegularExpression word(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    struct Word
    {
        QRectF box; // twips
        QString text;
    };
    QList<Word> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        // A point is 1/72 inch and a twip 1/1440, so an x of 110 points becomes 2200 twips, the
        // left edge of the number column on paper.
        const auto twips = [&](int i) { return m.captured(i).toDouble() * 20; };
        words.append({QRectF(QPointF(twips(1), twips(2)), QPointF(twips(3), twips(4))), m.captured(5)});
    }
    QVERIFY2(words.size() > 50, qPrintable(html.left(2000)));
    int numbers = 0, cut = 0;
    for (const Word& w : std::as_const(words)) {
        // The six-digit number of the recent list: its own word, between its dotted lines.
        if (w.text == u"123456"_s && w.box.left() < 5400) {
            // Just the recent list is counted, as it ends at 5400; the same number in the missed
            // list lies further right. The column bounds 2200 and 2700 are those of the printer's
            // recent list in BlockCells.
            ++numbers;
            QVERIFY2(
                w.box.left() >= 600 + 1600 && w.box.right() <= 600 + 2100, qPrintable(QString::number(w.box.left())));
        }
        // The long word, cut with an ellipsis inside each list.
        if (w.text.startsWith(u"incompre"_s)) {
            ++cut;
            // The ellipsis shows that the word was shortened on purpose and not just clipped at
            // the edge. It must end by 5100 in the recent list, where the word column stops, and
            // by 9200 in the missed list, which is that list's right edge.
            QVERIFY(w.text.endsWith(u"…"_s));
            QVERIFY(w.box.right() <= (w.box.left() < 5400 ? 600 + 4500 : 9200));
        }
        // If the number ran into its neighbour, pdftotext would report both as one word, so any
        // word containing it must be the number alone.
        QVERIFY2(!w.text.contains(u"123456"_s) || w.text == u"123456"_s, qPrintable(w.text));
    }
    // 33 of the 34 recent answers and the most missed word.
    QCOMPARE(numbers, 33);
    // The long word appears beside each of those 33 answers and once more in the missed list,
    // where its 1,201 misses share a single row.
    QCOMPARE(cut, 33 + 1);
}

// Makes the QApplication that the windows, fonts and printers in these tests need before running
// the slots.
QTEST_MAIN(ViewerWindowTest)
#include "tst_viewer_window.moc"
