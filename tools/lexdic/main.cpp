#include "core/platform/ToolTranslation.h"
#include "lexdic/LexdicCommands.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The standard output and error descriptors, the same on every system.
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"lexdic"_s);
    installToolTranslation(app, u"lexdic"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXFOLIO_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // Unbuffered on the descriptors, so that each line reaches its stream when it is written and the
    // output and the messages keep their order when both go to one terminal or file.
    QFile out;
    QFile err;
    if (!out.open(kStandardOutput, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !err.open(kStandardError, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return LexdicCommands::CannotCreate;
    LexdicCommands commands(out, err);
    return commands.run(arguments);
}
