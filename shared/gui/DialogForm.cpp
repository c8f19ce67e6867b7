/*
 * Turns a dialog template into real widgets inside a parent, converting its rectangles to pixels
 * by way of the template's font. The constructor walks the control table once: makeWidget creates
 * the widget for a kind, then the loop places it and links it to its neighbours, so table order
 * decides radio groups and up-down buddies. Controls are found later by id through the form's
 * hash, or by object name through findControl. The parent owns the widgets and the form holds
 * guarded pointers to them. The size functions at the end measure a template without building it.
 */
#include "gui/DialogForm.h"

#include "gui/UpDownControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Private sort key of sorted combo boxes, well clear of the roles callers use for item data.
constexpr int kComboSortKeyRole = Qt::UserRole + 0x4C46;

// Center is tested first and wins if both flags are set; with neither, the text is left-aligned.
Qt::Alignment horizontalAlignment(ControlFlags flags)
{
    if (flags.testFlag(ControlFlag::Center))
        return Qt::AlignHCenter;
    if (flags.testFlag(ControlFlag::Right))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The platform sorts such lists as they fill, without regard to case.
void keepSorted(QComboBox* combo)
{
    // A combo box starts with a QStandardItemModel; one given another kind of model before this
    // call is left unsorted.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model)
        return;
    model->setSortRole(kComboSortKeyRole);
    // Rows move as soon as they are added: after \"b\" and then \"A\", the keys are \"b\" and
    // \"a\", so \"A\" is row 0 and \"b\" row 1. Code that fills such a box must find items by text
    // or data, not by the order of adding. Writing keys and sorting insert no rows, so the handler
    // does not trigger itself.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, [model](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model->index(row, 0);
            model->setData(index, index.data(Qt::DisplayRole).toString().toCaseFolded(), kComboSortKeyRole);
        }
        // Sorts after the loop, because moving rows earlier would make first to last point at
        // other items.
        model->sort(0);
    });
}

// Sets up what depends on the kind of control; position, id, grouping and the disabled and hidden
// states are left to the constructor.
QWidget* makeWidget(const ControlTemplate& c, QWidget* parent)
{
    const ControlFlags f = c.flags;
    const bool framed = !f.testFlag(ControlFlag::NoBorder);
    switch (c.kind) {
    case ControlKind::StaticText:
    case ControlKind::Picture: {
        auto* label = new QLabel(parent);
        // Set before the text, so that text resembling markup is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setText(c.text);
        if (c.kind == ControlKind::StaticText) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignTop | horizontalAlignment(f));
        } else {
            label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        }
        // A label has a frame only on request by Border, while the fields below have one unless
        // NoBorder is set.
        if (f.testFlag(ControlFlag::Border))
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    }
    case ControlKind::Edit:
        if (f.testFlag(ControlFlag::MultiLine)) {
            auto* edit = new QPlainTextEdit(c.text, parent);
            edit->setReadOnly(f.testFlag(ControlFlag::ReadOnly));
            // Tab moves on to the next control instead of entering a tab character.
            edit->setTabChangesFocus(true);
            if (!framed)
                edit->setFrameShape(QFrame::NoFrame);
            return edit;
        } else {
            auto* edit = new QLineEdit(c.text, parent);
            edit->setReadOnly(f.testFlag(ControlFlag::ReadOnly));
            edit->setAlignment(Qt::AlignVCenter | horizontalAlignment(f));
            edit->setFrame(framed);
            if (f.testFlag(ControlFlag::Password))
                edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
    case ControlKind::RichEdit: {
        auto* edit = new QTextEdit(parent);
        edit->setAcceptRichText(false);
        edit->setTabChangesFocus(true);
        // This is a copy, so it has to be set back below. As the document's default it also aligns
        // text that is put in later.
        QTextOption option = edit->document()->defaultTextOption();
        option.setAlignment(horizontalAlignment(f));
        edit->document()->setDefaultTextOption(option);
        // QTextEdit has no single-line mode; without wrapping and scroll bars it looks like a
        // one-line field.
        if (!f.testFlag(ControlFlag::MultiLine)) {
            edit->setLineWrapMode(QTextEdit::NoWrap);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        edit->setPlainText(c.text);
        edit->setReadOnly(f.testFlag(ControlFlag::ReadOnly));
        if (!framed)
            edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(c.text, parent);
        // Only the default button answers Enter, as in the platform's dialogs.
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(c.text, parent);
    case ControlKind::Radio:
        return new QRadioButton(c.text, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(c.text, parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(f.testFlag(ControlFlag::EditableCombo));
        combo->setFrame(framed);
        // Keeps text typed into an editable box from being added to its list on Enter.
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (f.testFlag(ControlFlag::Sorted))
            keepSorted(combo);
        if (combo->isEditable() && !c.text.isEmpty())
            combo->setEditText(c.text);
        return combo;
    }
    case ControlKind::ListView: {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        // The columns are left to the dialog that fills the list, as CDlgUserChoice does. With
        // stretching off, the last column keeps the width it is given.
        list->setColumnCount(0);
        list->header()->setStretchLastSection(false);
        if (!framed)
            list->setFrameShape(QFrame::NoFrame);
        return list;
    }
    case ControlKind::TabControl:
        return new QTabWidget(parent);
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::UpDown: {
        auto* upDown = new UpDownControl(parent);
        upDown->setWrapping(f.testFlag(ControlFlag::Wrap));
        upDown->setArrowKeys(f.testFlag(ControlFlag::ArrowKeys));
        return upDown;
    }
    case ControlKind::TrackBar: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 100);
        return slider;
    }
    }
    // Reached for a kind without a case above: a plain widget still takes the control's place and
    // id.
    return new QWidget(parent);
}

} // namespace

