// Reads LastUserName through RegboxClient before any QCoreApplication exists, as a program's early
// start-up may: prints "<status> <error> <value>".
#include "core/platform/RegboxClient.h"

#include <cstdio>

int main()
{
    const auto read = RegboxClient::readString(
        3, QStringLiteral("Software\\Tessel\\Lexfolio\\User"), QStringLiteral("LastUserName"));
    std::printf("%d %d %s\n", static_cast<int>(read.status), read.error, read.value.toUtf8().constData());
    return 0;
}
