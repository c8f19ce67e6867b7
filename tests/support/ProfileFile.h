#pragma once

#include "core/learners/UserProfile.h"
#include "support/Files.h"

#include <QString>

// The learner's profile file in dataFolder with the bytes the study program writes, but with no
// check of the name (tests plant names the program refuses), the folder made when missing; false
// when the profile cannot be encoded or the file not written.
[[nodiscard]] inline bool writeProfileBytes(const QString& dataFolder, const UserProfile& learner)
{
    const auto bytes = encodeProfileFile(learner);
    return bytes && writeFile(profileFilePath(dataFolder, UserKey(learner)), *bytes, MakeFolder::Yes);
}
