/*
 * Supplies a static program() description to the shared About dialog template, which is
 * instantiated with this class itself.
 */
#pragma once

#include "gui/ProgramAboutDialog.h"

namespace markscope {

// The viewer's About dialog.
class CAboutDlg final : public ProgramAboutDialog<CAboutDlg>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    explicit CAboutDlg(QWidget* parent = nullptr)
        : ProgramAboutDialog(parent)
    {
    }

    static AboutProgram program();
};

} // namespace markscope
