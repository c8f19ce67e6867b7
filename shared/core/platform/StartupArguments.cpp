#include "core/platform/StartupArguments.h"

#include "core/text/LeadingNumber.h"

using namespace Qt::StringLiterals;

namespace {

// Longer arguments are outside what the program accepts.
constexpr qsizetype kMaxArgumentLength = 255;

} // namespace

StartupArguments StartupArguments::parse(const QStringList& args)
{
    StartupArguments result;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.size() > kMaxArgumentLength || arg.size() < 2)
            continue;
        if (arg.front() != u'/' && arg.front() != u'-')
            continue;
        if (QStringView(arg).mid(1).compare(u"waitterminate"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (i + 1 >= args.size())
            break;
        const QString& id = args.at(++i);
        const std::int64_t pid = id.size() <= kMaxArgumentLength ? runtimeInteger(id) : 0;
        if (pid != 0)
            result.previousProcess = pid;
    }
    return result;
}
