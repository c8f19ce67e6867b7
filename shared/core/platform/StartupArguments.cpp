#include "core/platform/StartupArguments.h"

using namespace Qt::StringLiterals;

namespace {

// Longer arguments are outside what the program accepts.
constexpr qsizetype MaxArgumentLength = 255;

// Leading decimal digits, as the runtime's conversion reads them; 0 when there are none.
std::int64_t leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > 0xFFFFFFFFLL)
            return 0; // not a process identifier
    }
    return value;
}

} // namespace

StartupArguments StartupArguments::parse(const QStringList& args)
{
    StartupArguments result;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.size() > MaxArgumentLength || arg.size() < 2)
            continue;
        if (arg.front() != u'/' && arg.front() != u'-')
            continue;
        if (QStringView(arg).mid(1).compare(u"waitterminate"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (i + 1 >= args.size())
            break;
        const QString& id = args.at(++i);
        const std::int64_t pid = id.size() <= MaxArgumentLength ? leadingNumber(id) : 0;
        if (pid != 0)
            result.previousProcess = pid;
    }
    return result;
}
