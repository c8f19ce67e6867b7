#pragma once

#include "gui/AboutDialog.h"
#include "gui/DialogService.h"

// What each program's About dialog does alike. Dialog is the program's CAboutDlg, which says who the
// program is in `static AboutProgram program()`.
template <class Dialog> class ProgramAboutDialog : public AboutDialog
{
public:
    // Shows the program's About dialog modally through the dialog service.
    static int showAbout(QWidget* parent)
    {
        Dialog dialog(parent);
        return execDialog(dialog);
    }
    static QIcon programIcon() { return Dialog::program().icon(); }

protected:
    explicit ProgramAboutDialog(QWidget* parent)
        : AboutDialog(Dialog::program(), parent)
    {
    }
};
