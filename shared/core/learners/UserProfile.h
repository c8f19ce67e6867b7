#pragma once

#include "core/platform/RegboxClient.h"
#include "core/platform/Result.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A learner's six personal texts, in the order of the profile file's lines.
struct UserProfile
{
    QString firstName;
    QString middleName;
    QString lastName;
    QString school;
    QString grade;
    QString className;

    static constexpr int kFieldCount = 6;
    // The field's key in the profile file: "Name_First:", "Name_Middle:", ...
    static QString key(int field);
    QString& field(int index);
    const QString& field(int index) const;

    bool operator==(const UserProfile&) const = default;
};

// first_last, or first_middle_last when the middle name is not empty; joined as they are.
QString UserKey(const QString& firstName, const QString& middleName, const QString& lastName);
QString UserKey(const UserProfile& profile);

// Text in code page 932. nullopt when a character has no CP932 form or would not read back as
// itself (such text would otherwise be stored as a stand-in byte pair).
std::optional<QByteArray> encodeCp932(QStringView text);
QString decodeCp932(QByteArrayView bytes);

// The file's bytes: six lines, key + value + CR LF, in CP932. nullopt when a field can't be
// encoded faithfully.
std::optional<QByteArray> encodeProfileFile(const UserProfile& profile);
// Six lines into six fields: every occurrence of the field's key is removed from its line, and
// so are line ends; a missing line gives an empty field; anything after line six is ignored.
UserProfile decodeProfileFile(QByteArrayView bytes);

// dataFolder + key + ".ini"; dataFolder ends with '/'.
QString profileFilePath(const QString& dataFolder, const QString& userKey);

// A profile is six short lines; a file larger than this is no profile (the registration keeps
// every profile it writes below it).
inline constexpr qint64 kMaxProfileFileSize = 4096;

// Reads a profile file; nullopt when it can't be opened or is no regular file, and when it is over
// kMaxProfileFileSize, which gives "データが壊れています。" (error) and sets *damaged.
Result<std::optional<UserProfile>> readProfileFile(const QString& path, bool* damaged = nullptr);

// Writing the current learner's profile file (creating the data folder where missing).
// On failure false with "ファイルを開けませんでした。" (error; for another account's file in a
// shared tree, the message that says so), and nothing is granted; on success grants Users
// access. The caller updates its views when this returns true.
Result<bool> writeProfileFile(const QString& dataFolder, const UserProfile& profile);

// ---- The results viewer's reading of the last learner ----

// The key a Regbox read of "LastUserName" stands for: the value when the read succeeded, the
// sentinel when the export reported an error. A missing library or export gives its message and
// "" (the wrapper's 0 with an empty buffer).
Result<QString> lastUserKeyFromRegbox(const RegboxClient::StringResult& read);
// The key of the last learner as the viewer reads it through Regbox (HKEY_CURRENT_USER,
// "Software\Tessel\Lexfolio\User", "LastUserName").
Result<QString> viewerReadLastUserKey();
// Fills fields from the key's profile file; without the file only the first name is set, to
// the part of the key before the first "_" (the whole key when it holds none). Returns the
// reading's messages.
Messages viewerLoadProfile(const QString& dataFolder, const QString& userKey, UserProfile& fields);
// The viewer's start: the last learner's key, then its profile. With no learner the first
// name is emptied, nothing is read and false is returned.
Result<bool> viewerLoadLastLearner(const QString& dataFolder, UserProfile& fields);
