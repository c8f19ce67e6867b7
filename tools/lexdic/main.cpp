#include "LexdicCommands.h"

#include "core/platform/ToolTranslation.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"lexdic"_s);
    installToolTranslation(app, u"lexdic"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    LexdicCommands commands(stdout, stderr);
    return commands.run(arguments);
}
