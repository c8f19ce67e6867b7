#pragma once

#include "core/learners/UserProfile.h"
#include "core/platform/Result.h"

#include <QString>

#include <optional>

// The names of a learner become paths: the first name names the record folder and the
// settings section, the UserKey names the profile file. These checks keep a registration from
// writing outside the data folder, from colliding with another learner and from storing text
// that would not read back as it was typed.

// True when text can be used as one file or folder name inside another folder: no separator
// ("/", "\"), no NUL, not "." or "..". allowEmpty admits the empty name.
bool isSafePathComponent(const QString& text, bool allowEmpty);

// The folder of a learner's record files: dataFolder + firstName + "/", or dataFolder itself
// for an empty first name, where the study program writes them then. nullopt when the first name
// is no single folder name ("..", a separator), which would read another folder's files as the
// learner's. The name comes from a profile file anyone may write.
std::optional<QString> learnerRecordFolder(const QString& dataFolder, const QString& firstName);

// Whether text holds a control character (C0, DEL, C1, the Unicode line and paragraph separators).
bool hasControlCharacter(const QString& text);

// Whether a profile read from a file holds what no registration writes: a control character in a
// field, as the code page 932 decoder gives for bytes it cannot read (U+001A). Its first name would
// name a record folder and a settings group with that character in it.
bool profileIsDamaged(const UserProfile& profile);

// Which name is checked: the first name also names the learner's record folder and settings
// group, so folder-name rules (no leading dot, no trailing dot or space, no device name such
// as "CON") apply to it alone.
enum class NameRole { First, Other };

// The Japanese message to show for a first, middle or last name, or an empty text when it can
// be used. fieldLabel names the field in the message. An empty name passes: whether a name is
// required is the dialog's own rule. "_" is allowed in every name.
QString learnerNameProblem(const QString& name, const QString& fieldLabel, NameRole role = NameRole::First);

// The message for the first problem of a whole profile (the three names as above, the other
// three fields for what the profile file can hold, and the key made of the names), or empty.
QString learnerProfileProblem(const UserProfile& profile);

// The learner's name as titles, the viewer's name box and reports show it: "first middle last"
// when the last name starts with a Latin letter or there is a middle name, "last first" otherwise.
QString learnerDisplayName(const UserProfile& learner);

// The message when the profile's UserKey is already the key of another learner's profile file
// in dataFolder (names that join to the same key: "A_B" + "C" and "A" + "B" + "C"), or empty.
// The learner with the same three names is not another learner. Both checks give the messages of
// reading the other profiles beside.
Result<QString> learnerKeyClash(const QString& dataFolder, const UserProfile& profile);

// The message when the profile's first name is already the first name of another learner's
// profile file in dataFolder, or empty. Records and settings are kept per first name, so two
// learners of one first name would share them. First names are compared without regard to case,
// as Windows compares folder names. The learner with the same three names is not another
// learner, nor is the profile ownKey names (the learner being updated).
Result<QString> learnerFirstNameClash(
    const QString& dataFolder, const UserProfile& profile, const QString& ownKey = {});
