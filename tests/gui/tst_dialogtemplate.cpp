/*
 * Checks that dialog templates, whose positions are given in units that depend on the font, become
 * working Qt widgets. Most tests fill a DialogTemplate, let a DialogForm build its controls onto a
 * parent widget, then fetch them by id and inspect or operate them. One test goes through a
 * TemplateDialog subclass to cover the OK and Cancel paths, and another resolves font names
 * without building a form. The font substitutes have to be registered before a template's font is
 * resolved, so this happens once, ahead of all tests.
 */
#include "gui/DialogForm.h"
#include "gui/FontSubstitutes.h"
#include "gui/TemplateDialog.h"
#include "gui/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Shortens the control lists below. The rectangle is in dialog units, not pixels, and the defaults
// leave a control with no flags and no text.
ControlTemplate ctl(int id, ControlKind kind, QRect rect, ControlFlags flags = {}, QString text = {})
{
    return ControlTemplate(id, kind, std::move(text), rect, flags);
}

// A dialog that, like the registration dialog, refuses OK while its name field is empty.
class NameDialog final : public TemplateDialog
{
public:
    // The base class builds the controls from the template, so control<QLineEdit>(1001) works only
    // with a template that has a single-line edit under that id.
    explicit NameDialog(const DialogTemplate& t)
        : TemplateDialog(t)
    {
    }
    // Counts the refused attempts, which lets a test tell a refusal from a key or click that did
    // not arrive.
    int refused = 0;

protected:
    // Takes the place of simply closing: the dialog stays open unless accept() is called here.
    // Both the Enter key and a click on OK end up in this method.
    void okPressed() override
    {
        if (control<QLineEdit>(1001)->text().isEmpty())
            ++refused;
        else
            accept();
    }
};

// OK is a DefaultButton, which is what lets Enter in the edit press it. The edit has the id
// NameDialog looks for.
DialogTemplate nameTemplate()
{
    DialogTemplate t;
    t.id = 322;
    t.caption = u"ユーザー登録、更新"_s;
    t.size = QSize(100, 60);
    t.controls = {
        ctl(1001, ControlKind::Edit, QRect(5, 5, 90, 12)),
        ctl(TemplateDialog::kOkId, ControlKind::DefaultButton, QRect(5, 40, 40, 14), {}, u"OK"_s),
        ctl(TemplateDialog::kCancelId, ControlKind::Button, QRect(55, 40, 40, 14), {}, u"キャンセル"_s),
    };
    return t;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row.
class TestDialogTemplate final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the substitutes are known when the
    // first template font is made.
    void initTestCase() { registerFontSubstitutes(); }

    void dialogUnitsFollowTheFont_data();
    void dialogUnitsFollowTheFont();
    void controlsAreFoundById();
    void kindsBecomeTheirWidgets_data();
    void kindsBecomeTheirWidgets();
    void flagsAreHonoured();
    void radiosGroupByRuns();
    void sortedComboIgnoresCase();
    void upDownStepsItsBuddy();
    void templateDialogButtons();
    void japaneseFontNamesResolveToInstalledFaces_data();
    void japaneseFontNamesResolveToInstalledFaces();
};

// Three families at different sizes give different base units, so the rounding rules are tried on
// more than one set of numbers.
void TestDialogTemplate::dialogUnitsFollowTheFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addRow("MS Shell Dlg 8") << u"MS Shell Dlg"_s << 8;
    QTest::addRow("MS UI Gothic 12") << u"MS UI Gothic"_s << 12;
    QTest::addRow("P Mincho 18") << u"ＭＳ Ｐ明朝"_s << 18;
}

