/*
 * Checks how a learner's six profile fields become a key, a file name and code page 932 bytes,
 * which texts are turned down before that, and how the viewer finds the last learner again through
 * Regbox. Most tests are tables: a _data function fills the rows, and the slot of the same name
 * runs once per row in the folder init() supplies. Expected bytes are spelled out and then read
 * back, so an encoder and a decoder that are wrong in the same way still fail. The last test also
 * touches stored settings and the library search folder, which outlive a slot, so it puts both
 * back itself.
 */
#include "core/learners/LearnerName.h"
#include "core/learners/UserProfile.h"
#include "core/learners/UserSettings.h"
#include "core/platform/SettingsStore.h"
#include "support/AclProbe.h"
#include "support/DataFolder.h"
#include "support/Files.h"
#include "support/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One text covers the write failures tested here, be it a blocked folder, a key that climbs out or
// a field that cannot be encoded, so only a test's set-up tells the causes apart.
const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
// The key expected when Regbox answers but gives no usable name; when the library cannot be called
// the key is empty instead. fromUtf16() gets no length here, so the constant has to end in a zero.
const QString kSentinel = QString::fromUtf16(kNoLearnerSentinel);

// The braces fill the fields by position, and since the arguments are all strings, a changed field
// order in UserProfile would still compile and mix them up.
UserProfile profileOf(const QString& first, const QString& middle, const QString& last, const QString& school = {},
    const QString& grade = {}, const QString& cls = {})
{
    return UserProfile{first, middle, last, school, grade, cls};
}

// The quotes make an empty field or one of blanks visible in a failure text.
QString describe(const UserProfile& p)
{
    QStringList parts;
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        parts << u'"' + p.field(i) + u'"';
    return parts.join(u", "_s);
}

// A macro and not a function, so that a failure is reported at the calling line and leaves the
// calling test. Both arguments are expanded twice, so an expression such as a file read must give
// the same answer when evaluated again.
#define COMPARE_PROFILE(actual, expected)                                                                              \
    QVERIFY2((actual) == (expected), qPrintable(u"got "_s + describe(actual) + u", want "_s + describe(expected)))

} // namespace

class UserProfileTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each slot and again before each row of a table. The data folder must not exist
    // yet afterwards: writeFailure() puts a plain file at its path, and the viewer tests call
    // mkpath() before they plant a profile.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_dataFolder = freshDataFolder(m_dir);
    }

    // Qt Test pairs a slot with its table by the _data suffix, so the two names have to change
    // together.
    void userKey_data();
    void userKey();
    void profileFileBytes_data();
    void profileFileBytes();
    void readingLines_data();
    void readingLines();
    void unencodableTextIsNeverWritten_data();
    void unencodableTextIsNeverWritten();
    void writeFailure();

    void nameCheck_data();
    void nameCheck();
    void profileCheck_data();
    void profileCheck();

    void viewerKeyFromRegbox_data();
    void viewerKeyFromRegbox();
    void viewerProfileFallback();
    void viewerReadsLastUserNameThroughRegbox();

private:
    // Lives as long as the test object, so whatever a test puts beside the data folder is still
    // there for the next one.
    QTemporaryDir m_dir;
    QString m_dataFolder;
};

void UserProfileTest::userKey_data()
{
    QTest::addColumn<UserProfile>("profile");
    QTest::addColumn<QString>("key");
    QTest::addRow("no middle name") << profileOf(u"Ann"_s, {}, u"Lee"_s) << u"Ann_Lee"_s;
    QTest::addRow("middle name") << profileOf(u"Ann"_s, u"M"_s, u"Lee"_s) << u"Ann_M_Lee"_s;
    // Only an empty middle name drops out together with its underscore. Two blanks are not empty,
    // so they keep their place: " Ann" + "_" + "  " + "_" + "Lee".
    QTest::addRow("joined untrimmed") << profileOf(u" Ann"_s, u"  "_s, u"Lee"_s) << u" Ann_  _Lee"_s;
    QTest::addRow("Japanese") << profileOf(u"太郎"_s, {}, u"山田"_s) << u"太郎_山田"_s;
}

