#include "gui/ApplicationLook.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Markscope/BlockPainter.h"
#include "Markscope/CMainFrame.h"
#include "Markscope/CMarkscopeDoc.h"
#include "Markscope/CMarkscopeView.h"
#include "Markscope/MarkscopeCommands.h"
#include "markscope/ViewerTree.h"
#include "support/ScriptedMessages.h"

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
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

QStringList describe(const QMenu* menu)
{
    QStringList result;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            result.append(u"-"_s);
        else if (a->menu())
            result.append(a->text() + u">"_s);
        else
            result.append(a->text());
    }
    return result;
}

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
    ViewerTree tree;
    CMarkscopeDoc doc;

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

} // namespace

class ViewerWindowTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameMenusToolbarAndLook();
    void viewScrollsOverTheBlocks();
    void emptyMessageInTheMiddle();
    void contextMenu119();
    void printsOneA4LandscapePagePerRecordFile();
    void printCommandThroughTheDialog();
    void nothingToPrintWithoutRecords();
    void blockFontsAreTheIpaFaces();
    void listsFitTheBlockAndThePage();
    void printThroughTheDialogsFileField();
};

void ViewerWindowTest::initTestCase()
{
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
    QCOMPARE(describe(frame.menuBar()->actions().at(0)->menu()),
        (QStringList{u"印刷(&P)...\tCtrl+P"_s, u"印刷プレビュー(&V)"_s, u"プリンターの設定..."_s, u"-"_s,
            u"アプリケーションの終了(&X)"_s}));
    QCOMPARE(describe(frame.menuBar()->actions().at(2)->menu()),
        (QStringList{u"テストファイル一覧(&S)"_s, u"ユーザー選択(&C)"_s}));
    constexpr int kBar = CommandTable::kSeparator;
    QCOMPARE(frame.buttonsOf(frame.standardToolBar()), (QList<int>{57607, kBar, 32772, 32774, kBar, 57664}));
    QCOMPARE(frame.standardToolBar()->windowTitle(), u"標準"_s);
    QCOMPARE(frame.commands().action(MarkscopeCommands::kPrint)->shortcut(), QKeySequence(u"Ctrl+P"_s));
    // A normal window: resizable and with a maximise box.
    QVERIFY(frame.minimumSize() != frame.maximumSize());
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
    QCOMPARE(view->scrollSizeTwips(), QSize(20600, 3 * 14000));
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QCOMPARE(frame.windowTitle(), u"レクスフォリオ ― 成績表示　User：Ann  Lee"_s);
    const int dpi = view->viewport()->logicalDpiY();
    QCOMPARE(view->verticalScrollBar()->maximum(), 3 * 14000 * dpi / 1440 - view->viewport()->height());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(view->scrollPositionTwips().y() > 28000 - 14000);

    // A reload with fewer files shrinks the scroll range.
    QFile::remove(data.tree.paths().dataFolder + u"Ann/Sample.dat"_s);
    data.doc.reload();
    QCOMPARE(view->scrollSizeTwips(), QSize(20600, 2 * 14000));
}

void ViewerWindowTest::emptyMessageInTheMiddle()
{
    CMarkscopeDoc doc;
    ViewerTree tree;
    doc.setPathsForTesting(tree.paths());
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
    QVERIFY(maxX > minX);
    QVERIFY(std::abs((minX + maxX) / 2 - image.width() / 2) < 12);
    QVERIFY(std::abs((minY + maxY) / 2 - image.height() / 2) < 12);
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
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &event);
    QMenu* menu = view->findChild<QMenu*>(u"menu119"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(
        describe(menu), (QStringList{u"切り取り(&T)\tCtrl+X"_s, u"コピー(&C)\tCtrl+C"_s, u"貼り付け(&P)\tCtrl+V"_s}));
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

    const QString info = run(u"pdfinfo"_s, {pdf});
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+3\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"_s)),
        qPrintable(info));
    const QStringList pages = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
    QVERIFY(pages.size() >= 3);
    const QStringList headings = {u"Animals のデータ"_s, u"Colours のデータ"_s, u"Sample のデータ"_s};
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(pages.at(p).contains(headings.at(p)), qPrintable(pages.at(p)));
        QVERIFY(pages.at(p).contains(u"最近の成績"_s));
        QVERIFY(pages.at(p).contains(u"間違いの多い単語"_s));
        QVERIFY(pages.at(p).contains(u"１回あたりの正解率"_s));
        QVERIFY(pages.at(p).contains(u"2学年"_s));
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
    dialogs.onNextDialog([&](QDialog& d) {
        auto& dialog = static_cast<QPrintDialog&>(d);
        minPage = dialog.minPage();
        maxPage = dialog.maxPage();
        // The print-to-file choice of a machine without printers.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrint));
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 3);
    QVERIFY(QFileInfo(pdf).size() > 0);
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
        if (field) {
            offered = field->text();
            field->setText(pdf);
        }
        d.accept();
        return d.result();
    });
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrint));
    QVERIFY2(!offered.isEmpty(), "no file field in the print dialog");
    QVERIFY(QFileInfo(pdf).size() > 0);

    // A file that cannot be written is said, not passed over.
    ScriptedMessages messages;
    view->printer().setOutputFormat(QPrinter::PdfFormat);
    view->printer().setOutputFileName(out.filePath(u"missing/folder/x.pdf"_s));
    QVERIFY(frame.commands().execute(MarkscopeCommands::kPrintDirect));
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Warning});
    QVERIFY(messages.texts().value(0).startsWith(u"印刷を開始できませんでした。"_s));
}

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
    const int screenLh = BlockPainter(onScreen, BlockDevice::Screen).lineHeight();
    QVERIFY2(600 + 35 * screenLh <= 14000, qPrintable(QString::number(screenLh)));
    QVERIFY(screenLh >= 320 + 50 - 10);

    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(u"lh.pdf"_s));
    QPainter onPaper(&printer);
    onPaper.setTransform(BlockPainter::twipsTransform(printer));
    const int paperLh = BlockPainter(onPaper, BlockDevice::Printer).lineHeight();
    QVERIFY2(600 + 35 * paperLh <= 11906, qPrintable(QString::number(paperLh)));
    QVERIFY(paperLh >= 240 + 50 - 10);
}

QTEST_MAIN(ViewerWindowTest)
#include "tst_viewer_window.moc"
