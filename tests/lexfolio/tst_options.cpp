/*
 * Opens the options sheet from an assembled main window and checks what its three pages show, when
 * they change the learner's settings and what is then stored. Each test gets a new StudyFixture
 * for the learner Ann and an empty store. runOptions() queues a handler that acts as the learner,
 * triggers the options action and returns once the sheet is closed, so checks inside the handler
 * see the open sheet and those after it see the outcome. The document's settings and the stored
 * values are checked separately, as Apply changes the former at once while the way of closing
 * decides about the latter.
 */
#include "core/authoring/DictionaryWriter.h"
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgTab01.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/CMainFrame.h"
#include "Lexfolio/CPrtPG1.h"
#include "Lexfolio/CPrtPG2.h"
#include "Lexfolio/CPrtPG3.h"
#include "Lexfolio/CPrtSheet.h"
#include "Lexfolio/LexfolioCommands.h"
#include "Lexfolio/MainWindow.h"
#include "lexfolio/StudyFixture.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;

namespace {

// How far a shown colour may be from the picture's own.
constexpr int kColourTolerance = 24;

void clearStore()
{
    SettingsStore::studyProgram()->clear();
}

// What the store holds for Ann, by value name.
QVariantMap storedForAnn()
{
    // A settings object of its own, so the values come from the store and not from the document's
    // copy.
    const std::unique_ptr<QSettings> s = SettingsStore::studyProgram();
    // Within the group the keys are relative, giving plain names such as "View_BK". A learner with
    // nothing stored gives an empty map.
    s->beginGroup(SettingsStore::userGroup(u"Ann"_s));
    QVariantMap values;
    for (const QString& key : s->childKeys())
        values.insert(key, s->value(key));
    return values;
}

// JPEG is lossy even at quality 100, so tests compare the colours with kColourTolerance and not
// exactly.
void writePicture(const QString& path, QColor colour, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "JPG", 100));
}

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// Chooses an entry of a combo box's list as a learner does, with the arrow keys.
void choose(QComboBox* box, const QString& text)
{
    // Gives -1 for a text that is not in the list, and the check then leaves before a key is
    // pressed.
    const int target = box->findText(text);
    QVERIFY(target >= 0);
    box->setFocus();
    // Presses one arrow key per step towards the target. Keys are used because setCurrentIndex()
    // does not emit the signals of a choice made by the user. With typed text and no current entry
    // the index is -1, so Down is pressed. The bound of count() + 1 presses ends the loop if the
    // box does not react.
    for (int i = 0; i <= box->count() && box->currentIndex() != target; ++i)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentText(), text);
}

// Eight words, the fewest a dictionary may hold; the first is "kiwi".
QList<WordEntry> eightWords()
{
    QList<WordEntry> entries;
    for (const QString& word :
        {u"kiwi"_s, u"fig"_s, u"plum"_s, u"pear"_s, u"lime"_s, u"date"_s, u"sloe"_s, u"yuzu"_s}) {
        WordEntry e;
        // The size is read before the entry is appended, so the numbers run from 1 to 8.
        e.number = static_cast<std::int32_t>(entries.size() + 1);
        e.word = word;
        e.meaning = u"果物"_s + QString::number(e.number);
        // The carets enclose the word to be coloured and are not shown: "An ^kiwi^ a day." appears
        // as "An kiwi a day.".
        e.example = u"An ^%1^ a day."_s.arg(word);
        e.exampleTranslation = u"一日一個の^%1^。"_s.arg(e.meaning);
        entries.append(e);
    }
    return entries;
}

// Counts the paint events that draw all of a widget (the clock alone draws only its own part).
class PaintCounter final : public QObject
{
public:
    // The widget becomes the parent and deletes the counter, so a test can create one with new and
    // leave it.
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    // Public so that a test can set it back to 0 just before the step it wants to measure.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A partial repaint has a smaller rectangle than the widget and is not counted.
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->rect() == m_widget->rect())
            ++count;
        // Lets the event go on to the widget; returning true would keep it from being painted.
        return false;
    }

private:
    QWidget* m_widget;
};

} // namespace