// Both ways of building a key must agree, or a profile saved under one would not be found under
// the other.
void UserProfileTest::userKey()
{
    QFETCH(UserProfile, profile);
    QTEST(UserKey(profile), "key");
    QTEST(UserKey(profile.firstName, profile.middleName, profile.lastName), "key");
}

// An empty field still gets its line with the key, because the reader goes by the position of a
// line and a left-out one would shift those after it.
void UserProfileTest::profileFileBytes_data()
{
    QTest::addColumn<UserProfile>("profile");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    QTest::addRow("Ann Lee") << profileOf(u"Ann"_s, {}, u"Lee"_s, u"Minami High"_s) << u"Ann_Lee.ini"_s
                             << QByteArray("Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\n"
                                           "School:Minami High\r\nGrade:\r\nClass:\r\n");
    QTest::addRow("with middle name") << profileOf(u"Ann"_s, u"M"_s, u"Lee"_s, {}, u"2"_s, u"B"_s) << u"Ann_M_Lee.ini"_s
                                      << QByteArray("Name_First:Ann\r\nName_Middle:M\r\nName_Last:Lee\r\n"
                                                    "School:\r\nGrade:2\r\nClass:B\r\n");
    // Only the content is encoded, the file name stays Unicode. A kanji takes two bytes while
    // keys, digits and line ends take one, so 2年 becomes "2" followed by 94 4E.
    QTest::addRow("Japanese, code page 932")
        << profileOf(u"太郎"_s, {}, u"山田"_s, u"南高校"_s, u"2年"_s, u"3組"_s) << u"太郎_山田.ini"_s
        << QByteArray("Name_First:\x91\xBE\x98\x59\r\nName_Middle:\r\nName_Last:\x8E\x52\x93\x63\r\n"
                      "School:\x93\xEC\x8D\x82\x8D\x5A\r\nGrade:2\x94\x4E\r\nClass:3\x91\x67\r\n");
    // 0x5C as a trail byte must not be taken for a backslash on the way back.
    QTest::addRow("trail byte 5C") << profileOf(u"表"_s, u"ソ"_s, u"能"_s) << u"表_ソ_能.ini"_s
                                   << QByteArray("Name_First:\x95\x5C\r\nName_Middle:\x83\x5C\r\nName_Last:"
                                                 "\x94\x5C\r\nSchool:\r\nGrade:\r\nClass:\r\n");
}

void UserProfileTest::profileFileBytes()
{
    QFETCH(UserProfile, profile);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);

    const auto [written, messages] = writeProfileFile(m_dataFolder, profile);
    QVERIFY(written);
    // Only the open failure is ruled out; a message of another kind would not fail the test.
    QVERIFY(!textsOf(messages).contains(kOpenFailed));
    QCOMPARE(fileBytes(m_dataFolder + fileName), bytes);

    // The probe may have no answer, in which case the check of the access rights is passed over.
    if (const std::optional<bool> granted = usersMayWrite(m_dataFolder + fileName))
        QVERIFY(*granted);

    // The path is built from the key here, while the bytes above were read under the name written
    // in the table, so profileFilePath() is held to that name as well.
    const std::optional<UserProfile> back = readProfileFile(profileFilePath(m_dataFolder, UserKey(profile))).value;
    QVERIFY(back);
    COMPARE_PROFILE(*back, profile);

    // Writing again replaces the file as a whole.
    UserProfile shorter = profile;
    // The school is no part of the key, so this save goes to the same file.
    shorter.school.clear();
    QVERIFY(writeProfileFile(m_dataFolder, shorter).value);
    COMPARE_PROFILE(*readProfileFile(m_dataFolder + fileName).value, shorter);
}

