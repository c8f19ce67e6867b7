#include "core/learners/LearnerName.h"

#include "core/learners/UserSettings.h"
#include "core/text/FolderPath.h"

#include <QDir>
#include <QList>

#include <algorithm>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Longest file name most file systems hold, in bytes of the name as stored.
constexpr qsizetype kMaxFileNameBytes = 255;
// What the viewer can read back of "LastUserName" (Regbox hands on at most 255 characters).
constexpr qsizetype kMaxKeyLength = 255;
// School, grade and class, in CP932 bytes: three names of at most 255 bytes, these three and the
// keys stay below kMaxProfileFileSize.
constexpr qsizetype kMaxOtherFieldBytes = 1000;
static_assert(3 * 255 + 3 * kMaxOtherFieldBytes + 64 < kMaxProfileFileSize);

// Separators and the characters Windows refuses in file names, so that the data tree stays
// usable from either system. "_" is allowed: the names are joined as they are, and a key that
// another learner's names already give is refused by learnerKeyClash instead.
const QString kForbidden = u"\\/:*?\"<>|"_s;

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Names Windows keeps for devices, alone or before an extension ("CON", "nul.txt").
bool isReservedDeviceName(const QString& name)
{
    static const std::array<QString, 4> plain = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    for (const QString& p : plain)
        if (stem == p)
            return true;
    if (stem.size() == 4 && (stem.startsWith(u"COM"_s) || stem.startsWith(u"LPT"_s)))
        return stem.at(3) >= u'1' && stem.at(3) <= u'9';
    return false;
}

// The first character of text that code page 932 can't hold, or an empty text.
QString firstUnencodable(const QString& text)
{
    if (encodeCp932(text))
        return {};
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        const char32_t unit = cp;
        const QString one = QString::fromUcs4(&unit, 1);
        if (!encodeCp932(one))
            return one;
    }
    // Every character encodes alone but not together: a lone surrogate split by toUcs4.
    return text.left(1);
}

QString controlProblem(const QString& text, const QString& label)
{
    for (uint cp : text.toUcs4())
        if (isControl(cp))
            return u"「%1」に改行やタブなどの制御文字は使えません。"_s.arg(label);
    return {};
}

QString cp932Problem(const QString& text, const QString& label)
{
    const QString bad = firstUnencodable(text);
    if (bad.isEmpty())
        return {};
    return u"「%1」の「%2」は保存できない文字です。別の文字に置き換えてください。"_s.arg(label, bad);
}

const std::array<const char16_t*, UserProfile::kFieldCount> kLabels = {
    u"氏名、FirstName", u"MiddleName", u"姓名、FamilyName", u"学校名、会社名", u"学年、部署", u"クラス、課"};

} // namespace

bool hasControlCharacter(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint cp) { return isControl(cp); });
}

bool profileIsDamaged(const UserProfile& profile)
{
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        if (hasControlCharacter(profile.field(i)))
            return true;
    return false;
}

bool isSafePathComponent(const QString& text, bool allowEmpty)
{
    if (text.isEmpty())
        return allowEmpty;
    if (text == u"."_s || text == u".."_s)
        return false;
    return !text.contains(u'/') && !text.contains(u'\\') && !text.contains(QChar(0));
}

std::optional<QString> learnerRecordFolder(const QString& dataFolder, const QString& firstName)
{
    const QString folder = withSlash(dataFolder);
    if (firstName.isEmpty())
        return folder;
    if (!isSafePathComponent(firstName, false))
        return std::nullopt;
    return folder + firstName + u'/';
}

QString learnerNameProblem(const QString& name, const QString& fieldLabel, NameRole role)
{
    if (name.isEmpty())
        return {};
    if (QString p = controlProblem(name, fieldLabel); !p.isEmpty())
        return p;
    for (QChar c : name)
        if (kForbidden.contains(c))
            return u"「%1」に次の文字は使えません：\\ / : * ? \" < > |"_s.arg(fieldLabel);
    // The first name alone names a folder (and a settings group); the middle and last names
    // only ever stand inside the key, after the first name, so these rules are the folder's.
    if (role == NameRole::First) {
        // A leading dot hides the folder and the profile file from listings.
        if (name.startsWith(u'.'))
            return u"「%1」の先頭に「.」は使えません。"_s.arg(fieldLabel);
        // Windows drops these from folder names, which would merge two learners' folders.
        if (name.endsWith(u'.') || name.endsWith(u' '))
            return u"「%1」の末尾に「.」や半角の空白は使えません。"_s.arg(fieldLabel);
        if (isReservedDeviceName(name))
            return u"「%1」に「%2」は使えません。"_s.arg(fieldLabel, name);
    }
    if (QString p = cp932Problem(name, fieldLabel); !p.isEmpty())
        return p;
    // Each name must fit one file name with room for an extension.
    if (name.toUtf8().size() + 4 > kMaxFileNameBytes)
        return u"「%1」が長すぎます。短くしてください。"_s.arg(fieldLabel);
    return {};
}