class TestOptions final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<>> m_study;

    // Pictures are looked up in this shared folder and in the program's own "Pic/". File names are
    // appended directly, so the folder paths have to end with a slash.
    QString wallpaperFolder() const { return m_study->doc->paths().wallpaperFolder; }
    QString defaultPictureFolder() const { return m_study->doc->paths().startFolder + u"Pic/"_s; }
    QString soundFolder() const { return m_study->doc->paths().startFolder + u"BGM/"_s; }

    // Runs the options command with handler in the learner's place; returns the sheet's result.
    int runOptions(std::function<int(CPrtSheet&)> handler)
    {
        // Stays -1 if no sheet of the expected kind opens.
        int result = -1;
        m_study->dialogs->onNextDialog([&](QDialog& dialog) {
            // Any other dialog is rejected without calling the handler, so a test cannot act on
            // the wrong window.
            auto* sheet = qobject_cast<CPrtSheet*>(&dialog);
            if (!sheet)
                return int(QDialog::Rejected);
            result = handler(*sheet);
            return result;
        });
        // "オプション(&O)" as the menu item or the toolbar button sends it.
        m_study->commands->updateAll();
        // Looked up by object name after updateAll() has brought the enabled states up to date.
        QAction* options = m_study->frame->findChild<QAction*>(u"cmd32801"_s);
        // QVERIFY leaves with a plain return, which a function returning int does not allow. The
        // lambda gives it a void function to leave; a failure is recorded, but the code after the
        // lambda still runs. The handlers below use the same form.
        [&] { QVERIFY(options && options->isEnabled()); }();
        options->trigger();
        // A handler still waiting here would mean that the command opened no dialog.
        [&] { QCOMPARE(m_study->dialogs->pendingHandlers(), 0); }();
        return result;
    }

    // The click closes the sheet, so the result can be read right after it and serves as the
    // handler's return value.
    static int press(CPrtSheet& sheet, int buttonId)
    {
        sheet.button(buttonId)->click();
        return sheet.result();
    }

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    void init()
    {
        // Builds a new fixture for each test, so no settings or files pass from one to the next.
        m_study.emplace();
        // The first name is also the store group that storedForAnn() reads.
        m_study->doc->profile.firstName = u"Ann"_s;
        m_study->doc->profile.lastName = u"Lee"_s;
        // Done before the main window is assembled, so the window starts with an empty store.
        clearStore();

        // The main window as the program puts it together.
        m_study->assemble();
        // Messages shown while assembling are dropped, so that tests see only their own.
        m_study->messages.clear();
    }

    void cleanup()
    {
        // The fixture goes first; what it might still write while closing is then cleared as well.
        m_study.reset();
        clearStore();
    }

    void sheetAndPages()
    {
        m_study->view->StartTest();
        m_study->commands->updateAll();
        // "オプション(&O)" is always there, also during a test.
        QVERIFY(m_study->commands->action(Cmd::kOptions)->isEnabled());
        m_study->view->StopTest();

        runOptions([](CPrtSheet& sheet) {
            [&] {
                QCOMPARE(sheet.windowTitle(), u"オプション設定"_s);
                QCOMPARE(sheet.tabs()->count(), 3);
                QCOMPARE(sheet.tabs()->tabText(0), u"画像"_s);
                QCOMPARE(sheet.tabs()->tabText(1), u"音楽"_s);
                QCOMPARE(sheet.tabs()->tabText(2), u"フォント"_s);
                QCOMPARE(sheet.button(CPrtSheet::kOkId)->text(), u"OK"_s);
                QCOMPARE(sheet.button(CPrtSheet::kCancelId)->text(), u"キャンセル"_s);
                // Only the page on show has read the settings.
                QVERIFY(sheet.picturePage()->initialized());
                // A page reads the settings when it is first shown. savingRules() depends on this:
                // OK must not write values from a page that was not opened.
                QVERIFY(!sheet.soundPage()->initialized());
                QVERIFY(!sheet.colourPage()->initialized());
                // Nothing has been changed yet, so there is nothing to apply.
                QVERIFY(!sheet.button(CPrtSheet::kApplyId)->isEnabled());
                // The larger font of the pages' own labels and boxes.
                QCOMPARE(sheet.picturePage()->fileNameBox()->font().pixelSize(), 18);
                sheet.tabs()->setCurrentIndex(1);
                QVERIFY(sheet.soundPage()->initialized());
                QCOMPARE(sheet.soundPage()->switchBox(CPrtPG2::kWordId)->font().pixelSize(), 18);
                QCOMPARE(sheet.soundPage()->trackLabel(CPrtPG2::kRateLabelId)->font().pixelSize(), 18);
            }();
            return press(sheet, CPrtSheet::kCancelId);
        });
        QCOMPARE(m_study->dialogs->dialogTitles(), QStringList{u"オプション設定"_s});
        QVERIFY(m_study->messages.shown().isEmpty());
    }

    void pictureList_data()
    {
        QTest::addColumn<QStringList>("shared");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("listed");
        // A single picture in the two folders together gives an empty list; entries appear from
        // two on.
        QTest::addRow("one picture in both folders together")
            << QStringList{} << QStringList{u"b.jpg"_s} << QStringList{};
        QTest::addRow("two pictures, one in each folder")
            << QStringList{u"b.jpg"_s} << QStringList{u"a.jpg"_s} << QStringList{u"a.jpg"_s, u"b.jpg"_s};
        QTest::addRow("a picture in both folders is listed twice")
            << QStringList{u"Sea.jpg"_s} << QStringList{u"Sea.jpg"_s} << QStringList{u"Sea.jpg"_s, u"Sea.jpg"_s};
        // Sorting ignores case: by character codes "B.jpg" would come before "a.jpg".
        QTest::addRow("only jpg names, in any case, sorted")
            << QStringList{u"c.JPG"_s, u"notes.txt"_s, u"d.png"_s} << QStringList{u"B.jpg"_s, u"a.jpg"_s}
            << QStringList{u"a.jpg"_s, u"B.jpg"_s, u"c.JPG"_s};
    }
    void pictureList()
    {
        QFETCH(QStringList, shared);
        QFETCH(QStringList, own);
        QFETCH(QStringList, listed);
        // Empty files are enough, as the list goes by names and does not open the pictures.
        for (const QString& name : shared)
            QVERIFY(writeFile(wallpaperFolder() + name, {}));
        for (const QString& name : own)
            QVERIFY(writeFile(defaultPictureFolder() + name, {}));
        // This name is in neither folder, yet the box must show it as text without adding it to
        // the list.
        m_study->doc->settings.viewBackground = u"Current.jpg"_s;

        runOptions([&](CPrtSheet& sheet) {
            QComboBox* box = sheet.picturePage()->fileNameBox();
            [&] {
                QCOMPARE(items(box), listed);
                QCOMPARE(box->currentText(), u"Current.jpg"_s);
            }();
            return press(sheet, CPrtSheet::kCancelId);
        });
    }

    void previewAndChoice()
    {
        // The same name with a different colour in each folder, so the colour of the preview tells
        // which file was used.
        writePicture(wallpaperFolder() + u"Both.jpg"_s, Qt::red);
        writePicture(defaultPictureFolder() + u"Both.jpg"_s, Qt::blue);
        writePicture(defaultPictureFolder() + u"Own.jpg"_s, Qt::green);
        // An empty file with a picture's name: it can be listed and chosen but not read as an
        // image.
        QVERIFY(writeFile(defaultPictureFolder() + u"Broken.jpg"_s, {}));
        m_study->doc->settings.viewBackground = u"Both.jpg"_s;

        runOptions([&](CPrtSheet& sheet) {
            CPrtPG1* page = sheet.picturePage();
            QComboBox* box = page->fileNameBox();
            QWidget* frame = page->previewFrame();
            const auto shot = [&] { return frame->grab().toImage(); };
            [&] {
                // The shared folder's picture wins, stretched over the whole frame.
                QImage image = shot();
                // Points just inside two opposite corners and in the centre. A picture that was
                // merely centred or kept its proportions could miss a corner.
                for (const QPoint p : {QPoint(1, 1), image.rect().center(), image.rect().bottomRight() - QPoint(1, 1)})
                    QVERIFY2(
                        isNear(image.pixelColor(p), Qt::red, kColourTolerance), qPrintable(image.pixelColor(p).name()));

                // Opening the list is no choice; typing neither previews nor counts as a change.
                QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
                box->hidePopup();
                QVERIFY(!page->isModified());
                QTest::keyClicks(box, u"x"_s);
                QVERIFY(!page->isModified());

                // Choosing from the list does both; the own folder is the fall-back.
                choose(box, u"Own.jpg"_s);
                // Only a choice from the list sets the mark, and the mark in turn enables Apply.
                QVERIFY(page->isModified());
                QVERIFY(sheet.button(CPrtSheet::kApplyId)->isEnabled());
                image = shot();
                QVERIFY(isNear(image.pixelColor(image.rect().center()), Qt::green, kColourTolerance));

                // A file that is no picture shows the message in the middle of the frame.
                choose(box, u"Broken.jpg"_s);
                image = shot();
                // A band 24 pixels high around the centre and half the frame wide. A frame of 200
                // by 150 gives x 50, y 63, width 100.
                const QRect middle(image.width() / 4, image.height() / 2 - 12, image.width() / 2, 24);
                QVERIFY(darkPixels(image, middle) > 20);
                // No dark pixel near the top left corner, so the message is centred and no rest of
                // the earlier picture remains.
                QCOMPARE(darkPixels(image, QRect(4, 4, image.width() / 4, image.height() / 4)), 0);
            }();
            return press(sheet, CPrtSheet::kOkId);
        });
        // OK takes the name over although the file cannot be shown.
        QCOMPARE(m_study->doc->settings.viewBackground, u"Broken.jpg"_s);
        // An unknown name is kept as it is: the players deal with it.
        QCOMPARE(storedForAnn().value(u"View_BK"_s).toString(), u"Broken.jpg"_s);
    }

    void soundPage_data()
    {
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("listed");
        // The same rule as for the pictures: a single file gives no list.
        QTest::addRow("one sound: no list") << QStringList{u"Only.wav"_s} << QStringList{};
        QTest::addRow("three sounds") << QStringList{u"b.wav"_s, u"A.wav"_s, u"c.wav"_s, u"x.mp3"_s}
                                      << QStringList{u"A.wav"_s, u"b.wav"_s, u"c.wav"_s};
    }
    void soundPage()
    {
        QFETCH(QStringList, sounds);
        QFETCH(QStringList, listed);
        for (const QString& name : sounds)
            QVERIFY(writeFile(soundFolder() + name, {}));
        // A reference into the document, so the values read after the sheet closes are the ones
        // that OK wrote.
        UserSettings& s = m_study->doc->settings;
        s.quizRight = u"R.wav"_s;
        s.quizFalse = u"F.wav"_s;
        // The switches for the word and the translation are not set here. They keep their
        // defaults, which the checks below expect as on and off.
        s.speechWordJP = 1;
        s.speechWordExam = 0;
        s.speechWordVolume = 70;
        s.speechWordRate = -3;

        runOptions([&](CPrtSheet& sheet) {
            sheet.tabs()->setCurrentIndex(1);
            CPrtPG2* page = sheet.soundPage();
            [&] {
                QCOMPARE(items(page->soundBox(CPrtPG2::kRightSoundId)), listed);
                QCOMPARE(items(page->soundBox(CPrtPG2::kFalseSoundId)), listed);
                // "R.wav" is not among the files: the box shows the stored name whether or not the
                // list has it.
                QCOMPARE(page->soundBox(CPrtPG2::kRightSoundId)->currentText(), u"R.wav"_s);
                QCOMPARE(page->soundBox(CPrtPG2::kFalseSoundId)->currentText(), u"F.wav"_s);
                QCOMPARE(page->switchBox(CPrtPG2::kWordId)->isChecked(), true);
                QCOMPARE(page->switchBox(CPrtPG2::kMeaningId)->isChecked(), true);
                QCOMPARE(page->switchBox(CPrtPG2::kExampleId)->isChecked(), false);
                QCOMPARE(page->switchBox(CPrtPG2::kTranslationId)->isChecked(), false);

                QSlider* volume = page->trackBar(CPrtPG2::kVolumeId);
                QSlider* rate = page->trackBar(CPrtPG2::kRateId);
                // In order: minimum, maximum, tick interval, page step and single step.
                QCOMPARE((QList<int>{volume->minimum(), volume->maximum(), volume->tickInterval(), volume->pageStep(),
                             volume->singleStep()}),
                    (QList<int>{0, 100, 10, 10, 10}));
                QCOMPARE((QList<int>{rate->minimum(), rate->maximum(), rate->tickInterval(), rate->pageStep(),
                             rate->singleStep()}),
                    (QList<int>{-10, 10, 1, 1, 1}));
                QCOMPARE(page->trackLabel(CPrtPG2::kVolumeLabelId)->text(), u"音量：70"_s);
                QCOMPARE(page->trackLabel(CPrtPG2::kRateLabelId)->text(), u"速さ：-3"_s);
                // Filling the boxes and bars from the settings must not count as a change by the
                // learner.
                QVERIFY(!page->isModified());

                // The keys move the bars by their steps; the left end of the rate is -10.
                QTest::keyClick(volume, Qt::Key_PageUp);
                // One page step up from the stored 70.
                QCOMPARE(page->trackLabel(CPrtPG2::kVolumeLabelId)->text(), u"音量：80"_s);
                QVERIFY(page->isModified());
                QTest::keyClick(rate, Qt::Key_Home);
                QCOMPARE(page->trackLabel(CPrtPG2::kRateLabelId)->text(), u"速さ：-10"_s);

                // Turns the example on and the meaning off, so both directions of a switch are
                // stored.
                page->switchBox(CPrtPG2::kExampleId)->click();
                page->switchBox(CPrtPG2::kMeaningId)->click();
                // A name outside the list is still taken over by OK.
                page->soundBox(CPrtPG2::kRightSoundId)->setEditText(u"Typed.wav"_s);
            }();
            return press(sheet, CPrtSheet::kOkId);
        });
        QCOMPARE(s.quizRight, u"Typed.wav"_s);
        QCOMPARE(s.quizFalse, u"F.wav"_s);
        // Word, meaning, example and translation: only the two that were clicked differ from the
        // start.
        QCOMPARE((QList<int>{s.speechWordEN, s.speechWordJP, s.speechWordExam, s.speechWordTrans}),
            (QList<int>{1, 0, 1, 0}));
        QCOMPARE(s.speechWordVolume, 80);
        QCOMPARE(s.speechWordRate, -10);
        // Reads everything back from the store and compares the whole settings object, so a value
        // written under a wrong key or not at all shows up.
        QCOMPARE(loadUserSettings(*SettingsStore::studyProgram(), u"Ann"_s), s);
    }

    void modifiedMarksAndApplyButton()
    {
        runOptions([&](CPrtSheet& sheet) {
            QPushButton* apply = sheet.button(CPrtSheet::kApplyId);
            [&] {
                sheet.tabs()->setCurrentIndex(1);
                // A bar back at the stored position is no change by itself.
                QSlider* rate = sheet.soundPage()->trackBar(CPrtPG2::kRateId);
                // Setting the same value emits no change signal, so Apply stays off.
                rate->setValue(rate->value());
                QVERIFY(!apply->isEnabled());
                sheet.soundPage()->switchBox(CPrtPG2::kTranslationId)->click();
                QVERIFY(apply->isEnabled());
                apply->click();
                // Apply clears the marks, so the button goes off until the next change.
                QVERIFY(!apply->isEnabled());
                // Checked while the sheet is open: Apply writes to the document at once.
                QCOMPARE(m_study->doc->settings.speechWordTrans, 1);

                sheet.tabs()->setCurrentIndex(2);
                // This change is left unapplied, so that Cancel has something to drop.
                sheet.colourPage()->colorWordBox()->click();
                QVERIFY(apply->isEnabled());
            }();
            return press(sheet, CPrtSheet::kCancelId);
        });
        // Cancel keeps what Apply did and drops the rest.
        QCOMPARE(m_study->doc->settings.speechWordTrans, 1);
        QCOMPARE(m_study->doc->settings.colorWordInEx, 1);
    }

    // How the sheet is closed decides what is stored.
    void savingRules_data()
    {
        // The word picks both the steps on the sheet and, by its ending, the way it is closed.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("volume");
        const QStringList all = {u"View_BK"_s, u"Quiz_Right"_s, u"Quiz_False"_s, u"SpeechWordVolume"_s,
            u"SpeechWordRate"_s, u"SpeechWordEN"_s, u"SpeechWordJP"_s, u"SpeechWordExam"_s, u"SpeechWordTrans"_s,
            u"ColorWordInEx"_s};
        // OK writes all ten values, changed or not; the volume of 100 is the default.
        QTest::addRow("OK without changes stores all ten") << u"ok"_s << all << 100;
        // Closing with Cancel after Apply stores just the value that Apply changed.
        QTest::addRow("Apply volume 40, then Cancel") << u"apply-cancel"_s << QStringList{u"SpeechWordVolume"_s} << 40;
        QTest::addRow("Cancel without Apply") << u"cancel"_s << QStringList{} << 100;
        QTest::addRow("Esc after Apply") << u"apply-esc"_s << QStringList{u"SpeechWordVolume"_s} << 40;
        // The volume in the document is 40, yet nothing is stored: Apply alone does not write to
        // the store, only a close by OK or Cancel does.
        QTest::addRow("any other result stores nothing") << u"apply-other"_s << QStringList{} << 40;
        QTest::addRow("volume 40 then OK") << u"change-ok"_s << all << 40;
    }
    void savingRules()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, stored);
        QFETCH(int, volume);
        // An unopened page's check box is clear: writing it would lose this value.
        m_study->doc->settings.colorWordInEx = 1;

        runOptions([&](CPrtSheet& sheet) {
            // Opens the second page and leaves the third one unopened in all rows.
            sheet.tabs()->setCurrentIndex(1);
            // Four of the six rows move the volume to 40, and of these only "change-ok" leaves
            // Apply out.
            if (how != u"ok"_s && how != u"cancel"_s) {
                sheet.soundPage()->trackBar(CPrtPG2::kVolumeId)->setValue(40);
                if (how != u"change-ok"_s)
                    sheet.button(CPrtSheet::kApplyId)->click();
            }
            // Changed after Apply: never kept by Cancel.
            if (how.endsWith(u"cancel"_s))
                sheet.soundPage()->trackBar(CPrtPG2::kRateId)->setValue(5);
            // Escape has to act like Cancel, keeping in the store what was applied.
            if (how.endsWith(u"esc"_s)) {
                QTest::keyClick(&sheet, Qt::Key_Escape);
                return sheet.result();
            }
            if (how.endsWith(u"other"_s)) {
                // Ends the sheet with a result that is neither accepted nor rejected.
                sheet.done(7);
                return 7;
            }
            return press(sheet, how.endsWith(u"ok"_s) ? CPrtSheet::kOkId : CPrtSheet::kCancelId);
        });
        QCOMPARE(m_study->doc->settings.speechWordVolume, volume);
        // The default rate. In the Cancel rows it was moved to 5 without Apply, so that 5 must not
        // arrive here.
        QCOMPARE(m_study->doc->settings.speechWordRate, -3);
        // Page 3 was never opened: its setting keeps its value, and OK writes it unchanged.
        QCOMPARE(m_study->doc->settings.colorWordInEx, 1);

        const QVariantMap values = storedForAnn();
        QStringList keys = values.keys();
        QStringList expected = stored;
        keys.sort();
        expected.sort();
        // Comparing the sorted key lists finds both a missing value and one stored too many.
        QCOMPARE(keys, expected);
        // Rows that store nothing have no value to compare.
        if (values.contains(u"SpeechWordVolume"_s))
            QCOMPARE(values.value(u"SpeechWordVolume"_s).toInt(), volume);
        if (values.contains(u"ColorWordInEx"_s))
            QCOMPARE(values.value(u"ColorWordInEx"_s).toInt(), 1);
    }

    void applyRedrawsMainWindowWithNewPicture()
    {
        writePicture(wallpaperFolder() + u"Red.jpg"_s, Qt::red, QSize(40, 30));
        writePicture(defaultPictureFolder() + u"Blue.jpg"_s, Qt::blue, QSize(40, 30));
        m_study->doc->settings.viewBackground = u"Red.jpg"_s;
        m_study->frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->frame.get()));
        // The window first works off the pending change of the dictionary list, so a redraw caused
        // by it is not taken for one caused by Apply.
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        auto* paints = new PaintCounter(m_study->view);

        runOptions([&](CPrtSheet& sheet) {
            choose(sheet.picturePage()->fileNameBox(), u"Blue.jpg"_s);
            // Lets repaints from opening the sheet and choosing the picture finish before the
            // counter is set to 0; what is counted afterwards comes from Apply.
            QTest::qWait(100);
            paints->count = 0;
            sheet.button(CPrtSheet::kApplyId)->click();
            // The main window draws itself again while the sheet is still open.
            [&] {
                QCOMPARE(m_study->doc->settings.viewBackground, u"Blue.jpg"_s);
                // Repainting happens through the event loop, which this macro keeps running while
                // it waits.
                QTRY_VERIFY(paints->count > 0);
            }();
            return press(sheet, CPrtSheet::kCancelId);
        });
        // Blue.jpg exists only in the program's own folder, so the view falls back to that one.
        QCOMPARE(m_study->view->backgroundPicturePath(), defaultPictureFolder() + u"Blue.jpg"_s);
        // Near the corner the view shows plain background, so the pixel has the picture's colour.
        QVERIFY(isNear(m_study->view->grab().toImage().pixelColor(2, 2), Qt::blue, kColourTolerance));
        // Cancel stores what Apply changed.
        QCOMPARE(storedForAnn(), (QVariantMap{{u"View_BK"_s, u"Blue.jpg"_s}}));
    }

    void colouringRedrawsCardQuietly()
    {
        // A small dictionary made on the spot, so the example sentence and the position of its
        // marked word are known.
        QCOMPARE(::writeDictionary(m_study->doc->paths().dictionaryFolder + u"Fruit.dic"_s, u"果物"_s, eightWords(),
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
        m_study->frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->frame.get()));
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        // The name is given without the folder and the ending ".dic".
        m_study->view->control<QComboBox>(CLexfolioView::kDictionaryChoiceId)->setEditText(u"Fruit"_s);
        m_study->view->control<QPushButton>(CLexfolioView::kLoadId)->click();
        // If loading fails, the messages shown so far become the failure text.
        QVERIFY2(m_study->doc->words().count() == 8, qPrintable(m_study->messages.texts().join(u'|')));

        const auto wordColour = [this] {
            QTextCursor cursor(m_study->view->examplePage()->exampleEdit()->document());
            // charFormat() describes the character before the cursor. In "An kiwi a day." the word
            // starts at index 3, so position 5 reads the "i" at index 4, while position 3 would
            // read the space.
            cursor.setPosition(5); // inside "kiwi" of "An kiwi a day."
            return cursor.charFormat().foreground().color();
        };
        // Colouring is on by default, so the word carries the mark colour before the sheet opens.
        QCOMPARE(wordColour(), CDlgTab01::markColor());

        // Set up after the card has been loaded, so it counts only read-aloud requests that come
        // from the redraw.
        QSignalSpy readings(m_study->view, &CLexfolioView::readAloudRequested);
        runOptions([](CPrtSheet& sheet) {
            sheet.tabs()->setCurrentIndex(2);
            [&] { QVERIFY(sheet.colourPage()->colorWordBox()->isChecked()); }();
            sheet.colourPage()->colorWordBox()->click();
            return press(sheet, CPrtSheet::kOkId);
        });
        QCOMPARE(m_study->doc->settings.colorWordInEx, 0);
        // The main window draws again: the card is shown anew, uncoloured and without reading.
        QTRY_VERIFY(!m_study->doc->quietRefresh);
        // The card is redrawn after the sheet has closed, so the colour is polled.
        QTRY_COMPARE(wordColour(), QColor(Qt::black));
        QCOMPARE(readings.count(), 0);
        // Showing the card anew must not move on to another word.
        QCOMPARE(m_study->doc->words().current().word, u"kiwi"_s);
    }
};

// Makes the application object and runs the slots, with init() and cleanup() around each test and
// each data row.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