void UserProfileTest::readingLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<UserProfile>("expected");

    QTest::addRow("only three lines") << QByteArray("Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\n")
                                      << profileOf(u"Ann"_s, {}, u"Lee"_s);
    // The decoder has no failure result: lines that are not there simply leave their fields empty.
    QTest::addRow("empty file") << QByteArray() << UserProfile{};
    QTest::addRow("no line end at the end")
        << QByteArray("Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee") << profileOf(u"Ann"_s, {}, u"Lee"_s);
    // The first line is the first name whether or not its key stands in front, so "Ann", "" and
    // "Lee" land in the right fields.
    QTest::addRow("line without its key is taken whole")
        << QByteArray("Ann\r\n\r\nLee\r\nSchool:X\r\n") << profileOf(u"Ann"_s, {}, u"Lee"_s, u"X"_s);
    // The key is removed wherever it occurs, not just at the start: "School:School:Minami" gives
    // "Minami". This is why profileCheck() expects a school that holds "School:" to be refused.
    QTest::addRow("own key inside the value is removed")
        << QByteArray("Name_First:AnnName_First:\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:School:Minami\r\n")
        << profileOf(u"Ann"_s, {}, u"Lee"_s, u"Minami"_s);
    // Only the key that belongs to the line's position is removed, so "Name_Last:" on the first
    // line counts as text.
    QTest::addRow("another line's key stays")
        << QByteArray("Name_First:Name_Last:\r\n") << profileOf(u"Name_Last:"_s, {}, {});
    QTest::addRow("LF line ends") << QByteArray("Name_First:Ann\nName_Middle:\nName_Last:Lee\n")
                                  << profileOf(u"Ann"_s, {}, u"Lee"_s);
    QTest::addRow("nothing after the sixth line")
        << QByteArray("Name_First:A\r\nName_Middle:\r\nName_Last:B\r\nSchool:\r\nGrade:\r\nClass:C\r\nextra\r\n")
        << profileOf(u"A"_s, {}, u"B"_s, {}, {}, u"C"_s);
}

void UserProfileTest::readingLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(UserProfile, expected);
    COMPARE_PROFILE(decodeProfileFile(bytes), expected);
}

void UserProfileTest::unencodableTextIsNeverWritten_data()
{
    QTest::addColumn<UserProfile>("profile");
    QTest::addRow("emoji") << profileOf(u"Ann😀"_s, {}, u"Lee"_s);
    QTest::addRow("Hangul school") << profileOf(u"Ann"_s, {}, u"Lee"_s, u"한국"_s);
    // CP932 stores these only as a look-alike that reads back as another character.
    QTest::addRow("yen sign") << profileOf(u"Ann"_s, {}, u"Lee"_s, {}, u"¥"_s);
    QTest::addRow("wave dash") << profileOf(u"Ann"_s, {}, u"Lee"_s, {}, {}, u"〜"_s);
    // Half of a surrogate pair is no character on its own, so there is nothing to encode.
    QTest::addRow("lone surrogate") << profileOf(QString(QChar(0xD800)), {}, u"Lee"_s);
}

// The encoder, the check shown to the user and the writer must each refuse, so that a caller who
// leaves out the check still cannot store altered text.
void UserProfileTest::unencodableTextIsNeverWritten()
{
    QFETCH(UserProfile, profile);
    QVERIFY(!encodeProfileFile(profile));
    QVERIFY(!learnerProfileProblem(profile).isEmpty());

    const auto [written, messages] = writeProfileFile(m_dataFolder, profile);
    QVERIFY(!written);
    QCOMPARE(textsOf(messages), QStringList{kOpenFailed});
    // In the rows where only the school, grade or class is bad, the key is a plain Ann_Lee and a
    // file could well be created under it. That none exists shows that a refused text leaves no
    // empty or partial file.
    QVERIFY(!QFileInfo::exists(profileFilePath(m_dataFolder, UserKey(profile))));
}

