#include "Markscope/CAboutDlg.h"

#include "gui/DialogService.h"

using namespace Qt::StringLiterals;

// The pictures are in markscope_app, a static library (see MarkscopeCommands.cpp).
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace markscope {

CAboutDlg::CAboutDlg(QWidget* parent)
    : AboutDialog(u"Markscope"_s, programIcon(), parent)
{
}

int CAboutDlg::showAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    return execDialog(dialog);
}

QString CAboutDlg::versionText()
{
    return AboutDialog::versionText(u"Markscope"_s);
}

QIcon CAboutDlg::programIcon()
{
    registerProgramArt();
    return iconFromArt(u"markscope"_s);
}

} // namespace markscope
