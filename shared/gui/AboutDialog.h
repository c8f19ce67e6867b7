#pragma once

#include "gui/TemplateDialog.h"

#include <QIcon>
#include <QString>

// A program as its About dialog and its windows show it. Its pictures live in its own static
// library, which registers them (Q_INIT_RESOURCE) before its icon is read.
struct AboutProgram
{
    QString name;
    // The icon's pictures are "<artPrefix>_32.png" and "<artPrefix>_48.png".
    QString artPrefix;
    void (*registerArt)() = nullptr;

    // The program's icon in 32 and 48 pixels.
    QIcon icon() const;
};

// The About dialog every program shows (template 100): the program's icon, name and version, and
// our copyright. Each program's CAboutDlg derives from ProgramAboutDialog and describes itself.
class AboutDialog : public TemplateDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIconId = 1000;
    static constexpr int kVersionId = 1001;
    static constexpr int kCopyrightId = 1002;

    AboutDialog(const AboutProgram& program, QWidget* parent);

    // "<program name> バージョン <QCoreApplication::applicationVersion()>".
    static QString versionText(const QString& programName);
    static QString copyrightText();
};
