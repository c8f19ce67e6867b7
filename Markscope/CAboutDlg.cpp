#include "Markscope/CAboutDlg.h"

using namespace Qt::StringLiterals;

// The pictures are in markscope_app, a static library: the icon registers them before use.
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace markscope {

AboutProgram CAboutDlg::program()
{
    return {u"Markscope"_s, u"markscope"_s, registerProgramArt};
}

} // namespace markscope
