/*
 * Tests the message and dialog services by running real dialogs under scripted handlers that act
 * for the person at the screen. A test queues its handlers first, because the call that shows a
 * dialog does not return until the dialog is finished; a handler then gets the open dialog, works
 * its controls and returns the result. ChoiceDialog and chooseLearner form a small flow with a
 * retry loop and a nested dialog, so the order in which handlers are used matters. What the
 * services recorded is compared after the flow ends.
 */
#include "gui/QtMessageService.h"
#include "gui/ScriptedDialogService.h"
#include "gui/TemplateDialog.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Installs the production message service for one test.
class InstalledQtMessages
{
public:
    InstalledQtMessages() { MessageService::install(&m_service); }
    // The body of the destructor runs before m_service is destroyed, so its address is withdrawn
    // while the object still exists.
    ~InstalledQtMessages() { MessageService::install(nullptr); }
    // A copy would withdraw the service in its own destructor while the first object is still in
    // use.
    InstalledQtMessages(const InstalledQtMessages&) = delete;
    InstalledQtMessages& operator=(const InstalledQtMessages&) = delete;

private:
    QtMessageService m_service;
};

// A learner choice like the selection dialog's: check boxes for rows, OK takes the first
// checked row, or complains and leaves the choice empty; button 1200 opens a nested dialog.
class ChoiceDialog final : public TemplateDialog
{
public:
    ChoiceDialog()
        : TemplateDialog(choiceTemplate())
    {
        connect(control<QPushButton>(1200), &QPushButton::clicked, this, [this] {
            // The nested dialog runs to its end inside this click. The note is taken only on
            // Accepted, so a cancelled dialog leaves the earlier note as it was.
            TemplateDialog details(detailsTemplate(), this);
            if (execDialog(details) == QDialog::Accepted)
                note = details.control<QLineEdit>(1001)->text();
        });
    }

    QString chosenRow;
    QString note;

protected:
    void okPressed() override
    {
        // The dialog is accepted before the choice is known, so an OK with nothing checked also
        // ends execDialog with Accepted. An empty chosenRow is what tells chooseLearner to open
        // the dialog again.
        accept();
        // The same object is opened more than once; without this an earlier choice would survive
        // an OK with nothing checked and end the loop.
        chosenRow.clear();
        // The lowest checked row wins whatever the order of clicking: boxes 1101 and 1102 together
        // give "1".
        for (int row = 0; row < 3; ++row) {
            if (control<QCheckBox>(1100 + row)->isChecked()) {
                chosenRow = QString::number(row);
                return;
            }
        }
        showMessage(u"チェックが付いていません。"_s, MessageIcon::Warning);
    }

private:
    static DialogTemplate choiceTemplate()
    {
        DialogTemplate t;
        t.id = 323;
        t.caption = u"ユーザー選択"_s;
        t.size = QSize(160, 90);
        t.fontFamily = u"MS UI Gothic"_s;
        t.pointSize = 9;
        for (int row = 0; row < 3; ++row)
            t.controls.append(ControlTemplate(
                1100 + row, ControlKind::CheckBox, u"row %1"_s.arg(row), QRect(5, 5 + 12 * row, 100, 10)));
        t.controls.append(ControlTemplate(1200, ControlKind::Button, u"詳細"_s, QRect(110, 5, 40, 14)));
        t.controls.append(ControlTemplate(1, ControlKind::DefaultButton, u"OK"_s, QRect(5, 70, 40, 14)));
        t.controls.append(ControlTemplate(2, ControlKind::Button, u"キャンセル"_s, QRect(55, 70, 40, 14)));
        return t;
    }
    static DialogTemplate detailsTemplate()
    {
        DialogTemplate t;
        t.id = 900;
        t.caption = u"詳細"_s;
        t.size = QSize(100, 40);
        t.controls = {ControlTemplate(1001, ControlKind::Edit, {}, QRect(5, 5, 90, 12)),
            ControlTemplate(1, ControlKind::DefaultButton, u"OK"_s, QRect(5, 22, 40, 14))};
        return t;
    }
};

// The flow that uses it: ask until a row is chosen or the person cancels.
QString chooseLearner(ChoiceDialog& dialog)
{
    // A cancel ends the loop at once and gives an empty string, which cannot be mistaken for a
    // row, since rows give "0" to "2".
    while (execDialog(dialog) == QDialog::Accepted) {
        if (!dialog.chosenRow.isEmpty())
            return dialog.chosenRow;
    }
    return {};
}

QAbstractButton* button(QDialog& dialog, int id)
{
    return findControl<QAbstractButton>(dialog, id);
}

} // namespace