void TestDialogTemplate::dialogUnitsFollowTheFont()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);

    DialogTemplate t;
    // An odd width makes rounding matter: with a horizontal base of 6, 307 units are 460.5 pixels
    // and become 461.
    t.size = QSize(307, 200);
    t.fontFamily = family;
    t.pointSize = pointSize;
    t.controls = {
        ctl(1, ControlKind::StaticText, QRect(7, 51, 21, 12)),
        ctl(2, ControlKind::StaticText, QRect(28, 51, 77, 12)), // touches 1 on the right
    };
    QWidget form;
    const DialogForm built(t, &form);

    const QFontMetrics metrics(t.font());
    // The average width is taken over the 52 upper and lower case letters measured as one string.
    const double average = metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) / 52.0;
    const int hbase = built.units().horizontalBase();
    const int vbase = built.units().verticalBase();
    // The base is a whole number of pixels, so it may differ from the measured average by up to
    // half a pixel.
    QVERIFY2(std::abs(hbase - average) <= 0.5, qPrintable(u"%1 vs %2"_s.arg(hbase).arg(average)));
    QCOMPARE(vbase, metrics.height());

    QCOMPARE(form.font().family(), t.font().family());
    QCOMPARE(form.size(), QSize(std::lround(307 * hbase / 4.0), std::lround(200 * vbase / 8.0)));
    // Four horizontal and eight vertical units make up one base unit each, hence the divisions by
    // 4 and 8 in this test.
    QCOMPARE(built.units().toPixels(QSize(4, 8)), QSize(hbase, vbase));

    const QRect first = built.widget(1)->geometry();
    const QRect second = built.widget(2)->geometry();
    QCOMPARE(first.x(), static_cast<int>(std::lround(7 * hbase / 4.0)));
    QCOMPARE(first.y(), static_cast<int>(std::lround(51 * vbase / 8.0)));
    // Edges are rounded, not sizes. With a vertical base of 13 the top edge 51 falls on 83 and the
    // bottom edge 63 on 102, giving a height of 19, whereas 12 units rounded alone would give 20.
    QCOMPARE(first.height(), static_cast<int>(std::lround(63 * vbase / 8.0)) - first.y());
    // QRect::right() is the last pixel inside, so one is added to get the edge. Both controls
    // round the same edge, 28 units, so they meet without a gap or an overlap.
    QCOMPARE(first.right() + 1, second.left());
    // The right edge of the second control lies at 28 + 77 = 105 units and is rounded from there.
    QCOMPARE(second.right() + 1, static_cast<int>(std::lround(105 * hbase / 4.0)));
}

void TestDialogTemplate::controlsAreFoundById()
{
    DialogTemplate t;
    t.size = QSize(100, 100);
    t.controls = {
        ctl(kUnnamedControl, ControlKind::StaticText, QRect(0, 0, 40, 8), {}, u"氏名"_s),
        ctl(1003, ControlKind::Edit, QRect(0, 10, 40, 12)),
        ctl(1017, ControlKind::StaticText, QRect(0, 30, 40, 8), {}, u"first"_s),
        ctl(1017, ControlKind::StaticText, QRect(0, 40, 40, 8), {}, u"second"_s),
    };
    QWidget outer;
    auto* page = new QWidget(&outer);
    // The form is built on an inner page, so that the search from the outer widget further down
    // has a level to cross.
    const DialogForm form(t, page);

    QVERIFY(form.control<QLineEdit>(1003));
    QCOMPARE(form.control<QLineEdit>(1003)->objectName(), u"ctl1003"_s);
    // Asking for another kind is a caller fault (control<T> asserts); the widget is the edit.
    QVERIFY(!qobject_cast<QLabel*>(form.widget(1003)));
    // An unknown id gives a null pointer from widget(), so it can be used to ask whether a control
    // exists.
    QCOMPARE(form.widget(4711), nullptr); // no such id
    // Two controls share id 1017, and the lookup settles on the one that comes first in the
    // template.
    QCOMPARE(form.control<QLabel>(1017)->text(), u"first"_s);
    // The list holds a widget for each template entry, including the second 1017 and the unnamed
    // label that no id lookup can single out.
    QCOMPARE(form.widgets().size(), 4);
    QVERIFY(form.widgets().first()->objectName().isEmpty());

    // Code that holds only the outer widget (a scripted dialog handler) reaches nested forms.
    QCOMPARE(findControl<QLineEdit>(outer, 1003), form.control<QLineEdit>(1003));
    // The id exists but belongs to labels. Unlike the form's control(), findControl() answers a
    // wrong type with null.
    QCOMPARE(findControl<QLineEdit>(outer, 1017), nullptr);
}