QFont DialogTemplate::font() const
{
    QFont f(fontFamily);
    // QFont does not accept a size of 0 or less, so such a template gets 8 points.
    f.setPointSize(pointSize > 0 ? pointSize : 8);
    return f;
}

// m_pixelSize is computed from m_units, so m_units must stay declared before it in the class.
DialogForm::DialogForm(const DialogTemplate& dialogTemplate, QWidget* parent)
    : m_units(DialogUnits::fromFont(dialogTemplate.font()))
    , m_pixelSize(m_units.toPixels(dialogTemplate.size))
{
    Q_ASSERT(parent);
    // Set before the controls are built, so that they inherit the font and the combo box size hint
    // below is measured with it.
    parent->setFont(dialogTemplate.font());
    if (!dialogTemplate.caption.isEmpty())
        parent->setWindowTitle(dialogTemplate.caption);
    parent->resize(m_pixelSize);

    QButtonGroup* radios = nullptr;
    QWidget* previous = nullptr;
    for (const ControlTemplate& c : dialogTemplate.controls) {
        QWidget* w = makeWidget(c, parent);
        QRect geometry = m_units.toPixels(c.rect);
        // In platform templates the height of a combo box covers its opened list, so the closed
        // box takes its own natural height instead.
        if (c.kind == ControlKind::ComboBox)
            geometry.setHeight(w->sizeHint().height());
        w->setGeometry(geometry);

        if (c.kind == ControlKind::Radio) {
            // All controls share one parent, so explicit button groups keep separate sets of radio
            // buttons apart. A set ends at the Group flag or at any other control: radio, radio,
            // label, radio gives a set of two and a set of one.
            if (!radios || c.flags.testFlag(ControlFlag::Group)) {
                radios = new QButtonGroup(parent);
                radios->setExclusive(true);
            }
            radios->addButton(static_cast<QRadioButton*>(w));
        } else {
            radios = nullptr;
        }
        // The buddy is the control directly before this one in the table; if that is not a line
        // edit, the cast passes null.
        if (c.kind == ControlKind::UpDown && c.flags.testFlag(ControlFlag::AutoBuddy))
            static_cast<UpDownControl*>(w)->setBuddy(qobject_cast<QLineEdit*>(previous));
        // Group boxes are siblings of the controls they surround, not their parents. Sent to the
        // back, a box listed after its controls does not cover them or take their clicks.
        if (c.kind == ControlKind::GroupBox)
            w->lower();

        if (c.flags.testFlag(ControlFlag::Disabled))
            w->setEnabled(false);
        // An explicit hide lasts when the parent is shown, which would otherwise show this child
        // too.
        if (c.flags.testFlag(ControlFlag::Hidden))
            w->hide();

        if (c.id != kUnnamedControl) {
            w->setObjectName(objectNameFor(c.id));
            // A repeated id gives both widgets the same object name, but the hash keeps the first.
            if (!m_byId.contains(c.id))
                m_byId.insert(c.id, w);
        }
        m_widgets.append(w);
        previous = w;
    }
}

QWidget* DialogForm::widget(int id) const
{
    // Null for an unknown id and also for a control that has since been deleted, as the guarded
    // pointer clears itself.
    return m_byId.value(id);
}

QList<QWidget*> DialogForm::widgets() const
{
    QList<QWidget*> result;
    // Deleted controls are left out, after which positions in the result no longer match the
    // table.
    for (const auto& w : m_widgets) {
        if (w)
            result.append(w);
    }
    return result;
}

QString DialogForm::objectNameFor(int id)
{
    return u"ctl"_s + QString::number(id);
}

QWidget* findControl(const QWidget& root, int id)
{
    const QString name = DialogForm::objectNameFor(id);
    // Direct children go first, so that a form nested in root which uses the same id does not win
    // over root's own control.
    if (auto* direct = root.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return direct;
    return root.findChild<QWidget*>(name);
}

QSize templatePixelSize(const DialogTemplate& dialogTemplate)
{
    return DialogUnits::fromFont(dialogTemplate.font()).toPixels(dialogTemplate.size);
}

int fittingPointSize(DialogTemplate dialogTemplate, QSize area, int smallest)
{
    // Without an area there is nothing to fit into, so the template keeps its size.
    if (area.isEmpty())
        return dialogTemplate.pointSize;
    // Each size is measured anew, since font metrics need not shrink evenly. From 12 with smallest
    // 8 it tries 12, 11, 10 and 9, then returns 8 without measuring, so the result may still be
    // too large for the area.
    for (int size = dialogTemplate.pointSize; size > smallest; --size) {
        dialogTemplate.pointSize = size;
        const QSize pixels = templatePixelSize(dialogTemplate);
        if (pixels.width() <= area.width() && pixels.height() <= area.height())
            return size;
    }
    return smallest;
}
