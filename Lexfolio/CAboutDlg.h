#pragma once

#include "gui/AboutDialog.h"

namespace lexfolio {

// The About dialog of the study program.
class CAboutDlg final : public AboutDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Shows the dialog modally through the dialog service.
    static int showAbout(QWidget* parent);

    // "Lexfolio バージョン <QCoreApplication::applicationVersion()>".
    static QString versionText();
    // The program's icon in 32 and 48 pixels.
    static QIcon programIcon();
};

} // namespace lexfolio
