#include "Lexedit/CAboutDlg.h"

#include "gui/DialogService.h"

using namespace Qt::StringLiterals;

// The pictures are in lexedit_app, a static library: register them before use.
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace lexedit {

CAboutDlg::CAboutDlg(QWidget* parent)
    : AboutDialog(u"単語集エディタ"_s, programIcon(), parent)
{
}

int CAboutDlg::showAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    return execDialog(dialog);
}

QIcon CAboutDlg::programIcon()
{
    registerProgramArt();
    return iconFromArt(u"lexedit"_s);
}

} // namespace lexedit
