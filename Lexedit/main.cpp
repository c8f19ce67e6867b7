#include "Lexedit/CLexeditApp.h"

int main(int argc, char* argv[])
{
    // The pictures live in a static library: keep the linker from dropping them.
    Q_INIT_RESOURCE(art);
    lexedit::CLexeditApp app(argc, argv);
    if (!app.initInstance())
        return 0;
    return app.exec();
}