QString learnerProfileProblem(const UserProfile& profile)
{
    for (int i = 0; i < 3; ++i)
        if (QString p = learnerNameProblem(profile.field(i), QString::fromUtf16(kLabels[static_cast<std::size_t>(i)]),
                i == 0 ? NameRole::First : NameRole::Other);
            !p.isEmpty())
            return p;
    for (int i = 3; i < UserProfile::kFieldCount; ++i) {
        const QString label = QString::fromUtf16(kLabels[static_cast<std::size_t>(i)]);
        const QString& value = profile.field(i);
        if (QString p = controlProblem(value, label); !p.isEmpty())
            return p;
        if (QString p = cp932Problem(value, label); !p.isEmpty())
            return p;
        // Reading a line removes its key wherever it stands.
        if (value.contains(UserProfile::key(i)))
            return u"「%1」に「%2」という文字列は使えません。"_s.arg(label, UserProfile::key(i));
        // With the names' own limits this keeps every profile well below what the readers take.
        if (const std::optional<QByteArray> encoded = encodeCp932(value);
            encoded && encoded->size() > kMaxOtherFieldBytes)
            return u"「%1」が長すぎます。短くしてください。"_s.arg(label);
    }
    if (profile.firstName.isEmpty() || profile.lastName.isEmpty())
        return {};
    const QString key = UserKey(profile);
    if (key == QString::fromUtf16(kNoLearnerSentinel))
        return u"この氏名と姓名の組み合わせは登録できません。別の名前を入力してください。"_s;
    if (key.size() > kMaxKeyLength || (key + u".ini"_s).toUtf8().size() > kMaxFileNameBytes)
        return u"氏名、MiddleName、姓名を合わせた長さが長すぎます。短くしてください。"_s;
    return {};
}

QString learnerDisplayName(const UserProfile& learner)
{
    const auto isLatinLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const bool westernOrder = (!learner.lastName.isEmpty() && isLatinLetter(learner.lastName.front()))
                              || !learner.middleName.isEmpty();
    return westernOrder ? learner.firstName + u' ' + learner.middleName + u' ' + learner.lastName
                        : learner.lastName + u' ' + learner.firstName;
}

Result<QString> learnerKeyClash(const QString& dataFolder, const UserProfile& profile)
{
    if (profile.firstName.isEmpty() || profile.lastName.isEmpty())
        return QString();
    const QString key = UserKey(profile);
    auto [existing, messages] = readProfileFile(profileFilePath(dataFolder, key));
    if (!existing)
        return {QString(), std::move(messages)};
    // The same three names are the same learner, registered again or updated.
    if (existing->firstName == profile.firstName && existing->middleName == profile.middleName
        && existing->lastName == profile.lastName)
        return {QString(), std::move(messages)};
    const QString other = UserKey(existing->firstName, existing->middleName, existing->lastName).replace(u'_', u' ');
    return u"この名前は、登録済みの別のユーザー「%1」と同じ登録名「%2」になるため登録できません。"
           u"氏名、MiddleName、姓名のいずれかを変えてください。"_s.arg(other, key);
}

Result<QString> learnerFirstNameClash(const QString& dataFolder, const UserProfile& profile, const QString& ownKey)
{
    if (profile.firstName.isEmpty())
        return QString();
    const QString key = UserKey(profile);
    const QStringList files = QDir(dataFolder).entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
    Messages messages;
    for (const QString& file : files) {
        const QString fileKey = file.chopped(4);
        if (fileKey == key || (!ownKey.isEmpty() && fileKey == ownKey))
            continue;
        Result<std::optional<UserProfile>> read = readProfileFile(dataFolder + file);
        messages.append(std::move(read.messages));
        const std::optional<UserProfile>& other = read.value;
        if (!other || other->firstName.compare(profile.firstName, Qt::CaseInsensitive) != 0)
            continue;
        return {u"氏名「%1」は、登録済みの別のユーザー「%2」と同じです。成績の記録と設定は氏名ごとに"
                u"保存されるため、同じ氏名では二人の記録が混ざってしまいます。"
                u"「%3」のように、区別できる氏名を入力してください。"_s.arg(
                    profile.firstName, learnerDisplayName(*other), profile.firstName + u'2'),
            std::move(messages)};
    }
    return {QString(), std::move(messages)};
}