class TestServices final : public QObject
{
    Q_OBJECT

private slots:
    // The message box test expects this name as the title of a box without a caption, so it has to
    // be set before the tests run.
    void initTestCase() { QCoreApplication::setApplicationName(u"レクスフォリオ"_s); }

    void messageBoxShowsRequestAndReturnsPressedButton_data();
    void messageBoxShowsRequestAndReturnsPressedButton();
    void scriptedDialogsDriveAFlow();
    void cancelEndsTheFlow();
    void dialogWithoutHandlerIsRejected();
    void fileDialogsAnswerFromScript();
};

void TestServices::messageBoxShowsRequestAndReturnsPressedButton_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton; 0 = Esc, -1 = closed by the handler
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<int>("expectedButtons");
    QTest::addColumn<int>("expectedDefault");

    // Kept as int because the rows must match the int columns: ok | cancel is then a plain int,
    // while the enum values combined would give a flags type.
    const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No;
    QTest::addRow("ok, information") << MessageButtons::Ok << MessageIcon::Information << ok << MessageAnswer::Ok
                                     << int(QMessageBox::Information) << ok << ok;
    // Esc on a box with a single button counts as that button, so the answer is Ok and not a
    // cancel.
    QTest::addRow("ok by Esc, error") << MessageButtons::Ok << MessageIcon::Error << 0 << MessageAnswer::Ok
                                      << int(QMessageBox::Critical) << ok << ok;
    QTest::addRow("cancel pressed") << MessageButtons::OkCancel << MessageIcon::Warning << cancel
                                    << MessageAnswer::Cancel << int(QMessageBox::Warning) << (ok | cancel) << ok;
    QTest::addRow("ok-cancel by Esc") << MessageButtons::OkCancel << MessageIcon::None << 0 << MessageAnswer::Cancel
                                      << int(QMessageBox::NoIcon) << (ok | cancel) << ok;
    QTest::addRow("no pressed") << MessageButtons::YesNo << MessageIcon::Question << no << MessageAnswer::No
                                << int(QMessageBox::Question) << (yes | no) << yes;
    QTest::addRow("yes pressed") << MessageButtons::YesNo << MessageIcon::Question << yes << MessageAnswer::Yes
                                 << int(QMessageBox::Question) << (yes | no) << yes;
    QTest::addRow("yes-no-cancel by Esc")
        << MessageButtons::YesNoCancel << MessageIcon::Warning << 0 << MessageAnswer::Cancel
        << int(QMessageBox::Warning) << (yes | no | cancel) << yes;
    // No button is pressed here, and the answer must still be No although Yes is the default
    // button.
    QTest::addRow("yes-no closed unanswered") << MessageButtons::YesNo << MessageIcon::Question << -1
                                              << MessageAnswer::No << int(QMessageBox::Question) << (yes | no) << yes;
}

void TestServices::messageBoxShowsRequestAndReturnsPressedButton()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageIcon, icon);
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);
    QFETCH(int, expectedIcon);
    QFETCH(int, expectedButtons);
    QFETCH(int, expectedDefault);

    InstalledQtMessages messages;
    ScriptedDialogService dialogs;
    QString seenTitle, seenText;
    int seenIcon = -1, seenButtons = -1, seenDefault = -1;
    // The handler copies what it sees into locals, and the comparisons wait until showMessage has
    // returned: QCOMPARE leaves its function with a plain return on failure, which a handler with
    // an int result cannot contain.
    dialogs.onNextDialog([&](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        seenTitle = box.windowTitle();
        seenText = box.text();
        seenIcon = box.icon();
        seenButtons = int(box.standardButtons());
        seenDefault = box.defaultButton() ? int(box.standardButton(box.defaultButton())) : 0;
        if (press > 0)
            box.button(QMessageBox::StandardButton(press))->click();
        else if (press == 0)
            QTest::keyClick(&box, Qt::Key_Escape);
        return box.result();
    });

    // The text is given with a carriage return and line feed and must appear in the box with a
    // line feed only.
    const MessageAnswer got = showMessage(u"同じ名前の単語集が既に存在します。\r\n「a.dic」"_s, icon, buttons);
    QCOMPARE(got, answer);
    QCOMPARE(seenTitle, u"レクスフォリオ"_s); // the program's name unless a caption is given
    QCOMPARE(seenText, u"同じ名前の単語集が既に存在します。\n「a.dic」"_s);
    QCOMPARE(seenIcon, expectedIcon);
    QCOMPARE(seenButtons, expectedButtons);
    QCOMPARE(seenDefault, expectedDefault);
    QCOMPARE(dialogs.unexpectedDialogs(), 0);

    dialogs.onNextDialog([](QDialog& dialog) {
        static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
        return dialog.result();
    });
    showMessage(u"注意"_s, u"データがありません。"_s, MessageIcon::Warning);
    QCOMPARE(dialogs.dialogTitles().last(), u"注意"_s);
}

