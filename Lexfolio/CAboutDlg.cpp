#include "Lexfolio/CAboutDlg.h"

using namespace Qt::StringLiterals;

// The pictures are in lexfolio_app, a static library: the icon registers them before use.
static void registerProgramArt()
{
    Q_INIT_RESOURCE(art);
}

namespace lexfolio {

AboutProgram CAboutDlg::program()
{
    return {u"Lexfolio"_s, u"lexfolio"_s, registerProgramArt};
}

} // namespace lexfolio