// The class names are compared exactly, so a row has to change when a kind is built as another
// class, even a subclass with its own Q_OBJECT.
void TestDialogTemplate::kindsBecomeTheirWidgets_data()
{
    QTest::addColumn<ControlKind>("kind");
    QTest::addColumn<ControlFlags>("flags");
    QTest::addColumn<QByteArray>("className");
    const ControlFlags none;
    QTest::addRow("static") << ControlKind::StaticText << none << "QLabel"_ba;
    QTest::addRow("edit") << ControlKind::Edit << none << "QLineEdit"_ba;
    // The kind alone does not decide the class: an Edit turns into a different widget when
    // MultiLine is set.
    QTest::addRow("multi-line edit") << ControlKind::Edit << ControlFlags(ControlFlag::MultiLine)
                                     << "QPlainTextEdit"_ba;
    QTest::addRow("button") << ControlKind::Button << none << "QPushButton"_ba;
    QTest::addRow("check box") << ControlKind::CheckBox << none << "QCheckBox"_ba;
    QTest::addRow("radio") << ControlKind::Radio << none << "QRadioButton"_ba;
    QTest::addRow("group box") << ControlKind::GroupBox << none << "QGroupBox"_ba;
    QTest::addRow("combo box") << ControlKind::ComboBox << none << "QComboBox"_ba;
    QTest::addRow("list view") << ControlKind::ListView << none << "QTreeWidget"_ba;
    QTest::addRow("tab control") << ControlKind::TabControl << none << "QTabWidget"_ba;
    QTest::addRow("progress bar") << ControlKind::ProgressBar << none << "QProgressBar"_ba;
    QTest::addRow("up-down") << ControlKind::UpDown << none << "UpDownControl"_ba;
    QTest::addRow("track bar") << ControlKind::TrackBar << none << "QSlider"_ba;
    QTest::addRow("picture") << ControlKind::Picture << none << "QLabel"_ba;
    QTest::addRow("rich edit") << ControlKind::RichEdit << none << "QTextEdit"_ba;
}

void TestDialogTemplate::kindsBecomeTheirWidgets()
{
    QFETCH(ControlKind, kind);
    QFETCH(ControlFlags, flags);
    QFETCH(QByteArray, className);
    DialogTemplate t;
    t.size = QSize(100, 100);
    t.controls = {ctl(1000, kind, QRect(5, 5, 50, 20), flags)};
    QWidget parent;
    const DialogForm form(t, &parent);
    // className() names the actual class of the object, where a qobject_cast would also accept
    // subclasses.
    QCOMPARE(QByteArray(form.widget(1000)->metaObject()->className()), className);
    // The control has to be a direct child of the widget passed in, with no container in between.
    QCOMPARE(form.widget(1000)->parentWidget(), &parent);
}