void UserProfileTest::writeFailure()
{
    // A file where the data folder should be.
    QVERIFY(writeFile(m_dir.path() + u"/Data"_s, "x"));
    const Result<bool> blocked = writeProfileFile(m_dataFolder, profileOf(u"Ann"_s, {}, u"Lee"_s));
    QVERIFY(!blocked.value);
    QCOMPARE(textsOf(blocked.messages), QStringList{kOpenFailed});
    QCOMPARE(levelsOf(blocked.messages), QList<MessageLevel>{MessageLevel::Error});
    // The blocking file has to go before the second half, or that write would fail because of it
    // and say nothing about the key. It would also stay in the way of later tests, which share
    // m_dir.
    QFile::remove(m_dir.path() + u"/Data"_s);

    // A key that climbs out of the data folder is not written anywhere.
    const Result<bool> escaping = writeProfileFile(m_dataFolder, profileOf(u"x"_s, {}, u"/../../escaped"_s));
    QVERIFY(!escaping.value);
    QCOMPARE(textsOf(escaping.messages), QStringList{kOpenFailed});
    // The key is "x_/../../escaped". From Data/x_ the first step up leads to Data and the second
    // to the temporary directory, so this is where the file would turn up.
    QVERIFY(!QFileInfo::exists(m_dir.path() + u"/escaped.ini"_s));
}

void UserProfileTest::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted; "*": any message

    const QString any = u"*"_s;
    QTest::addRow("plain") << u"Ann"_s << QString();
    // An empty name passes here, so a caller that needs one must ask for it separately.
    QTest::addRow("empty is the dialog's business") << QString() << QString();
    QTest::addRow("Japanese") << u"山田"_s << QString();
    QTest::addRow("CP932 extension kanji") << u"髙﨑"_s << QString();
    QTest::addRow("inner space, hyphen, apostrophe") << u"Jean-Luc O'Neil"_s << QString();
    QTest::addRow("inner dot") << u"J.R"_s << QString();
    // The full-width slash is an ordinary character and separates no path components.
    QTest::addRow("full-width slash") << u"Ａ／Ｂ"_s << QString();
    // Only the half-width blank is refused at the end; U+3000 is another character.
    QTest::addRow("ideographic space at the end") << u"山田　"_s << QString();

    QTest::addRow("slash") << u"a/b"_s << u"「氏名、FirstName」に次の文字は使えません：\\ / : * ? \" < > |"_s;
    QTest::addRow("climbing out") << u"../x"_s << any;
    QTest::addRow("backslash") << u"a\\b"_s << any;
    QTest::addRow("dot-dot") << u".."_s << u"「氏名、FirstName」の先頭に「.」は使えません。"_s;
    QTest::addRow("leading dot-dot") << u"..Ann"_s << any;
    QTest::addRow("hidden") << u".Ann"_s << any;
    QTest::addRow("trailing dot") << u"Ann."_s << u"「氏名、FirstName」の末尾に「.」や半角の空白は使えません。"_s;
    QTest::addRow("trailing space") << u"Ann "_s << any;
    QTest::addRow("NUL") << u"An"_s + QChar(0) + u"n"_s
                         << u"「氏名、FirstName」に改行やタブなどの制御文字は使えません。"_s;
    QTest::addRow("tab") << u"A\tB"_s << any;
    QTest::addRow("line feed") << u"A\nB"_s << any;
    // U+0085 lies above the ASCII range, so a test for codes below 0x20 alone would let it
    // through.
    QTest::addRow("C1 control") << u"A\u0085B"_s << any;
    QTest::addRow("colon") << u"C:"_s << any;
    QTest::addRow("question mark") << u"Ann?"_s << any;
    QTest::addRow("underscore") << u"Ann_Marie"_s << QString();
    QTest::addRow("device name") << u"CON"_s << u"「氏名、FirstName」に「CON」は使えません。"_s;
    // Windows reserves a device name with an extension too, and in either case of letters.
    QTest::addRow("device name, lower case with extension") << u"nul.txt"_s << any;
    QTest::addRow("numbered device") << u"Com7"_s << any;
    // The reserved numbers start at 1, so a rule of "COM and a digit" would refuse too much.
    QTest::addRow("not a device") << u"COM0"_s << QString();
    QTest::addRow("Hangul") << u"김"_s
                            << u"「氏名、FirstName」の「김」は保存できない文字です。別の文字に置き換えてください。"_s;
    // The emoji is two QChars, and the message must quote it whole, so the check has to go by code
    // points.
    QTest::addRow("emoji") << u"Ann😀"_s
                           << u"「氏名、FirstName」の「😀」は保存できない文字です。別の文字に置き換えてください。"_s;
    QTest::addRow("yen sign") << u"¥"_s << any;
    // File names commonly end at 255 bytes. An extension of four, dot included, makes 256 out of
    // 252 but exactly 255 out of 251. Bytes of UTF-8 count, not characters: 84 kanji of three
    // bytes are 252 again.
    QTest::addRow("252 bytes leave no room for an extension") << QString(252, u'a') << any;
    QTest::addRow("251 bytes") << QString(251, u'a') << QString();
    QTest::addRow("84 kanji, 252 bytes") << QString(84, u'山') << any;
}

