#pragma once

#include "core/learners/UserSettings.h"

// A learner's settings at program start with the four reading switches (word, meaning,
// example, translation) set.
inline UserSettings speechSwitches(int en, int jp, int exam, int trans)
{
    UserSettings s = UserSettings::atProgramStart();
    s.speechWordEN = en;
    s.speechWordJP = jp;
    s.speechWordExam = exam;
    s.speechWordTrans = trans;
    return s;
}