void TestDialogTemplate::flagsAreHonoured()
{
    DialogTemplate t;
    t.size = QSize(300, 200);
    t.controls = {
        ctl(1, ControlKind::StaticText, QRect(5, 5, 40, 8), ControlFlag::Hidden, u"取扱中データ"_s),
        ctl(2, ControlKind::Button, QRect(5, 15, 40, 12), ControlFlag::Disabled, u"読込み"_s),
        ctl(3, ControlKind::Edit, QRect(5, 30, 40, 12), ControlFlag::ReadOnly | ControlFlag::Hidden),
        ctl(4, ControlKind::Edit, QRect(5, 45, 40, 12), ControlFlag::Password | ControlFlag::NoBorder),
        ctl(5, ControlKind::StaticText, QRect(5, 60, 40, 8), ControlFlag::Border | ControlFlag::Center),
        ctl(6, ControlKind::RichEdit, QRect(5, 70, 40, 10), ControlFlag::ReadOnly | ControlFlag::Center),
        ctl(7, ControlKind::ComboBox, QRect(5, 85, 80, 42), ControlFlag::EditableCombo, u"Sample"_s),
        ctl(8, ControlKind::ComboBox, QRect(5, 130, 80, 42)),
        ctl(9, ControlKind::Edit, QRect(100, 5, 80, 40), ControlFlag::MultiLine | ControlFlag::ReadOnly),
        ctl(10, ControlKind::StaticText, QRect(100, 50, 40, 8), ControlFlag::Right),
        ctl(11, ControlKind::Edit, QRect(100, 60, 40, 12)),
    };
    QWidget form;
    const DialogForm built(t, &form);
    // isVisible() is false for every child of a window that is not shown, so without this call the
    // checks for Hidden would prove nothing.
    form.show();

    QVERIFY(!built.widget(1)->isVisible()); // stays hidden once the form shows
    QVERIFY(!built.widget(2)->isEnabled());
    QVERIFY(!built.widget(3)->isVisible());
    // Control 3 carries two flags, and both have to take effect. Control 11 has none and serves as
    // the counterpart for read-only and frame.
    QVERIFY(built.control<QLineEdit>(3)->isReadOnly());
    QVERIFY(!built.control<QLineEdit>(11)->isReadOnly());
    QCOMPARE(built.control<QLineEdit>(4)->echoMode(), QLineEdit::Password);
    QVERIFY(!built.control<QLineEdit>(4)->hasFrame());
    QVERIFY(built.control<QLineEdit>(11)->hasFrame());
    QCOMPARE(built.control<QLabel>(5)->frameShape(), QFrame::Box);
    QCOMPARE(built.control<QLabel>(10)->frameShape(), QFrame::NoFrame);
    // Only the horizontal bit is tested, because an alignment value may hold a vertical part too.
    QVERIFY(built.control<QLabel>(5)->alignment() & Qt::AlignHCenter);
    QVERIFY(built.control<QLabel>(10)->alignment() & Qt::AlignRight);

    auto* rich = built.control<QTextEdit>(6);
    QVERIFY(rich->isReadOnly());
    rich->setPlainText(u"原形"_s); // the alignment survives replacing the text
    // The mask drops vertical bits, so this is an exact comparison. It reads the option from the
    // laid-out block, which is what the text is drawn with.
    QCOMPARE(
        rich->document()->firstBlock().layout()->textOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    auto* editable = built.control<QComboBox>(7);
    QVERIFY(editable->isEditable());
    // For an editable combo box the template's text becomes the content of the field, although the
    // list has no such item.
    QCOMPARE(editable->currentText(), u"Sample"_s);
    QVERIFY(!built.control<QComboBox>(8)->isEditable());
    // A combo box's template height is its drop-down list's; the field keeps the font's height.
    QVERIFY(editable->height() < built.units().toPixelsY(42));
    // The width does follow the template: 80 units are converted as for other controls.
    QCOMPARE(editable->width(), built.units().toPixelsX(80));

    QVERIFY(built.control<QPlainTextEdit>(9)->isReadOnly());
}

void TestDialogTemplate::radiosGroupByRuns()
{
    // The radios fall into the runs 1 and 2, 3 and 4, and 6 alone. The Group flag on 3 starts a
    // new run, and the check box between 4 and 6 ends one. All are children of the same parent,
    // where Qt's default auto-exclusive behaviour would treat them as one group.
    DialogTemplate t;
    t.size = QSize(100, 100);
    t.controls = {
        ctl(1, ControlKind::Radio, QRect(0, 0, 40, 10)),
        ctl(2, ControlKind::Radio, QRect(0, 10, 40, 10)),
        ctl(3, ControlKind::Radio, QRect(0, 20, 40, 10), ControlFlag::Group),
        ctl(4, ControlKind::Radio, QRect(0, 30, 40, 10)),
        ctl(5, ControlKind::CheckBox, QRect(0, 40, 40, 10)),
        ctl(6, ControlKind::Radio, QRect(0, 50, 40, 10)),
    };
    QWidget parent;
    const DialogForm form(t, &parent);
    auto radio = [&](int id) { return form.control<QRadioButton>(id); };

    radio(1)->click();
    radio(3)->click();
    radio(6)->click();
    // Three marks at once are possible only if the runs are independent of each other.
    QVERIFY(radio(1)->isChecked());
    QVERIFY(radio(3)->isChecked());
    QVERIFY(radio(6)->isChecked());
    // Clears 1, its partner in the run, and must leave 3 alone.
    radio(2)->click();
    QVERIFY(!radio(1)->isChecked());
    QVERIFY(radio(3)->isChecked());
    // The same for the second run: 3 is cleared while 2 and 6 keep their marks.
    radio(4)->click();
    QVERIFY(!radio(3)->isChecked());
    QVERIFY(radio(2)->isChecked());
    QVERIFY(radio(6)->isChecked());
}

void TestDialogTemplate::sortedComboIgnoresCase()
{
    DialogTemplate t;
    t.size = QSize(100, 100);
    t.controls = {
        ctl(1010, ControlKind::ComboBox, QRect(0, 0, 80, 42), ControlFlag::EditableCombo | ControlFlag::Sorted),
        ctl(1011, ControlKind::ComboBox, QRect(0, 20, 80, 42)),
    };
    QWidget parent;
    const DialogForm form(t, &parent);
    auto items = [](QComboBox* combo) {
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result.append(combo->itemText(i));
        return result;
    };

    auto* sorted = form.control<QComboBox>(1010);
    // The mixed case is deliberate test data: compared by character code, "Basic" and "Zebra"
    // would come before "advanced" and "toeic".
    sorted->addItems({u"toeic"_s, u"Basic"_s});
    sorted->addItem(u"advanced"_s, 42);
    sorted->addItem(u"Zebra"_s);
    QCOMPARE(items(sorted), (QStringList{u"advanced"_s, u"Basic"_s, u"toeic"_s, u"Zebra"_s}));
    // The item was added third and ends up first, so its 42 has to move along with the text.
    QCOMPARE(sorted->itemData(0).toInt(), 42); // item data travels with its item

    // Without the Sorted flag the items stay in the order in which they were added.
    auto* unsorted = form.control<QComboBox>(1011);
    unsorted->addItems({u"toeic"_s, u"Basic"_s});
    QCOMPARE(items(unsorted), (QStringList{u"toeic"_s, u"Basic"_s}));
}

void TestDialogTemplate::upDownStepsItsBuddy()
{
    DialogTemplate t;
    t.size = QSize(100, 100);
    t.controls = {
        ctl(1007, ControlKind::Edit, QRect(0, 0, 26, 12)),
        ctl(1033, ControlKind::UpDown, QRect(24, 0, 6, 11),
            ControlFlag::AutoBuddy | ControlFlag::Wrap | ControlFlag::ArrowKeys),
        ctl(1040, ControlKind::UpDown, QRect(40, 0, 6, 11)),
    };
    QWidget parent;
    const DialogForm form(t, &parent);
    auto* edit = form.control<QLineEdit>(1007);
    auto* upDown = form.control<UpDownControl>(1033);
    // With AutoBuddy the control attaches itself to the edit that stands just before it in the
    // template.
    QCOMPARE(upDown->buddy(), edit);
    QCOMPARE(form.control<UpDownControl>(1040)->buddy(), nullptr); // no AutoBuddy

    upDown->setRange(1, 5);
    // Setting the value writes it into the buddy's text. The steps below read that text back, so
    // the edit and the control share one number.
    upDown->setValue(1);
    QCOMPARE(edit->text(), u"1"_s);

    edit->setText(u"4"_s); // typed by the learner: the next step starts from it
    // Steps from the typed 4 and not from the earlier value 1, which would have given 2.
    upDown->stepBy(1);
    QCOMPARE(edit->text(), u"5"_s);
    upDown->stepBy(1); // wraps
    QCOMPARE(edit->text(), u"1"_s);
    // Wrapping works in both directions: below 1 the value continues at 5.
    upDown->stepBy(-1);
    QCOMPARE(edit->text(), u"5"_s);

    edit->setText(u"abc"_s); // not a number: the last position counts
    // The last valid position was 5, so one step down gives 4.
    upDown->stepBy(-1);
    QCOMPARE(edit->text(), u"4"_s);
    edit->setText(u"1000"_s); // beyond the range: taken as its end
    // 1000 is first brought down to the upper end 5, and the step then gives 4.
    upDown->stepBy(-1);
    QCOMPARE(edit->text(), u"4"_s);

    upDown->setWrapping(false);
    upDown->setValue(5);
    // With wrapping off, a step past the end stays at 5.
    upDown->stepBy(1);
    QCOMPARE(upDown->value(), 5);

    // The ArrowKeys flag lets the buddy's Up and Down keys step the value while the focus is in
    // the edit.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), u"4"_s);
    // The arrow is a child widget named "up", and clicking it takes the same path from 4 back to
    // 5.
    QTest::mouseClick(upDown->findChild<QWidget*>(u"up"_s), Qt::LeftButton);
    QCOMPARE(edit->text(), u"5"_s);
}

void TestDialogTemplate::templateDialogButtons()
{
    const DialogTemplate t = nameTemplate();
    NameDialog dialog(t);
    QCOMPARE(dialog.windowTitle(), u"ユーザー登録、更新"_s);
    // The object name is "dlg" plus the template's id, in line with "ctl" plus the id for
    // controls.
    QCOMPARE(dialog.objectName(), u"dlg322"_s);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize()); // fixed size, like the platform's dialogs
    QCOMPARE(dialog.size(), dialog.form().pixelSize());

    dialog.show();
    // The name is still empty, so okPressed() counts a refusal and the dialog stays visible.
    QTest::keyClick(dialog.control<QLineEdit>(1001), Qt::Key_Return); // Enter presses OK
    QCOMPARE(dialog.refused, 1);
    QVERIFY(dialog.isVisible());

    dialog.control<QLineEdit>(1001)->setText(u"Ann"_s);
    // With a name entered the same button leads to accept(), which hides the dialog and sets its
    // result.
    dialog.control<QPushButton>(TemplateDialog::kOkId)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The same object is shown a second time, so a dialog can be reused after it has closed.
    dialog.show();
    // Cancel does not go through okPressed(), so the name in the edit plays no part in the result.
    dialog.control<QPushButton>(TemplateDialog::kCancelId)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

// Full-width and half-width spellings of a name have to lead to the same face. Names with a P for
// proportional map to the IPAP faces, and so do MS UI Gothic and MS Shell Dlg.
void TestDialogTemplate::japaneseFontNamesResolveToInstalledFaces_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("face");
    QTest::addRow("ＭＳ Ｐ明朝") << u"ＭＳ Ｐ明朝"_s << u"IPAPMincho"_s;
    QTest::addRow("MS PMincho") << u"MS PMincho"_s << u"IPAPMincho"_s;
    QTest::addRow("ＭＳ 明朝") << u"ＭＳ 明朝"_s << u"IPAMincho"_s;
    QTest::addRow("MS Mincho") << u"MS Mincho"_s << u"IPAMincho"_s;
    QTest::addRow("MS UI Gothic") << u"MS UI Gothic"_s << u"IPAPGothic"_s;
    QTest::addRow("ＭＳ Ｐゴシック") << u"ＭＳ Ｐゴシック"_s << u"IPAPGothic"_s;
    QTest::addRow("MS Shell Dlg") << u"MS Shell Dlg"_s << u"IPAPGothic"_s;
    QTest::addRow("ＭＳ ゴシック") << u"ＭＳ ゴシック"_s << u"IPAGothic"_s;
    QTest::addRow("MS Gothic") << u"MS Gothic"_s << u"IPAGothic"_s;
}

void TestDialogTemplate::japaneseFontNamesResolveToInstalledFaces()
{
    QFETCH(QString, requested);
    QFETCH(QString, face);
    // Without the target face the system would pick some other font, so the row is skipped and not
    // failed.
    if (!QFontDatabase::families().contains(face))
        QSKIP("fonts-ipafont is not installed");
    // QFontInfo reports the face that is really used after matching, while QFont::family() would
    // just repeat the requested name.
    QCOMPARE(QFontInfo(QFont(requested, 12)).family(), face);
    // The template's font goes the same way.
    DialogTemplate t;
    t.fontFamily = requested;
    QCOMPARE(QFontInfo(t.font()).family(), face);
}

QTEST_MAIN(TestDialogTemplate)
#include "tst_dialogtemplate.moc"