// Rows marked "*" only require the text to open with the label passed in, which still shows that
// the name was refused and that the right field is named.
void UserProfileTest::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString problem = learnerNameProblem(name, u"氏名、FirstName"_s);
    if (message == u"*"_s)
        QVERIFY2(problem.startsWith(u"「氏名、FirstName」"_s), qPrintable(problem));
    else
        QCOMPARE(problem, message);
}

void UserProfileTest::profileCheck_data()
{
    QTest::addColumn<UserProfile>("profile");
    QTest::addColumn<QString>("message");
    const QString any = u"*"_s;

    QTest::addRow("ordinary") << profileOf(u"太郎"_s, {}, u"山田"_s, u"南高校"_s, u"2年"_s, u"3組"_s) << QString();
    QTest::addRow("slash in the school is fine") << profileOf(u"Ann"_s, {}, u"Lee"_s, u"A/B High"_s) << QString();
    QTest::addRow("bad middle name") << profileOf(u"Ann"_s, u"../M"_s, u"Lee"_s)
                                     << u"「MiddleName」に次の文字は使えません：\\ / : * ? \" < > |"_s;
    QTest::addRow("bad last name") << profileOf(u"Ann"_s, {}, u"Lee:"_s) << any;
    // Folder-name rules are the first name's: the other names never stand alone in a path.
    QTest::addRow("trailing dot in the last name") << profileOf(u"Ann"_s, {}, u"Lee."_s) << QString();
    QTest::addRow("device names as middle and last name") << profileOf(u"Ann"_s, u"Con"_s, u"nul"_s) << QString();
    QTest::addRow("leading dot, trailing space in the middle name")
        << profileOf(u"Ann"_s, u".M "_s, u"Lee"_s) << QString();
    // The key becomes "Mary_Ann___Lee_Smith", which cannot be split back into names. That is
    // acceptable because the names are stored as separate lines in the file.
    QTest::addRow("underscores everywhere") << profileOf(u"Mary_Ann"_s, u"_"_s, u"Lee_Smith"_s) << QString();
    QTest::addRow("device name as first name")
        << profileOf(u"Con"_s, {}, u"Lee"_s) << u"「氏名、FirstName」に「Con」は使えません。"_s;
    QTest::addRow("trailing space in the first name") << profileOf(u"Ann "_s, {}, u"Lee"_s) << any;
    // The break would split the sixth line, and as nothing after that line is read, the class
    // would come back as "A".
    QTest::addRow("line break in the class") << profileOf(u"Ann"_s, {}, u"Lee"_s, {}, {}, u"A\r\nB"_s)
                                             << u"「クラス、課」に改行やタブなどの制御文字は使えません。"_s;
    QTest::addRow("unencodable grade") << profileOf(u"Ann"_s, {}, u"Lee"_s, {}, u"²"_s) << any;
    QTest::addRow("school holding its key") << profileOf(u"Ann"_s, {}, u"Lee"_s, u"School:Minami"_s)
                                            << u"「学校名、会社名」に「School:」という文字列は使えません。"_s;
    // These names join to 甲_乙丙, the key that stands for no learner. With the middle name of the
    // next row the key is 甲_丁_乙丙, which is free.
    QTest::addRow("the no-learner key") << profileOf(
        u"甲"_s, {}, u"乙丙"_s) << u"この氏名と姓名の組み合わせは登録できません。別の名前を入力してください。"_s;
    QTest::addRow("the no-learner names with a middle name") << profileOf(u"甲"_s, u"丁"_s, u"乙丙"_s) << QString();
    // The first name alone is 180 bytes and passes; the joined key is what counts. 84 kanji at
    // three bytes and two underscores make 254, and ".ini" brings that to 258. The row below has
    // 81 kanji, so 245 bytes and 249 with ".ini".
    QTest::addRow("key too long for a file name") << profileOf(QString(60, u'山'), QString(10, u'川'),
        QString(14, u'田')) << u"氏名、MiddleName、姓名を合わせた長さが長すぎます。短くしてください。"_s;
    QTest::addRow("longest key") << profileOf(QString(60, u'山'), QString(10, u'川'), QString(11, u'田')) << QString();
}

