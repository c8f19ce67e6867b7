#include "Lexfolio/CAboutDlg.h"

#include "gui/DialogService.h"

using namespace Qt::StringLiterals;

// The pictures are in lexfolio_app, a static library (see LexfolioCommands.cpp).
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace lexfolio {

CAboutDlg::CAboutDlg(QWidget* parent)
    : AboutDialog(u"Lexfolio"_s, programIcon(), parent)
{
}

int CAboutDlg::showAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    return execDialog(dialog);
}

QString CAboutDlg::versionText()
{
    return AboutDialog::versionText(u"Lexfolio"_s);
}

QIcon CAboutDlg::programIcon()
{
    registerProgramArt();
    return iconFromArt(u"lexfolio"_s);
}

} // namespace lexfolio