void TestServices::scriptedDialogsDriveAFlow()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    // First opening: OK with nothing checked.
    bool shownToHandler = false;
    dialogs.onNextDialog([&shownToHandler](QDialog& dialog) {
        shownToHandler = dialog.isVisible(); // handlers get the dialog as a person would see it
        button(dialog, 1)->click();
        return dialog.result();
    });
    // Second opening: a nested dialog first, then rows 1 and 2 checked and OK.
    dialogs.onNextDialog([](QDialog& dialog) {
        // This click returns only after the nested dialog has ended. The handler queued third
        // therefore runs while this second one is still at work, and the boxes below are checked
        // afterwards.
        button(dialog, 1200)->click();
        findControl<QCheckBox>(dialog, 1102)->setChecked(true);
        findControl<QCheckBox>(dialog, 1101)->setChecked(true);
        button(dialog, 1)->click();
        return dialog.result();
    });
    dialogs.onNextDialog([](QDialog& nested) {
        findControl<QLineEdit>(nested, 1001)->setText(u"メモ"_s);
        button(nested, 1)->click();
        return nested.result();
    });

    ChoiceDialog dialog;
    QCOMPARE(chooseLearner(dialog), u"1"_s);
    QVERIFY(shownToHandler);
    QCOMPARE(dialog.note, u"メモ"_s);
    // Titles are recorded in order of opening, so the nested dialog comes after the second opening
    // of its parent.
    QCOMPARE(dialogs.dialogTitles(), (QStringList{u"ユーザー選択"_s, u"ユーザー選択"_s, u"詳細"_s}));
    QCOMPARE(messages.texts(), QStringList{u"チェックが付いていません。"_s});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Warning});
    QCOMPARE(dialogs.pendingHandlers(), 0);
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
    QVERIFY(!dialog.isVisible());
}

void TestServices::cancelEndsTheFlow()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    dialogs.onNextDialog([](QDialog& dialog) {
        findControl<QCheckBox>(dialog, 1100)->setChecked(true);
        // Esc goes past okPressed, so the checked row 0 is not taken and no message appears.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    // A handler that only answers still leaves the dialog closed with that answer.
    dialogs.onNextDialog([](QDialog&) { return int(QDialog::Rejected); });

    ChoiceDialog first;
    QCOMPARE(chooseLearner(first), QString());
    ChoiceDialog second;
    QCOMPARE(chooseLearner(second), QString());
    QVERIFY(!second.isVisible());
    QCOMPARE(second.result(), int(QDialog::Rejected));
    QVERIFY(messages.shown().isEmpty());
}

void TestServices::dialogWithoutHandlerIsRejected()
{
    ScriptedDialogService dialogs;
    QDialog dialog;
    dialog.setWindowTitle(u"壁紙"_s);
    // With no handler queued the dialog does not wait for input: it comes back rejected, is
    // counted as unexpected, and its title is still recorded.
    QCOMPARE(execDialog(dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialogs.unexpectedDialogs(), 1);
    QCOMPARE(dialogs.dialogTitles(), QStringList{u"壁紙"_s});
}

void TestServices::fileDialogsAnswerFromScript()
{
    ScriptedDialogService dialogs;
    // Open and folder answers are queued separately: the second openFiles call below finds nothing
    // left, yet the folder answer is still there for pickFolder.
    dialogs.answerOpenFiles({u"/tmp/a.dic"_s, u"/tmp/B.DIC"_s});
    dialogs.answerFolder(u"/tmp/pictures"_s);

    FileDialogRequest request;
    request.caption = u"辞書データのセット"_s;
    request.filter = u"辞書 (*.dic)"_s;
    request.defaultSuffix = u"dic"_s;
    request.fileName = u".dic"_s;
    request.multiple = true;
    QCOMPARE(DialogService::current().openFiles(request), (QStringList{u"/tmp/a.dic"_s, u"/tmp/B.DIC"_s}));
    QVERIFY(DialogService::current().openFiles(request).isEmpty()); // script used up: a cancel
    QCOMPARE(DialogService::current().pickFolder(nullptr, u"フォルダ"_s, u"/tmp"_s), u"/tmp/pictures"_s);

    // The unanswered request is recorded too, and so is the folder request, whose start folder is
    // kept in directory.
    QCOMPARE(dialogs.fileRequests().size(), 3);
    QCOMPARE(dialogs.fileRequests().first().caption, u"辞書データのセット"_s);
    QCOMPARE(dialogs.fileRequests().first().filter, u"辞書 (*.dic)"_s);
    QVERIFY(dialogs.fileRequests().first().multiple);
    QCOMPARE(dialogs.fileRequests().last().directory, u"/tmp"_s);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
