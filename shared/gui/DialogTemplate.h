#pragma once

#include <QFlags>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A dialog or form described as a table of controls in dialog units, the way the programs'
// dialogs are drawn up; DialogForm turns it into widgets.

// Which widget a control becomes (see DialogForm.cpp for the exact Qt class of each).
enum class ControlKind {
    StaticText, // QLabel, word-wrapped, top-aligned
    Edit, // QLineEdit; QPlainTextEdit with MultiLine
    Button, // QPushButton
    DefaultButton, // QPushButton that Enter presses
    CheckBox, // QCheckBox
    Radio, // QRadioButton; consecutive radios form one exclusive group
    GroupBox, // QGroupBox, a frame only: the controls inside stay siblings
    ComboBox, // QComboBox; its height follows the font, the template height is the list's
    ListView, // QTreeWidget without root decoration (a report view)
    TabControl, // QTabWidget; pages are added by the code that owns the form
    ProgressBar, // QProgressBar, 0 to 100, no text
    UpDown, // UpDownControl (arrows that step an integer in a buddy edit)
    TrackBar, // horizontal QSlider
    Picture, // QLabel that code gives a pixmap
    RichEdit, // QTextEdit; single-line without MultiLine
};

enum class ControlFlag {
    None = 0,
    Hidden = 0x1,
    Disabled = 0x2,
    ReadOnly = 0x4,
    MultiLine = 0x8, // edits and rich edits: several lines, wrapping, scroll bar
    Password = 0x10, // single-line edits
    Border = 0x20, // statics and pictures: a sunken frame
    NoBorder = 0x40, // edits, rich edits, combo boxes and list views: no frame
    Center = 0x80, // text centred horizontally
    Right = 0x100, // text right-aligned
    EditableCombo = 0x200, // drop-down with an edit field (otherwise a drop-down list)
    Sorted = 0x400, // combo box keeps its items sorted, ignoring case
    Group = 0x800, // radio: starts a new exclusive group
    AutoBuddy = 0x1000, // up-down: the control before it in the table is its buddy edit
    Wrap = 0x2000, // up-down: stepping past one end goes to the other
    ArrowKeys = 0x4000, // up-down: Up and Down in the buddy step it
};
Q_DECLARE_FLAGS(ControlFlags, ControlFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlFlags)

// Id of controls that code never addresses (labels): they get no object name.
inline constexpr int kUnnamedControl = -1;

struct ControlTemplate
{
    ControlTemplate() = default;
    ControlTemplate(
        int controlId, ControlKind controlKind, QString controlText, QRect unitRect, ControlFlags controlFlags = {})
        : id(controlId)
        , kind(controlKind)
        , text(std::move(controlText))
        , rect(unitRect)
        , flags(controlFlags)
    {
    }

    int id = kUnnamedControl;
    ControlKind kind = ControlKind::StaticText;
    QString text;
    QRect rect; // x, y, width, height in dialog units
    ControlFlags flags;
};

struct DialogTemplate
{
    int id = 0;
    QString caption;
    QSize size; // client size in dialog units
    QString fontFamily = QStringLiteral("MS Shell Dlg");
    int pointSize = 8;
    QList<ControlTemplate> controls;

    // The dialog font; the family resolves through the substitutes of registerFontSubstitutes().
    QFont font() const;
};
