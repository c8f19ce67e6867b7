#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;

// One toolbar of a frame as the customise dialog edits it and the workspace stores it.
struct ToolBarLayout
{
    QString name; // object name: the key of the toolbar in the saved state
    QString title; // window text, shown in the toolbar list
    QList<int> buttons; // command ids, CommandTable::Separator for a bar
    bool user = false; // made by the user: may be renamed and deleted
    QList<int> defaultButtons; // a built-in toolbar's buttons, for its reset

    friend bool operator==(const ToolBarLayout&, const ToolBarLayout&) = default;
};

// A command the user may put on a toolbar.
struct CommandChoice
{
    int id = 0;
    QString text; // without mnemonic and shortcut text
    QIcon icon;
};

// The customise dialog (command 126): the frame's toolbars, with buttons from the command list
// added, removed and moved, bars between them, and user toolbars made, renamed and deleted.
// Works on a copy; the frame applies toolBars() when the dialog is accepted.
//
// Controls by object name, for tests and scripts: "toolBarList", "toolBarName", "newToolBar",
// "renameToolBar", "deleteToolBar", "resetToolBar", "commandList", "buttonList",
// "addButton", "addSeparator", "removeButton", "moveUp", "moveDown", "okButton", "cancelButton".
class ToolbarCustomizeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolbarCustomizeDialog)

public:
    ToolbarCustomizeDialog(const QList<ToolBarLayout>& toolBars, const QList<CommandChoice>& commands,
        bool userToolBarsAllowed, QWidget* parent = nullptr);

    QList<ToolBarLayout> toolBars() const { return m_toolBars; }

    static QString caption();
    // The title a new user toolbar gets when no name was typed: "ユーザー定義 <n>".
    static QString defaultUserTitle(int n);

private:
    ToolBarLayout* selectedToolBar();
    int selectedButtonRow() const;
    void fillToolBarList(int selectRow);
    void fillButtonList(int selectRow);
    void updateButtons();
    void newToolBar();
    void renameToolBar();
    void deleteToolBar();
    void resetToolBar();
    void addButton();
    void addSeparator();
    void removeButton();
    void moveButton(int by);
    void insertButton(int id);
    QString commandText(int id) const;
    QIcon commandIcon(int id) const;
    // The icon of a list row: icon, or a blank of the same size where there is none.
    QIcon rowIcon(const QIcon& icon) const;
    QSize m_rowIconSize;

    QList<ToolBarLayout> m_toolBars;
    QList<CommandChoice> m_commands;
    bool m_userToolBarsAllowed;

    QListWidget* m_toolBarList;
    QLineEdit* m_toolBarName;
    QPushButton* m_new;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_reset;
    QListWidget* m_commandList;
    QListWidget* m_buttonList;
    QPushButton* m_add;
    QPushButton* m_addSeparator;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
};