// Ties the check to the writer and the reader: a rule loosened in learnerProfileProblem() alone
// fails here as soon as a row uses it.
void UserProfileTest::profileCheck()
{
    QFETCH(UserProfile, profile);
    QFETCH(QString, message);
    const QString problem = learnerProfileProblem(profile);
    if (message == u"*"_s)
        QVERIFY2(!problem.isEmpty(), "accepted");
    else
        QCOMPARE(problem, message);
    // Whatever passes the check is written and read back unchanged.
    if (problem.isEmpty()) {
        QVERIFY(writeProfileFile(m_dataFolder, profile).value);
        COMPARE_PROFILE(*readProfileFile(profileFilePath(m_dataFolder, UserKey(profile))).value, profile);
    }
}

// A read can fail on two levels. The status says whether the library could be called at all; if
// not, the key is empty and the user is told. The number after it is the result of the read
// itself; if it is not 0, the sentinel is returned silently.
void UserProfileTest::viewerKeyFromRegbox_data()
{
    using S = RegboxClient::Status;
    QTest::addColumn<RegboxClient::StringResult>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("messages");

    QTest::addRow("stored") << RegboxClient::StringResult{S::Ok, 0, u"Ann_Lee"_s} << u"Ann_Lee"_s << QStringList{};
    QTest::addRow("value missing") << RegboxClient::StringResult{S::Ok, 2, QString()} << kSentinel << QStringList{};
    // The text is ignored once the code reports an error, however usable it looks.
    QTest::addRow("error with text") << RegboxClient::StringResult{S::Ok, 5, u"Ann_Lee"_s} << kSentinel
                                     << QStringList{};
    QTest::addRow("no library") << RegboxClient::StringResult{S::LibraryMissing, 0, QString()} << QString()
                                << QStringList{u"データの読み込みに失敗しました。"_s};
    QTest::addRow("no export") << RegboxClient::StringResult{S::ExportMissing, 0, QString()} << QString()
                               << QStringList{u"エクスポート関数が見つかりません。"_s};
}

// The read result is passed in ready-made, so these rows need no Regbox library.
void UserProfileTest::viewerKeyFromRegbox()
{
    QFETCH(RegboxClient::StringResult, read);
    QFETCH(QStringList, messages);
    const Result<QString> key = lastUserKeyFromRegbox(read);
    QTEST(key.value, "key");
    QCOMPARE(textsOf(key.messages), messages);
    for (MessageLevel level : levelsOf(key.messages))
        QCOMPARE(level, MessageLevel::Warning);
}

void UserProfileTest::viewerProfileFallback()
{
    QVERIFY(QDir().mkpath(m_dataFolder));
    QVERIFY(writeFile(
        m_dataFolder + u"Ann_M_Lee.ini"_s, "Name_First:Ann\r\nName_Middle:M\r\nName_Last:Lee\r\nSchool:S\r\n"));

    UserProfile fields = profileOf(u"old"_s, u"m"_s, u"l"_s, u"s"_s, u"g"_s, u"c"_s);
    viewerLoadProfile(m_dataFolder, u"Ann_M_Lee"_s, fields);
    // A file that is found replaces the fields as a whole: it has no grade or class line, and the
    // old "g" and "c" are gone.
    COMPARE_PROFILE(fields, profileOf(u"Ann"_s, u"M"_s, u"Lee"_s, u"S"_s));

    // Without a file only the first name changes: the key up to its first "_", or all of it.
    fields = profileOf(u"old"_s, u"m"_s, u"l"_s, u"s"_s, u"g"_s, u"c"_s);
    // Only Ann_M_Lee.ini was planted, so this key has no file.
    viewerLoadProfile(m_dataFolder, u"Ann_Lee"_s, fields);
    COMPARE_PROFILE(fields, profileOf(u"Ann"_s, u"m"_s, u"l"_s, u"s"_s, u"g"_s, u"c"_s));
    viewerLoadProfile(m_dataFolder, u"Solo"_s, fields);
    QCOMPARE(fields.firstName, u"Solo"_s);
}

