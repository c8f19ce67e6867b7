/*
 * Tests the wallpaper dialog in two ways: through the assembled program, with Ctrl+G pressed in
 * the main frame, and alone, built on a path and grabbed as an image. The first way uses
 * pressCtrlG(), which returns the path the opened CDlgPicture was given and so tells which folder
 * was chosen. The second compares pixels with the colours of quarters() or counts dark pixels
 * where message text would stand. init() builds a new StudyFixture in m_study for each test and
 * cleanup() destroys it, so the folder helpers work only between the two.
 */
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgPicture.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "lexfolio/StudyFixture.h"
#include "support/Pixels.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;

namespace {

// How far a shown colour may be from the picture's own (the JPEG pictures are small).
constexpr int kColourTolerance = 40;

// A picture whose four quarters differ, so that a shifted or scaled drawing shows.
QImage quarters(QSize size)
{
    // For 120 x 80 the borders lie at x = 60 and y = 40: red top left, green top right, blue
    // bottom left, black bottom right.
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, x < w ? (y < h ? Qt::red : Qt::blue) : (y < h ? Qt::green : Qt::black));
    return image;
}

} // namespace

class TestWallpaper final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<>> m_study;

    QString sharedFolder() const { return m_study->doc->paths().wallpaperFolder; }
    QString ownFolder() const { return m_study->doc->paths().startFolder + u"Pic/"_s; }

    // Ctrl+G as the learner presses it; the path the dialog was given, empty when none showed.
    QString pressCtrlG()
    {
        QString shown;
        // The handler has to be queued before the key press, because the dialog opens and closes
        // while the key is handled and shown is returned straight after.
        m_study->dialogs->onNextDialog([&](QDialog& dialog) {
            if (auto* picture = qobject_cast<CDlgPicture*>(&dialog))
                shown = picture->picturePath();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        m_study->frame->activateWindow();
        QTest::keyClick(m_study->frame.get(), Qt::Key_G, Qt::ControlModifier);
        return shown;
    }

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    void init()
    {
        m_study.emplace();
        // The main window as the program puts it together.
        m_study->assemble();
        QVERIFY(m_study->showFrame());
        // Drops whatever was reported during the set-up, so that a test sees only its own
        // messages.
        m_study->messages.clear();
    }

    void cleanup() { m_study.reset(); }

    void folderOfThePicture_data()
    {
        QTest::addColumn<bool>("inShared");
        QTest::addColumn<bool>("inOwn");
        QTest::addColumn<bool>("fromShared");
        QTest::addRow("shared folder first") << true << true << true;
        QTest::addRow("own folder when the shared one lacks it") << false << true << false;
        // With the file in neither place the dialog still gets a path, the one in the own folder.
        QTest::addRow("own folder when neither has it") << false << false << false;
    }
    void folderOfThePicture()
    {
        QFETCH(bool, inShared);
        QFETCH(bool, inOwn);
        QFETCH(bool, fromShared);
        const QString name = u"Bay.jpg"_s;
        if (inShared)
            QVERIFY(quarters(QSize(8, 8)).save(sharedFolder() + name));
        if (inOwn)
            QVERIFY(quarters(QSize(8, 8)).save(ownFolder() + name));
        m_study->doc->settings.viewBackground = name;

        QCOMPARE(pressCtrlG(), (fromShared ? sharedFolder() : ownFolder()) + name);
        QCOMPARE(m_study->dialogs->dialogTitles(), QStringList{u"壁紙"_s});
        QCOMPARE(m_study->dialogs->unexpectedDialogs(), 0);
    }

    void nothingInTestMode()
    {
        // The picture exists, so its absence cannot be the reason that no dialog opens.
        QVERIFY(quarters(QSize(8, 8)).save(ownFolder() + u"Bay.jpg"_s));
        m_study->doc->settings.viewBackground = u"Bay.jpg"_s;
        m_study->view->StartTest();
        QVERIFY(m_study->view->testMode());
        QCOMPARE(pressCtrlG(), QString());
        QVERIFY(m_study->dialogs->dialogTitles().isEmpty());
        // The handler queued by pressCtrlG() is still waiting, which shows that no dialog took it.
        QCOMPARE(m_study->dialogs->pendingHandlers(), 1);
        QVERIFY(m_study->messages.shown().isEmpty());
    }

    void pictureAtItsOwnSize()
    {
        const QImage image = quarters(QSize(120, 80));
        const QString path = ownFolder() + u"Quarters.png"_s;
        QVERIFY(image.save(path));
        // The dialog is never shown here; isHidden() still tells a widget that was hidden on
        // purpose from one whose parent is not visible yet.
        CDlgPicture dialog(path);
        QCOMPARE(dialog.windowTitle(), u"壁紙"_s);
        // The buttons and the path are there but never seen.
        for (const int id : {TemplateDialog::kOkId, TemplateDialog::kCancelId, CDlgPicture::kPathId})
            QVERIFY(dialog.widget(id)->isHidden());
        QCOMPARE(dialog.control<QLabel>(CDlgPicture::kPathId)->text(), path);

        const QImage shot = dialog.grab().toImage();
        // Shows that the dialog did not shrink to the picture, and leaves room for the background
        // samples further down.
        QVERIFY(shot.width() > 2 * image.width() && shot.height() > 2 * image.height());
        // The points lie two or three pixels inside the edges of a quarter, such as 57 and 62
        // around the border at 60, so a slight shift or scaling changes a colour.
        const std::pair<QPoint, QColor> samples[] = {
            {QPoint(2, 2), Qt::red},
            {QPoint(57, 37), Qt::red},
            {QPoint(62, 2), Qt::green},
            {QPoint(117, 37), Qt::green},
            {QPoint(2, 77), Qt::blue},
            {QPoint(117, 77), Qt::black},
        };
        for (const auto& [point, colour] : samples)
            QVERIFY2(
                isNear(shot.pixelColor(point), colour, kColourTolerance), qPrintable(shot.pixelColor(point).name()));
        // Beyond the picture the dialog's own background, and no message.
        const QColor background = dialog.palette().color(QPalette::Window);
        QVERIFY(isNear(shot.pixelColor(125, 40), background, kColourTolerance));
        QVERIFY(isNear(shot.pixelColor(60, 85), background, kColourTolerance));
        // The area starts 4 pixels beyond the picture's lower right corner and ends 4 pixels
        // before the dialog's edges; message text in it would count as dark pixels.
        QCOMPARE(darkPixels(shot, QRect(image.width() + 4, image.height() + 4, shot.width() - image.width() - 8,
                                      shot.height() - image.height() - 8)),
            0);
    }

    void messageWithoutPicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("no file") << u"Missing.jpg"_s;
        QTest::addRow("a file that is no picture") << u"Broken.jpg"_s;
        QTest::addRow("no name: the folder itself") << QString();
    }
    void messageWithoutPicture()
    {
        QFETCH(QString, file);
        QFile broken(ownFolder() + u"Broken.jpg"_s);
        // Written for every row, though only the second one opens it: the suffix says JPEG, but
        // the bytes do not decode.
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        CDlgPicture dialog(ownFolder() + file);
        QVERIFY(dialog.picture().isNull());
        const QImage shot = dialog.grab().toImage();
        // A band 20 pixels high at half the height, over the middle third of the width. The
        // message must leave more than 20 dark pixels in it, and none from the top down to 4
        // pixels above it.
        const QRect middle(shot.width() / 3, shot.height() / 2 - 10, shot.width() / 3, 20);
        QVERIFY(darkPixels(shot, middle) > 20);
        QCOMPARE(darkPixels(shot, QRect(0, 0, shot.width(), middle.top() - 4)), 0);
    }
};

QTEST_MAIN(TestWallpaper)
#include "tst_wallpaper.moc"
