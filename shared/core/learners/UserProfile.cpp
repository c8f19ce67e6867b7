#include "core/learners/UserProfile.h"

#include "core/learners/LearnerName.h"
#include "core/learners/UserSettings.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/SystemMessages.h"
#include "core/platform/TreeFile.h"
#include "core/platform/TreeReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<const char16_t*, UserProfile::kFieldCount> kKeys = {
    u"Name_First:", u"Name_Middle:", u"Name_Last:", u"School:", u"Grade:", u"Class:"};

constexpr std::int64_t kCurrentUserRoot = 3;

} // namespace

QString UserProfile::key(int field)
{
    return QString::fromUtf16(kKeys.at(static_cast<std::size_t>(field)));
}

QString& UserProfile::field(int index)
{
    return const_cast<QString&>(std::as_const(*this).field(index));
}

const QString& UserProfile::field(int index) const
{
    switch (index) {
    case 0:
        return firstName;
    case 1:
        return middleName;
    case 2:
        return lastName;
    case 3:
        return school;
    case 4:
        return grade;
    default:
        Q_ASSERT(index == 5);
        return className;
    }
}

QString UserKey(const QString& firstName, const QString& middleName, const QString& lastName)
{
    if (middleName.isEmpty())
        return firstName + u'_' + lastName;
    return firstName + u'_' + middleName + u'_' + lastName;
}

QString UserKey(const UserProfile& profile)
{
    return UserKey(profile.firstName, profile.middleName, profile.lastName);
}

std::optional<QByteArray> encodeCp932(QStringView text)
{
    QStringEncoder encoder("CP932");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // Best-fit mappings (such as a yen sign stored as a backslash) would read back as
    // another character.
    if (decodeCp932(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString decodeCp932(QByteArrayView bytes)
{
    QStringDecoder decoder("CP932");
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeProfileFile(const UserProfile& profile)
{
    QString text;
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        text += UserProfile::key(i) + profile.field(i) + u"\r\n"_s;
    return encodeCp932(text);
}

UserProfile decodeProfileFile(QByteArrayView bytes)
{
    // Line ends are single bytes that never occur inside a CP932 character, so the text
    // can be decoded first and split afterwards.
    QStringList lines = decodeCp932(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    UserProfile profile;
    for (int i = 0; i < UserProfile::kFieldCount && i < lines.size(); ++i) {
        QString line = lines.at(i);
        // The file was read through text-mode streams, which turn CR LF into LF.
        if (line.endsWith(u'\r'))
            line.chop(1);
        line.remove(UserProfile::key(i));
        profile.field(i) = line;
    }
    return profile;
}

QString profileFilePath(const QString& dataFolder, const QString& userKey)
{
    return dataFolder + userKey + u".ini"_s;
}

Result<std::optional<UserProfile>> readProfileFile(const QString& path, bool* damaged)
{
    TreeReader::Status status = TreeReader::Status::CannotOpen;
    const std::optional<QByteArray> bytes = TreeReader::readFile(path, kMaxProfileFileSize, &status);
    if (damaged)
        *damaged = status == TreeReader::Status::TooLarge;
    if (status == TreeReader::Status::TooLarge)
        return {std::nullopt, {systemMessages::damaged()}};
    if (!bytes)
        return std::optional<UserProfile>();
    return std::optional(decodeProfileFile(*bytes));
}

Result<bool> writeProfileFile(const QString& dataFolder, const UserProfile& profile)
{
    const QString key = UserKey(profile);
    const std::optional<QByteArray> bytes = encodeProfileFile(profile);
    TreeFile file;
    // The key names the file: one that is no plain file name would land elsewhere. The save
    // replaces the file atomically where the folder allows it and writes it in place otherwise;
    // a link at the profile's name or in its folder is refused.
    if (bytes && isSafePathComponent(key, false)) {
        const DataTree tree = DataTree::holding(dataFolder);
        file = TreeFile::replace(tree, tree.relativePath(dataFolder + key + u".ini"_s), *bytes);
    }
    if (!file.isOpen() && file.error() == EPERM) {
        // A tree of several accounts: the profile is another account's.
        return {false,
            {{MessageLevel::Error,
                u"ユーザーのファイル「%1」は別のアカウントのものなので、書き換えられません。"_s.arg(key + u".ini"_s)}}};
    }
    if (!file.isOpen())
        return {false, {systemMessages::cannotOpen()}};
    return {true, file.grantUsersAccess().messages};
}

Result<QString> viewerReadLastUserKey()
{
    return lastUserKeyFromRegbox(RegboxClient::readString(
        kCurrentUserRoot, SettingsStore::userRegistryPath(), QString::fromUtf16(SettingsStore::kLastUserName)));
}

Result<QString> lastUserKeyFromRegbox(const RegboxClient::StringResult& r)
{
    switch (r.status) {
    // The wrapper answers 0 after these, like a success, and the buffer stays empty: the key is
    // "", whose profile lookup fails, so the first name becomes "" (the Data folder itself).
    case RegboxClient::Status::LibraryMissing:
        return {QString(), {systemMessages::libraryMissing()}};
    case RegboxClient::Status::ExportMissing:
        return {QString(), {systemMessages::exportMissing()}};
    case RegboxClient::Status::Ok:
        break;
    }
    if (r.error != 0)
        return QString::fromUtf16(kNoLearnerSentinel);
    return r.value;
}

Messages viewerLoadProfile(const QString& dataFolder, const QString& userKey, UserProfile& fields)
{
    Result<std::optional<UserProfile>> read = readProfileFile(profileFilePath(dataFolder, userKey));
    if (read.value) {
        fields = *read.value;
        return std::move(read.messages);
    }
    const qsizetype underscore = userKey.indexOf(u'_');
    fields.firstName = underscore < 0 ? userKey : userKey.left(underscore);
    return std::move(read.messages);
}

Result<bool> viewerLoadLastLearner(const QString& dataFolder, UserProfile& fields)
{
    Result<QString> key = viewerReadLastUserKey();
    if (key.value == QString::fromUtf16(kNoLearnerSentinel)) {
        fields.firstName.clear();
        return {false, std::move(key.messages)};
    }
    key.messages.append(viewerLoadProfile(dataFolder, key.value, fields));
    return {true, std::move(key.messages)};
}
