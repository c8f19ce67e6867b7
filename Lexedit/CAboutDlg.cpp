#include "Lexedit/CAboutDlg.h"

using namespace Qt::StringLiterals;

// The pictures are in lexedit_app, a static library: the icon registers them before use.
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace lexedit {

AboutProgram CAboutDlg::program()
{
    return {u"単語集エディタ"_s, u"lexedit"_s, registerProgramArt};
}

} // namespace lexedit
