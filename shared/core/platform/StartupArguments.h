#pragma once

#include <cstdint>
#include <QStringList>

// What the study program's command line asks for. Only the restart switch is understood;
// everything else is skipped.
struct StartupArguments
{
    // The previous copy to wait for (from "/waitterminate PID" or "-waitterminate PID"); 0 for none.
    std::int64_t previousProcess = 0;

    // args[0] is the program path.
    static StartupArguments parse(const QStringList& args);
};
