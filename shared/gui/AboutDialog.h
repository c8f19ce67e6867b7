#pragma once

#include "gui/TemplateDialog.h"

#include <QIcon>
#include <QString>

// The About dialog both programs show (template 100): the program's icon, name and version, and our
// copyright. Each program's CAboutDlg names itself and gives its icon.
class AboutDialog : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIconId = 1000;
    static constexpr int kVersionId = 1001;
    static constexpr int kCopyrightId = 1002;

    AboutDialog(const QString& programName, const QIcon& icon, QWidget* parent);

    // "<program name> バージョン <QCoreApplication::applicationVersion()>".
    static QString versionText(const QString& programName);
    static QString copyrightText();
    // A program's icon from its 32 and 48 pixel pictures ("<prefix>_32.png", "<prefix>_48.png").
    static QIcon iconFromArt(const QString& prefix);
};
