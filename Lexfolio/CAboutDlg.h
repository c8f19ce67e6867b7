#pragma once

#include "gui/TemplateDialog.h"

#include <QIcon>

// The About dialog (template 100): the program's icon, name and version, and our copyright.
class CAboutDlg final : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIconId = 1000;
    static constexpr int kVersionId = 1001;
    static constexpr int kCopyrightId = 1002;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // Shows the dialog modally through the dialog service.
    static int showAbout(QWidget* parent);

    // "Lexfolio バージョン <QCoreApplication::applicationVersion()>".
    static QString versionText();
    static QString copyrightText();
    // The program's icon in 32 and 48 pixels.
    static QIcon programIcon();
};