void UserProfileTest::viewerReadsLastUserNameThroughRegbox()
{
    const QString library = QCoreApplication::applicationDirPath() + u"/"_s + RegboxClient::libraryFileName();
    // The library is looked for beside the test program; without it the test is skipped, not
    // failed.
    if (!QFileInfo::exists(library))
        QSKIP("the Regbox library is not built");

    QVERIFY(QDir().mkpath(m_dataFolder));
    QVERIFY(
        writeFile(m_dataFolder + u"Ann_Lee.ini"_s, "Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:S\r\n"));
    const std::unique_ptr<QSettings> opened = SettingsStore::studyProgram();
    QSettings& store = *opened;

    store.remove(u"User/LastUserName"_s);
    // QSettings holds changes back, so the removal is written out before the viewer's read, which
    // is not handed this store.
    store.sync();
    UserProfile fields = profileOf(u"old"_s, u"m"_s, u"l"_s);
    Messages messages;
    // Unwraps results of different types and gathers their messages, so that one check further
    // down covers the whole run of calls.
    const auto said = [&messages](auto result) {
        messages.append(result.messages);
        return result.value;
    };
    QCOMPARE(said(viewerReadLastUserKey()), kSentinel);
    QVERIFY(!said(viewerLoadLastLearner(m_dataFolder, fields)));
    // With no learner stored the load returns false, yet it still clears the first name that was
    // there.
    QCOMPARE(fields.firstName, QString());

    writeLastUserName(store, u"Ann_Lee"_s);
    QCOMPARE(said(viewerReadLastUserKey()), u"Ann_Lee"_s);
    QVERIFY(said(viewerLoadLastLearner(m_dataFolder, fields)));
    COMPARE_PROFILE(fields, profileOf(u"Ann"_s, {}, u"Lee"_s, u"S"_s));

    writeLastUserName(store, u"太郎_山田"_s);
    QVERIFY(said(viewerLoadLastLearner(m_dataFolder, fields)));
    // No profile was planted for this key, so the name comes from the key itself, up to the
    // underscore. It also shows that Japanese text survives the way through the store and the
    // library.
    QCOMPARE(fields.firstName, u"太郎"_s);
    QVERIFY(messages.isEmpty());

    // Without the library the key is "": its profile is not found, so the first name is "" and
    // the other fields keep what they held.
    QTemporaryDir empty;
    // An empty search folder makes the library impossible to find although it lies beside the
    // program.
    RegboxClient::setSearchFolderForTesting(empty.path());
    fields = profileOf(u"old"_s, u"m"_s, u"l"_s);
    const bool loaded = said(viewerLoadLastLearner(m_dataFolder, fields));
    // Reset before the result is checked, because a failing QVERIFY leaves the function at once
    // and later reads would go on searching the empty folder.
    RegboxClient::setSearchFolderForTesting({});
    // The load counts as done: the empty key is not the sentinel, so it is treated like a key
    // whose file is missing.
    QVERIFY(loaded);
    COMPARE_PROFILE(fields, profileOf({}, u"m"_s, u"l"_s));
    // The list was empty before this load, so the one text comes from the missing library.
    QCOMPARE(textsOf(messages), QStringList{u"データの読み込みに失敗しました。"_s});
    store.remove(u"User/LastUserName"_s);
}

// Supplies the QCoreApplication that applicationDirPath() needs, without a GUI.
QTEST_GUILESS_MAIN(UserProfileTest)
#include "tst_userprofile.moc"
