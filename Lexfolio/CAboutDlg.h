#pragma once

#include "gui/ProgramAboutDialog.h"

namespace lexfolio {

// The About dialog of the study program.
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

} // namespace lexfolio
