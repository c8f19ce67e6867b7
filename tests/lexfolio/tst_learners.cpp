/*
 * Drives the learner flows: registering and updating a learner, choosing one from the list, and
 * restoring the last one at start. A test usually queues handlers with ScriptedDialogService
 * before it calls a flow; they are used up in order, and each works on the real dialog and returns
 * its result. Afterwards the places that have to agree are compared: the document's profile and
 * settings, the profile files, the settings store and the messages shown. The store is redirected
 * to a temporary folder and emptied before each test, and each test gets numbered folders of its
 * own.
 */
#include "core/learners/LearnerName.h"
#include "core/learners/UserSettings.h"
#include "core/platform/RegboxClient.h"
#include "core/platform/SettingsStore.h"
#include "gui/ApplicationLook.h"
#include "gui/CDlgUserChoice.h"
#include "gui/DialogForm.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgUserRec.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/LearnerCommands.h"
#include "support/AclProbe.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

// Texts as the user sees them. They are compared whole, so a change of wording in the program has
// to be repeated here.
const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kNothingChecked = u"チェックが付いていません。"_s;
const QString kRegboxMissing = u"データの読み込みに失敗しました。"_s;

// Looks for the library beside the test program. Its absence is an accepted set-up, in which
// flowMessages leaves out the warnings it causes.
bool regboxBuilt()
{
    return QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/"_s + RegboxClient::libraryFileName());
}

// The messages of the flow itself: without the Regbox library beside the test, every access
// grant adds its own warning, which is not what these tests look at.
QStringList flowMessages(const ScriptedMessages& messages)
{
    QStringList texts = messages.texts();
    // Takes out every occurrence, so without the library this text cannot be checked through
    // flowMessages.
    if (!regboxBuilt())
        texts.removeAll(kRegboxMissing);
    return texts;
}

// Opens the store under the study program's own organization and application name. A QSettings can
// be neither copied nor moved; it is built directly in the caller's variable, so this has to stay
// a single return expression.
QSettings store()
{
    return QSettings(QString::fromUtf16(SettingsStore::kOrganization),
        SettingsStore::applicationName(SettingsStore::Program::StudyProgram));
}

// Fields go by position: first, middle and last name, school, grade and class. A shorter list
// leaves the remaining fields as a new profile has them, and entries beyond kFieldCount are
// ignored.
UserProfile profileOf(const QStringList& fields)
{
    UserProfile p;
    for (int i = 0; i < UserProfile::kFieldCount && i < fields.size(); ++i)
        p.field(i) = fields.at(i);
    return p;
}

// A profile file as the program writes it, for ASCII fields.
QByteArray asciiProfile(const QStringList& fields)
{
    // Stands in field order and needs one key for each of the kFieldCount fields, because the same
    // index runs through both.
    static const char* const keys[] = {"Name_First:", "Name_Middle:", "Name_Last:", "School:", "Grade:", "Class:"};
    QByteArray bytes;
    // Beyond the end of the list value(i) is empty, so a list of three names still gives six
    // lines, the last three ending right after the colon. toLatin1 cannot hold Japanese text, so
    // such profiles have to go through encodeProfileFile.
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        bytes += QByteArray(keys[i]) + fields.value(i).toLatin1() + "\r\n";
    return bytes;
}

// ---- Driving the registration dialog ----

QLineEdit* fieldEdit(QDialog& dialog, int field)
{
    return findControl<QLineEdit>(dialog, CDlgUserRec::fieldId(field));
}

// Reads the edits and not the profile behind them, so a test sees what a dialog really shows when
// it opens.
QStringList shownFields(QDialog& dialog)
{
    QStringList fields;
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        fields << fieldEdit(dialog, i)->text();
    return fields;
}

// Sets all the edits and empties those that the list does not reach: with Ann alone, the other
// five are cleared. What was typed before is replaced, not extended.
void type(QDialog& dialog, const QStringList& fields)
{
    for (int i = 0; i < UserProfile::kFieldCount; ++i)
        fieldEdit(dialog, i)->setText(fields.value(i));
}

// Clicks the button instead of accepting the dialog directly, so the dialog's own checks run. If
// they refuse the input the dialog stays open and the returned result is not final, so handlers
// that expect a refusal look at isVisible.
int pressOk(QDialog& dialog)
{
    findControl<QPushButton>(dialog, TemplateDialog::kOkId)->click();
    return dialog.result();
}

// Sends the key to the dialog itself, so the dialog decides what Esc means in its mode. No cancel
// button is needed, and the registration of a new learner hides its own.
int pressEsc(QDialog& dialog)
{
    QTest::keyClick(&dialog, Qt::Key_Escape);
    return dialog.result();
}

// The fields are captured by value, because the handler runs later, inside the flow, when the
// caller's list is gone.
ScriptedDialogService::Handler typeAndOk(const QStringList& fields)
{
    return [fields](QDialog& dialog) {
        type(dialog, fields);
        return pressOk(dialog);
    };
}

QString modeTextOf(QDialog& dialog)
{
    return findControl<QLabel>(dialog, CDlgUserRec::kModeTextId)->text();
}

// ---- The selection dialog's list ----

QTreeWidget* learnerList(QDialog& dialog)
{
    // The list has a different id in each program's dialog. The study program's is tried first,
    // and the viewer's only if that one is not found.
    auto* list = findControl<QTreeWidget>(dialog, CDlgUserChoice::kStudyListId);
    return list ? list : findControl<QTreeWidget>(dialog, CDlgUserChoice::kViewerListId);
}

// Gives one list per row in display order with a cell for each column, so a row without data
// appears as six empty strings and not as a shorter list.
QList<QStringList> rowsOf(QTreeWidget* list)
{
    QList<QStringList> rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(r)->text(c);
        rows << row;
    }
    return rows;
}

} // namespace

class TestLearners final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    // Goes up before each test and each data row, since init runs for both. The folders named
    // after it are never shared, so files of an earlier test cannot turn up in a later one.
    int m_run = 0;
    QString m_common;
    QString m_start;

    // Uses the folders that init has set. A second call within one test would open the same
    // folders again.
    std::unique_ptr<CLexfolioDoc> makeDoc() { return std::make_unique<CLexfolioDoc>(m_common, m_start); }

private slots:
    void initTestCase()
    {
        // Registers the resources by hand, as Qt requires when they are linked in from a static
        // library. registrationDialogLook loads its bitmap from them.
        Q_INIT_RESOURCE(art);
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // The settings store lives in this test's own configuration folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // init empties this store before every test, so the run must not go on if the store lies
        // anywhere but in the temporary folder. A failure in initTestCase keeps the tests from
        // running and so protects the user's own settings.
        QVERIFY2(store().fileName().startsWith(m_config.path()), qPrintable(store().fileName()));
    }

    void init()
    {
        ++m_run;
        m_common = m_dir.path() + u"/public-"_s + QString::number(m_run);
        m_start = m_dir.path() + u"/program-"_s + QString::number(m_run) + u'/';
        // Only the program folder is made here. What lies below the common folder is left to the
        // document and to the tests.
        QDir().mkpath(m_start);
        QSettings s = store();
        s.clear();
        // Writes the emptied store out at once, so no value of the previous test is left on disk
        // either.
        s.sync();
        RegboxClient::setSearchFolderForTesting({});
    }

    // Qt Test runs the slots in the order of their declaration. A slot whose name ends in _data is
    // not a test; it supplies the rows for the slot of the same name.
    void registersANewLearner();
    void emptyNamesReopenTheDialog();
    void updateMode_data();
    void updateMode();
    void refusedNamesKeepTheDialogOpen_data();
    void refusedNamesKeepTheDialogOpen();
    void underscoreNamesAndKeyClashes();
    void firstNameOfAnotherLearner_data();
    void firstNameOfAnotherLearner();
    void profileFileThatCannotBeCreated();
    void registrationDialogLook();
    void registrationLabelsStayDarkInADarkLook();

    void selectionListsEveryProfile_data();
    void selectionListsEveryProfile();
    void firstCheckedRowWins();
    void okWithoutCheckAsksAgain_data();
    void okWithoutCheckAsksAgain();
    void cancelledSelectionKeepsLearner();
    void unreadableFileStopsListing();
    void damagedProfileIsSkipped();

    void startUpRestore_data();
    void startUpRestore();
    void firstStartCloseBoxEndsTheProgram();
    void damagedProfileIsRefused();
};

void TestLearners::registersANewLearner()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    // Counts the requests to refresh the views. A completed registration makes exactly one,
    // however many fields have changed.
    QSignalSpy views(doc.get(), &CLexfolioDoc::viewsUpdateRequested);
    {
        // An earlier learner with the same first name left settings behind: a new registration
        // starts from the defaults all the same.
        QSettings s = store();
        s.setValue(u"User/Ann/View_BK"_s, u"Old.jpg"_s);
        s.setValue(u"User/Ann/SpeechWordVolume"_s, 40);
    }

    dialogs.onNextDialog([](QDialog& dialog) {
        // The checks sit in an inner lambda because QCOMPARE returns without a value, which the
        // handler, returning an int, cannot do. If one fails, the typing and the OK below still
        // run and the flow comes to an end.
        [&] {
            QCOMPARE(dialog.objectName(), u"dlg322"_s);
            QCOMPARE(dialog.windowTitle(), u"ユーザー登録、更新"_s);
            QCOMPARE(modeTextOf(dialog), u"● ユーザーのデータ登録を行います。（後から変更も可能です。）"_s);
            QCOMPARE(shownFields(dialog), QStringList(6));
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(fieldEdit(dialog, 0)));
            QVERIFY(findControl(dialog, TemplateDialog::kCancelId)->isHidden());
        }();
        type(dialog, {u"Ann"_s, {}, u"Lee"_s, u"山田南高校"_s, u"2"_s, u"B"_s});
        return pressOk(dialog);
    });
    // The last argument selects the mode: true registers a new learner, false updates the current
    // one.
    QVERIFY(registerLearner(*doc, nullptr, true));

    const QString path = doc->paths().dataFolder + u"Ann_Lee.ini"_s;
    // The empty middle name leaves no trace in the file name, Ann_Lee and not Ann__Lee, but its
    // line is written all the same. The school is stored in code page 932 with two bytes for each
    // of its five characters, hence the ten bytes in hexadecimal.
    QCOMPARE(fileBytes(path), "Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:"
                                  + QByteArray::fromHex("8e52936393ec8d828d5a") + "\r\nGrade:2\r\nClass:B\r\n");
    if (const std::optional<bool> granted = usersMayWrite(path))
        QVERIFY(*granted);
    QCOMPARE(doc->profile, profileOf({u"Ann"_s, {}, u"Lee"_s, u"山田南高校"_s, u"2"_s, u"B"_s}));
    QCOMPARE(doc->settings, UserSettings::afterReset());
    QSettings s = store();
    QCOMPARE(readLastUserName(s), u"Ann_Lee"_s);
    // Settings are filed under the first name alone, the last user under the whole key. Both
    // values planted above have to be gone from the store, not merely from the document.
    QCOMPARE(loadUserSettings(s, u"Ann"_s), UserSettings::afterReset());
    QCOMPARE(views.count(), 1);
    QCOMPARE(flowMessages(messages), QStringList());
    QCOMPARE(dialogs.dialogTitles().size(), 1);
}

void TestLearners::emptyNamesReopenTheDialog()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    QStringList seen[3];
    // One call of the flow opens the dialog four times: Esc, a first name alone, a last name
    // alone, then both. The first three each have to lead to another opening, so all four handlers
    // are queued beforehand.
    dialogs.onNextDialog([](QDialog& dialog) {
        type(dialog, {u"Zed"_s, {}, u"Roe"_s});
        return pressEsc(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        seen[0] = shownFields(dialog);
        type(dialog, {u"Ann"_s});
        return pressOk(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        seen[1] = shownFields(dialog);
        type(dialog, {{}, {}, u"Lee"_s});
        return pressOk(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        seen[2] = shownFields(dialog);
        // Lee is still in its field from the last OK, so adding the first name completes the pair
        // and the flow ends.
        fieldEdit(dialog, 0)->setText(u"Ann"_s);
        return pressOk(dialog);
    });
    QVERIFY(registerLearner(*doc, nullptr, true));

    // Each opening shows what the last OK took over; Esc takes nothing of what was typed.
    QCOMPARE(seen[0], QStringList(6));
    QCOMPARE(seen[1], (QStringList{u"Ann"_s, {}, {}, {}, {}, {}}));
    QCOMPARE(seen[2], (QStringList{{}, {}, u"Lee"_s, {}, {}, {}}));
    QCOMPARE(dialogs.dialogTitles().size(), 4);
    QCOMPARE(dialogs.pendingHandlers(), 0);
    QCOMPARE(UserKey(doc->profile), u"Ann_Lee"_s);
    QVERIFY(QFile::exists(doc->paths().dataFolder + u"Ann_Lee.ini"_s));
    QCOMPARE(flowMessages(messages), QStringList());
}

void TestLearners::updateMode_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QStringList>("typed");
    // key is the learner's expected key afterwards and also the base name of the profile file.
    // reset tells whether the settings return to the defaults, which depends on the first name
    // alone: a new last or middle name changes the key but keeps them.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("reset");

    const QStringList current{u"Ann"_s, {}, u"Lee"_s, u"Minami High"_s, u"2"_s, u"B"_s};
    // Esc in update mode saves the learner as they were, so the expected fields are the current
    // ones.
    QTest::addRow("Esc rewrites the same learner") << true << current << u"Ann_Lee"_s << false;
    QTest::addRow("new last name keeps the settings")
        << false << QStringList{u"Ann"_s, {}, u"Kato"_s, u"Minami High"_s, u"2"_s, u"B"_s} << u"Ann_Kato"_s << false;
    QTest::addRow("middle name added") << false
                                       << QStringList{u"Ann"_s, u"M"_s, u"Lee"_s, u"Kita High"_s, u"3"_s, u"C"_s}
                                       << u"Ann_M_Lee"_s << false;
    QTest::addRow("new first name resets the settings")
        << false << QStringList{u"Bob"_s, {}, u"Lee"_s, u"Minami High"_s, u"2"_s, u"B"_s} << u"Bob_Lee"_s << true;
    // Capitals count here: ann gives the new key ann_Lee and starts from the defaults, as any
    // other new first name does.
    QTest::addRow("first name differing in case only")
        << false << QStringList{u"ann"_s, {}, u"Lee"_s, u"Minami High"_s, u"2"_s, u"B"_s} << u"ann_Lee"_s << true;
}

void TestLearners::updateMode()
{
    QFETCH(bool, escape);
    QFETCH(QStringList, typed);
    QFETCH(QString, key);
    QFETCH(bool, reset);

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    QSignalSpy views(doc.get(), &CLexfolioDoc::viewsUpdateRequested);
    const QStringList current{u"Ann"_s, {}, u"Lee"_s, u"Minami High"_s, u"2"_s, u"B"_s};
    doc->profile = profileOf(current);
    // Two values differ from the defaults, so kept settings can be told from reset ones.
    UserSettings own = UserSettings::afterReset();
    own.viewBackground = u"Custom.jpg"_s;
    own.speechWordVolume = 40;
    doc->settings = own;
    {
        QSettings s = store();
        saveUserSettings(s, u"Ann"_s, own);
        writeLastUserName(s, u"Ann_Lee"_s);
    }
    // The earlier file carries a line the program never writes, to tell a rewrite from no write.
    const QString oldPath = doc->paths().dataFolder + u"Ann_Lee.ini"_s;
    const QByteArray oldBytes = asciiProfile(current) + "old\r\n";
    QVERIFY(writeFile(oldPath, oldBytes));
    // Records lie in a folder named after the first name. They must keep their bytes in every row,
    // even where the profile moves to another key.
    const QString records = doc->paths().dataFolder + u"Ann/Alpha.dat"_s;
    QVERIFY(QDir().mkpath(doc->paths().dataFolder + u"Ann"_s));
    QVERIFY(writeFile(records, "6B274ADDFFFFFF00"));

    QStringList shown;
    QString modeText;
    dialogs.onNextDialog([&](QDialog& dialog) {
        shown = shownFields(dialog);
        modeText = modeTextOf(dialog);
        // Nothing is typed in the row with Esc, so what is saved there comes from the profile the
        // dialog was opened with.
        if (escape)
            return pressEsc(dialog);
        type(dialog, typed);
        return pressOk(dialog);
    });
    QVERIFY(registerLearner(*doc, nullptr, false));

    QCOMPARE(shown, current);
    QCOMPARE(modeText, u"● ユーザーのデータ更新を行います。氏名もしくは姓名を変更すると新規登録となります。"_s);
    // In the row with Esc the file keeps its name, and the missing extra line is what shows that
    // it was written anew.
    QCOMPARE(fileBytes(doc->paths().dataFolder + key + u".ini"_s), asciiProfile(typed));
    // A new key replaces the learner's profile: one learner, one profile. The records stay.
    QCOMPARE(QFile::exists(oldPath), key == u"Ann_Lee"_s);
    // Exactly one profile file may remain, named after the new key. When Ann_Lee becomes Bob_Lee,
    // the old file has to be gone, or the list would offer the same learner twice.
    QCOMPARE(QDir(doc->paths().dataFolder).entryList({u"*.ini"_s}), QStringList{key + u".ini"_s});
    QCOMPARE(fileBytes(records), QByteArray("6B274ADDFFFFFF00"));
    QCOMPARE(doc->profile, profileOf(typed));
    QSettings s = store();
    QCOMPARE(readLastUserName(s), key);
    // (The Windows registry would share one section between "Ann" and "ann".)
    if (typed.first().compare(u"Ann"_s, Qt::CaseInsensitive) != 0 || typed.first() == u"Ann"_s)
        QCOMPARE(loadUserSettings(s, u"Ann"_s), own);
    // After a reset the defaults are stored under the new first name, while those of the old name
    // stay: once Ann has become Bob, the store holds both.
    if (reset) {
        QCOMPARE(doc->settings, UserSettings::afterReset());
        QCOMPARE(loadUserSettings(s, typed.first()), UserSettings::afterReset());
    } else {
        QCOMPARE(doc->settings, own);
    }
    QCOMPARE(views.count(), 1);
    QCOMPARE(flowMessages(messages), QStringList());
}

void TestLearners::refusedNamesKeepTheDialogOpen_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addRow("folder step in the first name") << QStringList{u"../Eve"_s, {}, u"Lee"_s};
    QTest::addRow("backslash in the last name") << QStringList{u"Ann"_s, {}, u"Lee\\x"_s};
    QTest::addRow("first name ..") << QStringList{u".."_s, {}, u"Lee"_s};
    QTest::addRow("colon in the middle name") << QStringList{u"Ann"_s, u"M:"_s, u"Lee"_s};
    // Neither name holds a forbidden character; it is the key joined from the two that no learner
    // may have.
    QTest::addRow("the no-learner key") << QStringList{u"甲"_s, {}, u"乙丙"_s};
    // Profile files are written in code page 932, which has no Hangul, so this school could not be
    // read back as it was typed.
    QTest::addRow("school CP932 can't hold") << QStringList{u"Ann"_s, {}, u"Lee"_s, u"한국고"_s};
    // The file marks a field by its key, so a value holding that same text would put Class: twice
    // in one line.
    QTest::addRow("class holding its own key") << QStringList{u"Ann"_s, {}, u"Lee"_s, {}, {}, u"Class:B"_s};
}

void TestLearners::refusedNamesKeepTheDialogOpen()
{
    QFETCH(QStringList, typed);
    // The expected text is taken from the function that judges a profile, so the test shows that
    // the dialog passes it on, whatever the wording. The check below makes sure that the row
    // really is a refused one.
    const QString problem = learnerProfileProblem(profileOf(typed));
    QVERIFY(!problem.isEmpty());

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    const QString dataFolder = doc->paths().dataFolder;
    bool openAfterRefusal = false;
    // Begins with an entry that no listing would give, so a handler that never ran cannot pass for
    // an empty folder.
    QStringList filesAfterRefusal{u"not looked at"_s};
    dialogs.onNextDialog([&](QDialog& dialog) {
        type(dialog, typed);
        // The result of this OK is ignored, since the dialog is expected to stay open. The same
        // handler goes on to type acceptable names, so one handler and one opening are enough.
        pressOk(dialog);
        openAfterRefusal = dialog.isVisible();
        filesAfterRefusal = QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        type(dialog, {u"Ann"_s, {}, u"Lee"_s});
        return pressOk(dialog);
    });
    QVERIFY(registerLearner(*doc, nullptr, true));

    QVERIFY(openAfterRefusal);
    QCOMPARE(filesAfterRefusal, QStringList());
    QCOMPARE(flowMessages(messages), QStringList{problem});
    QCOMPARE(messages.icons().first(), MessageIcon::Warning);
    QCOMPARE(dialogs.dialogTitles().size(), 1);
    QCOMPARE(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Ann_Lee.ini"_s});
    // A first name with a step upwards could lead out of the data folder, so the data root is
    // searched for stray profiles too.
    QCOMPARE(QDir(doc->paths().dataRoot).entryList({u"*.ini"_s}), QStringList());
    QSettings s = store();
    QCOMPARE(readLastUserName(s), u"Ann_Lee"_s);
}

void TestLearners::underscoreNamesAndKeyClashes()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    const QString dataFolder = doc->paths().dataFolder;

    // The names are joined as they are.
    dialogs.onNextDialog(typeAndOk({u"Mary_Ann"_s, {}, u"Lee"_s}));
    QVERIFY(registerLearner(*doc, nullptr, true));
    QCOMPARE(doc->profile.firstName, u"Mary_Ann"_s);
    QVERIFY(QFile::exists(dataFolder + u"Mary_Ann_Lee.ini"_s));
    QCOMPARE(flowMessages(messages), QStringList());

    // The same learner updates without a change: OK is taken.
    dialogs.onNextDialog([](QDialog& dialog) { return pressOk(dialog); });
    QVERIFY(registerLearner(*doc, nullptr, false));
    QCOMPARE(flowMessages(messages), QStringList());

    // Another learner whose names give the same key is refused, and nothing is overwritten.
    const QByteArray before = fileBytes(dataFolder + u"Mary_Ann_Lee.ini"_s);
    bool openAfterRefusal = false;
    dialogs.onNextDialog([&](QDialog& dialog) {
        // Mary, Ann, Lee and Mary_Ann, Lee both join to Mary_Ann_Lee, so two learners would share
        // one file. Their first names differ, so it is the clash of the keys that is refused here
        // and not a taken first name.
        type(dialog, {u"Mary"_s, u"Ann"_s, u"Lee"_s});
        pressOk(dialog);
        openAfterRefusal = dialog.isVisible();
        // Leigh changes the key to Mary_Ann_Leigh, which is free, and the dialog that is still
        // open accepts it.
        type(dialog, {u"Mary"_s, u"Ann"_s, u"Leigh"_s});
        return pressOk(dialog);
    });
    QVERIFY(registerLearner(*doc, nullptr, true));
    QVERIFY(openAfterRefusal);
    const QStringList shown = flowMessages(messages);
    QCOMPARE(shown.size(), 1);
    // The message has to show the names with spaces as well as the joined key, so that the user
    // can see where the clash comes from.
    QVERIFY2(shown.first().contains(u"Mary Ann Lee"_s) && shown.first().contains(u"Mary_Ann_Lee"_s),
        qPrintable(shown.first()));
    QCOMPARE(messages.icons().last(), MessageIcon::Warning);
    QCOMPARE(fileBytes(dataFolder + u"Mary_Ann_Lee.ini"_s), before);
    QVERIFY(QFile::exists(dataFolder + u"Mary_Ann_Leigh.ini"_s));
}

void TestLearners::firstNameOfAnotherLearner_data()
{
    QTest::addColumn<QStringList>("current"); // empty: a new registration
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("refused");

    const QStringList taro{u"太郎"_s, {}, u"山田"_s};
    const QStringList hanako{u"花子"_s, {}, u"佐藤"_s};
    QTest::addRow("new learner of a taken first name")
        << QStringList() << QStringList{u"太郎"_s, {}, u"田中"_s} << true;
    // First names are compared without regard to capitals here: Ann Lee is registered, so ann Kato
    // counts as a second learner of that name.
    QTest::addRow("taken first name in other capitals")
        << QStringList() << QStringList{u"ann"_s, {}, u"Kato"_s} << true;
    QTest::addRow("update to a taken first name") << hanako << QStringList{u"太郎"_s, {}, u"佐藤"_s} << true;
    // First and last name give the key that is already there, so this is the same learner and not
    // a second one.
    QTest::addRow("the same learner registered again") << QStringList() << taro << false;
    QTest::addRow("a first name of one's own") << QStringList() << QStringList{u"太郎2"_s, {}, u"田中"_s} << false;
    // The first name is taken only by the profile that is being updated, which does not stand in
    // its own way.
    QTest::addRow("update keeping the first name") << taro << QStringList{u"太郎"_s, {}, u"田中"_s} << false;
}

// Records and settings are kept per first name: a second learner of one first name is asked for
// a name that tells them apart, and the profiles already there stay as they are.
void TestLearners::firstNameOfAnotherLearner()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, typed);
    QFETCH(bool, refused);

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    const QString data = doc->paths().dataFolder;
    QVERIFY(QDir().mkpath(data));
    // Keeps the bytes of the three existing profiles under their keys, to compare them after the
    // flow.
    QMap<QString, QByteArray> before;
    for (const QStringList& learner : {QStringList{u"太郎"_s, {}, u"山田"_s}, QStringList{u"花子"_s, {}, u"佐藤"_s},
             QStringList{u"Ann"_s, {}, u"Lee"_s}}) {
        const UserProfile p = profileOf(learner);
        QVERIFY(writeProfileFile(data, p).value);
        before.insert(UserKey(p), fileBytes(profileFilePath(data, UserKey(p))));
    }
    // A row without a current learner is a new registration. The flag decides both the mode of the
    // flow and whether the document has a profile beforehand.
    const bool update = !current.isEmpty();
    if (update)
        doc->profile = profileOf(current);

    bool openAfterRefusal = false;
    dialogs.onNextDialog([&](QDialog& dialog) {
        type(dialog, typed);
        pressOk(dialog);
        openAfterRefusal = dialog.isVisible();
        // Adding a 2 gives a free first name, 太郎2 for 太郎, which is the way out the message
        // proposes. If the first OK was taken, the dialog is closed already and its result is
        // returned without a second click.
        if (openAfterRefusal)
            type(dialog, {typed.at(0) + u'2', {}, typed.at(2)});
        return openAfterRefusal ? pressOk(dialog) : dialog.result();
    });
    // Drops whatever was shown while the profiles above were written, so the count below covers
    // the flow alone.
    messages.clear();
    QVERIFY(registerLearner(*doc, nullptr, !update));

    QCOMPARE(openAfterRefusal, refused);
    const QStringList shown = flowMessages(messages);
    if (refused) {
        QCOMPARE(shown.size(), 1);
        // Says whose first name it is, why that matters, and how to tell them apart.
        QVERIFY2(shown.first().contains(u"「%1」"_s.arg(typed.at(0))) && shown.first().contains(u"記録"_s)
                     && shown.first().contains(u"「"_s + typed.at(0) + u"2」"_s),
            qPrintable(shown.first()));
        QCOMPARE(messages.icons().first(), MessageIcon::Warning);
        QCOMPARE(doc->profile.firstName, typed.at(0) + u'2');
    } else {
        QCOMPARE(shown, QStringList());
        QCOMPARE(doc->profile, profileOf(typed));
    }
    // The other learners' profiles are as they were; an update replaced only its own.
    const QString ownKey = update ? UserKey(profileOf(current)) : QString();
    // Only the updated learner's old file may disappear, and it does so exactly when the key has
    // changed: 花子_佐藤 goes when that learner ends as 太郎2_佐藤. Each of the others has to keep its
    // bytes.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == ownKey)
            QCOMPARE(QFile::exists(profileFilePath(data, it.key())), UserKey(doc->profile) == ownKey);
        else
            QCOMPARE(fileBytes(profileFilePath(data, it.key())), it.value());
    }
    QVERIFY(QFile::exists(profileFilePath(data, UserKey(doc->profile))));
}

void TestLearners::profileFileThatCannotBeCreated()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    QSignalSpy views(doc.get(), &CLexfolioDoc::viewsUpdateRequested);
    // A folder already has the profile file's name, so the file cannot be created, not even by
    // root.
    QVERIFY(QDir().mkpath(doc->paths().dataFolder + u"Ann_Lee.ini"_s));
    {
        QSettings s = store();
        s.setValue(u"User/Ann/View_BK"_s, u"Old.jpg"_s);
    }
    dialogs.onNextDialog(typeAndOk({u"Ann"_s, {}, u"Lee"_s}));
    QVERIFY(!registerLearner(*doc, nullptr, true));

    // Compared without flowMessages: the failure to open the file must be the one message shown,
    // whether the library is there or not.
    QCOMPARE(messages.texts(), QStringList{kOpenFailed});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Error});
    // The key and the reset settings are stored before the file: the next start finds a key
    // without a file and asks for a registration.
    QSettings s = store();
    QCOMPARE(readLastUserName(s), u"Ann_Lee"_s);
    QCOMPARE(loadUserSettings(s, u"Ann"_s), UserSettings::afterReset());
    // A registration that failed asks for no refresh of the views.
    QCOMPARE(views.count(), 0);
}

void TestLearners::registrationDialogLook()
{
    ScriptedDialogService dialogs;
    const QImage bitmap(u":/art/userrec_bg.png"_s);
    QCOMPARE(bitmap.size(), QSize(650, 520));
    QImage shot;
    QRect editRect;
    QRect labelRect;
    QRect okRect;
    // Picture and positions are taken while the dialog is up. The checks wait until it has closed,
    // as a failing one returns from the function it stands in.
    dialogs.onNextDialog([&](QDialog& dialog) {
        shot = dialog.grab().toImage();
        okRect = findControl<QPushButton>(dialog, TemplateDialog::kOkId)->geometry();
        // Field 3 is the school, which the profile below leaves empty, so the centre of the edit
        // shows its background and no text.
        editRect = fieldEdit(dialog, 3)->geometry();
        for (auto* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text() == u"MiddleName"_s)
                labelRect = label->geometry();
        return pressEsc(dialog);
    });
    CDlgUserRec dialog(CDlgUserRec::Mode::Update);
    dialog.setProfile(profileOf({u"Ann"_s, {}, u"Lee"_s}));
    execDialog(dialog);

    // labelRect stays empty if no label with the wanted text was found, which would make the
    // colour check at the end meaningless.
    QVERIFY(!shot.isNull() && !labelRect.isEmpty());
    // The dialog is the bitmap's size, and its controls lie inside it.
    QCOMPARE(shot.size(), bitmap.size());
    QVERIFY2(shot.rect().contains(okRect),
        qPrintable(u"%1,%2 %3x%4"_s.arg(okRect.x()).arg(okRect.y()).arg(okRect.width()).arg(okRect.height())));
    // Corners outside every control show the bitmap at its own size from the top-left.
    const QPoint farCorner(shot.width() - 3, shot.height() - 3);
    // For a picture of 650 by 520 the far corner is the point (647, 517). It lies two pixels in
    // from the last one, as (2, 2) does from the first.
    for (const QPoint p : {QPoint(2, 2), QPoint(farCorner.x(), 2), QPoint(2, farCorner.y()), farCorner})
        QCOMPARE(shot.pixelColor(p).rgb(), bitmap.pixelColor(p).rgb());
    // An empty edit shows its yellow, a label its pink beyond the end of its text.
    QCOMPARE(shot.pixelColor(editRect.center()).rgb(), CDlgUserRec::EditBackground.rgb());
    QCOMPARE(shot.pixelColor(labelRect.right() - 2, labelRect.center().y()).rgb(), CDlgUserRec::StaticBackground.rgb());
}

void TestLearners::registrationLabelsStayDarkInADarkLook()
{
    // The black look's light window text would vanish on the pink label boxes.
    ApplicationLook::apply(216);
    // Created only after the look has been applied, so that its palette is made up under the dark
    // one.
    CDlgUserRec dialog(CDlgUserRec::Mode::New);
    // value() is the brightness of a colour from 0 to 255, so less than 80 means dark text.
    for (auto* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(label->palette().color(QPalette::WindowText).value() < 80, qPrintable(label->text()));
    // The look belongs to the whole application, and the dark one would otherwise stay on for the
    // tests that follow in the same process.
    ApplicationLook::apply(219);
}

void TestLearners::selectionListsEveryProfile_data()
{
    QTest::addColumn<CDlgUserChoice::Program>("program");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<int>("listId");
    // The ids are written out as numbers instead of using the dialog's constants, so a change of
    // those constants does not pass unnoticed.
    QTest::addRow("study program") << CDlgUserChoice::Program::Lexfolio << u"dlg323"_s << 1014;
    QTest::addRow("results viewer") << CDlgUserChoice::Program::Markscope << u"dlg311"_s << 1000;
}

void TestLearners::selectionListsEveryProfile()
{
    QFETCH(CDlgUserChoice::Program, program);
    QFETCH(QString, dialogName);
    QFETCH(int, listId);

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    QTemporaryDir folder;
    const QStringList ann{u"Ann"_s, {}, u"Lee"_s, u"Minami High"_s, u"2"_s, u"B"_s};
    const QStringList bob{u"Bob"_s, u"M"_s, u"Kato"_s, u"Kita"_s, u"営業部"_s, u"一課"_s};
    // Two of these fields are Japanese, which asciiProfile cannot express. The result is
    // dereferenced at once, so the profile has to be one that can be encoded.
    QVERIFY(writeFile(folder.filePath(u"Bob_M_Kato.ini"_s), *encodeProfileFile(profileOf(bob))));
    QVERIFY(writeFile(folder.filePath(u"Ann_Lee.ini"_s), asciiProfile(ann)));
    // Begins like a profile but lacks the extension, so it must not appear in the list.
    QVERIFY(writeFile(folder.filePath(u"notes.txt"_s), "Name_First:Zed\r\n"));
    // A hidden profile file is a profile file too.
    const QStringList cid{u".Cid"_s, {}, u"Roe"_s, {}, {}, {}};
    QVERIFY(writeFile(folder.filePath(u".Cid_Roe.ini"_s), asciiProfile(cid)));

    QStringList headers;
    QList<int> textWidths;
    QList<int> widths;
    int clientWidth = 0;
    QList<QStringList> rows;
    QList<bool> checkable;
    QString name;
    dialogs.onNextDialog([&](QDialog& dialog) {
        name = dialog.objectName();
        // Searched by the row's own id and not with learnerList, which would be content with
        // either list. If it is missing, the handler just closes the dialog and the empty results
        // fail below.
        auto* list = findControl<QTreeWidget>(dialog, listId);
        if (!list)
            return pressEsc(dialog);
        // The width that the columns have to share: the list without its frame on the left and
        // right.
        clientWidth = list->width() - 2 * list->frameWidth();
        for (int c = 0; c < list->columnCount(); ++c) {
            headers << list->headerItem()->text(c);
            textWidths << list->header()->fontMetrics().horizontalAdvance(headers.last());
            widths << list->columnWidth(c);
        }
        rows = rowsOf(list);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list->topLevelItem(r);
            // Counts as true only if the user can set the box and it starts out unchecked.
            checkable << (item->flags().testFlag(Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Unchecked);
        }
        return pressEsc(dialog);
    });
    CDlgUserChoice dialog(program, folder.path());
    QVERIFY(!dialog.execUntilChosen());

    QCOMPARE(name, dialogName);
    QCOMPARE(dialogs.dialogTitles(), QStringList{u"ユーザー選択"_s});
    QCOMPARE(headers, (QStringList{u"氏名"_s, u"ミドルネーム"_s, u"姓名,ファミリーネーム"_s, u"学校名、会社名"_s,
                          u"学年、部署"_s, u"組、課"_s}));
    QVERIFY(clientWidth > 100);
    // The shares of the width, but no header cut: the others give way.
    const QList<int> percents{26, 10, 27, 20, 7, 7};
    // The shares add up to 97 percent, so a column that needs more than its own takes the room
    // from the others, and the sum still has to fit.
    int total = 0;
    for (int c = 0; c < percents.size(); ++c) {
        QVERIFY2(widths[c] >= textWidths[c], qPrintable(headers[c]));
        // A column may exceed its share only for the sake of its header, and then by little. In a
        // list 500 pixels wide, 7 percent is 35; a header text of 80 pixels may widen that column
        // to at most 109.
        if (widths[c] > clientWidth * percents[c] / 100)
            QVERIFY2(widths[c] - textWidths[c] < 30, qPrintable(headers[c]));
        total += widths[c];
    }
    QVERIFY2(total <= clientWidth, qPrintable(QString::number(total)));
    // The rows follow the file names, .Cid_Roe, Ann_Lee, Bob_M_Kato, and not the order in which
    // the files were written.
    QCOMPARE(rows, (QList<QStringList>{cid, ann, bob}));
    QCOMPARE(checkable, (QList<bool>{true, true, true}));
    QCOMPARE(dialog.chosenRow(), QString());
    QCOMPARE(messages.texts(), QStringList());
}

void TestLearners::firstCheckedRowWins()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    QSignalSpy views(doc.get(), &CLexfolioDoc::viewsUpdateRequested);
    const QString data = doc->paths().dataFolder;
    const QList<QStringList> learners{{u"Ann"_s, {}, u"One"_s}, {u"Bob"_s, {}, u"Two"_s, u"Kita"_s},
        {u"Cid"_s, {}, u"Three"_s}, {u"Dee"_s, {}, u"Four"_s}};
    // The extra line marks the files as not written by the program, so a rewrite would show in the
    // comparison of bytes at the end.
    for (const QStringList& l : learners)
        QVERIFY(writeFile(data + UserKey(profileOf(l)) + u".ini"_s, asciiProfile(l) + "extra\r\n"));
    const QStringList filesBefore = QDir(data).entryList(QDir::Files);
    {
        QSettings s = store();
        s.setValue(u"User/Bob/View_BK"_s, u"Bob.jpg"_s);
        s.setValue(u"User/Bob/SpeechWordVolume"_s, 55);
    }
    // Row 3 is checked before row 1, so the outcome shows that the position in the list decides
    // and not the order of checking. Row 1 is Bob, since the rows stand as Ann, Bob, Cid, Dee.
    dialogs.onNextDialog([](QDialog& dialog) {
        QTreeWidget* list = learnerList(dialog);
        list->topLevelItem(3)->setCheckState(0, Qt::Checked);
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        return pressOk(dialog);
    });
    QVERIFY(chooseLearner(*doc, nullptr));

    QCOMPARE(doc->profile, profileOf(learners.at(1)));
    // Choosing a learner loads what is stored and fills the gaps with the whenMissing values,
    // whereas a registration starts from afterReset. Only the two values planted above differ.
    UserSettings expected = UserSettings::whenMissing();
    expected.viewBackground = u"Bob.jpg"_s;
    expected.speechWordVolume = 55;
    QCOMPARE(doc->settings, expected);
    QSettings s = store();
    QCOMPARE(readLastUserName(s), u"Bob_Two"_s);
    // Choosing writes no profile file.
    QCOMPARE(QDir(data).entryList(QDir::Files), filesBefore);
    QCOMPARE(fileBytes(data + u"Bob_Two.ini"_s), asciiProfile(learners.at(1)) + "extra\r\n");
    QCOMPARE(views.count(), 1);
    // No test is in progress here, so the refresh may read aloud; cancelledSelectionKeepsLearner
    // covers the opposite case.
    QVERIFY(!doc->quietRefresh);
    QCOMPARE(messages.texts(), QStringList());
}

void TestLearners::okWithoutCheckAsksAgain_data()
{
    QTest::addColumn<CDlgUserChoice::Program>("program");
    // Both programs complain with the same text and differ only in the icon.
    QTest::addColumn<MessageIcon>("icon");
    QTest::addRow("study program") << CDlgUserChoice::Program::Lexfolio << MessageIcon::Warning;
    QTest::addRow("results viewer") << CDlgUserChoice::Program::Markscope << MessageIcon::Information;
}

void TestLearners::okWithoutCheckAsksAgain()
{
    QFETCH(CDlgUserChoice::Program, program);
    QFETCH(MessageIcon, icon);

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    QTemporaryDir folder;
    const QStringList ann{u"Ann"_s, {}, u"Lee"_s};
    QVERIFY(writeFile(folder.filePath(u"Ann_Lee.ini"_s), asciiProfile(ann)));
    QList<QStringList> secondRows;
    // Starts as true, so the check at the end fails if the second handler never ran.
    bool secondChecked = true;
    dialogs.onNextDialog([&](QDialog& dialog) {
        // A learner added while the dialog is up is not listed on its reopening.
        [&] { QVERIFY(writeFile(folder.filePath(u"Zed_Roe.ini"_s), asciiProfile({u"Zed"_s, {}, u"Roe"_s}))); }();
        return pressOk(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        secondRows = rowsOf(learnerList(dialog));
        secondChecked = learnerList(dialog)->topLevelItem(0)->checkState(0) != Qt::Unchecked;
        return pressEsc(dialog);
    });
    // After an OK without a check execUntilChosen opens the same dialog object again, so both
    // handlers are used up by this one call. The rows were read before the first opening, which is
    // why the later file does not show.
    CDlgUserChoice dialog(program, folder.path());
    QVERIFY(!dialog.execUntilChosen());

    QCOMPARE(dialogs.dialogTitles().size(), 2);
    QCOMPARE(messages.texts(), QStringList{kNothingChecked});
    QCOMPARE(messages.icons(), QList<MessageIcon>{icon});
    QCOMPARE(secondRows, (QList<QStringList>{{u"Ann"_s, {}, u"Lee"_s, {}, {}, {}}}));
    QVERIFY(!secondChecked);
    QCOMPARE(dialog.chosenRow(), QString());
}

void TestLearners::cancelledSelectionKeepsLearner()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    QSignalSpy views(doc.get(), &CLexfolioDoc::viewsUpdateRequested);
    doc->profile = profileOf({u"Ann"_s, {}, u"Lee"_s});
    UserSettings own = UserSettings::afterReset();
    own.viewBackground = u"Custom.jpg"_s;
    doc->settings = own;
    {
        QSettings s = store();
        writeLastUserName(s, u"Ann_Lee"_s);
    }
    // Sets up a running test with one answer, because that decides whether the refresh after the
    // dialog has to be quiet.
    doc->testRecords().BeginTestRecord();
    QVERIFY(doc->testRecords().AddTestAnswer(2, 1, 5).value);

    // The data folder holds no profile: OK on the empty list complains and asks again.
    QList<int> rowCounts;
    dialogs.onNextDialog([&](QDialog& dialog) {
        rowCounts << learnerList(dialog)->topLevelItemCount();
        return pressOk(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        rowCounts << learnerList(dialog)->topLevelItemCount();
        // Leaves by the cancel button here, where the other tests of this dialog press Esc.
        findControl<QPushButton>(dialog, TemplateDialog::kCancelId)->click();
        return dialog.result();
    });
    QVERIFY(!chooseLearner(*doc, nullptr));

    QCOMPARE(rowCounts, (QList<int>{0, 0}));
    QCOMPARE(messages.texts(), QStringList{kNothingChecked});
    QCOMPARE(doc->profile, profileOf({u"Ann"_s, {}, u"Lee"_s}));
    QCOMPARE(doc->settings, own);
    QSettings s = store();
    QCOMPARE(readLastUserName(s), u"Ann_Lee"_s);
    // A test in progress: the refresh that follows must not read aloud.
    QVERIFY(doc->quietRefresh);
    // Even a cancelled choice asks for one refresh of the views.
    QCOMPARE(views.count(), 1);
    // Discards the unfinished test, so its answer is not left over when the document is destroyed.
    doc->testRecords().ClearTestRecords();
}

void TestLearners::unreadableFileStopsListing()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(u"Ann_Lee.ini"_s), asciiProfile({u"Ann"_s, {}, u"Lee"_s})));
    // A folder matches the pattern but can't be opened as a file, even by root.
    QVERIFY(QDir(folder.path()).mkdir(u"Bad_Apple.ini"_s));
    QVERIFY(writeFile(folder.filePath(u"Cid_Roe.ini"_s), asciiProfile({u"Cid"_s, {}, u"Roe"_s})));

    QList<QStringList> rows[2];
    dialogs.onNextDialog([&](QDialog& dialog) {
        rows[0] = rowsOf(learnerList(dialog));
        return pressOk(dialog);
    });
    dialogs.onNextDialog([&](QDialog& dialog) {
        rows[1] = rowsOf(learnerList(dialog));
        return pressEsc(dialog);
    });
    CDlgUserChoice dialog(CDlgUserChoice::Program::Lexfolio, folder.path());
    QVERIFY(!dialog.execUntilChosen());

    // Ann comes before the folder and is listed in full. The folder leaves a row of six empty
    // cells and ends the listing, so Cid, who comes after it, is missing.
    const QList<QStringList> expected{{u"Ann"_s, {}, u"Lee"_s, {}, {}, {}}, QStringList(6)};
    QCOMPARE(rows[0], expected);
    QCOMPARE(rows[1], expected);
    // The listing is not repeated on reopening, so neither is its message.
    QCOMPARE(messages.texts(), (QStringList{kOpenFailed, kNothingChecked}));
    QCOMPARE(messages.icons().first(), MessageIcon::Error);
}

// A file far too large to be a profile is named damaged and left out; the others are listed.
void TestLearners::damagedProfileIsSkipped()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(u"Ann_Lee.ini"_s), asciiProfile({u"Ann"_s, {}, u"Lee"_s})));
    // One byte above the limit, the smallest size that counts as too large. The content plays no
    // part.
    QVERIFY(writeFile(folder.filePath(u"Big_One.ini"_s), QByteArray(kMaxProfileFileSize + 1, 'x')));
    QVERIFY(writeFile(folder.filePath(u"Cid_Roe.ini"_s), asciiProfile({u"Cid"_s, {}, u"Roe"_s})));

    QList<QStringList> rows;
    dialogs.onNextDialog([&](QDialog& dialog) {
        rows = rowsOf(learnerList(dialog));
        return pressEsc(dialog);
    });
    CDlgUserChoice dialog(CDlgUserChoice::Program::Lexfolio, folder.path());
    QVERIFY(!dialog.execUntilChosen());

    // Unlike a file that cannot be opened, a damaged one leaves no empty row and does not end the
    // listing, so Cid follows Ann directly.
    QCOMPARE(rows, (QList<QStringList>{{u"Ann"_s, {}, u"Lee"_s, {}, {}, {}}, {u"Cid"_s, {}, u"Roe"_s, {}, {}, {}}}));
    QCOMPARE(messages.texts(), QStringList{u"データが壊れています。"_s});
    QCOMPARE(messages.icons(), QList<MessageIcon>{MessageIcon::Error});
}

void TestLearners::startUpRestore_data()
{
    QTest::addColumn<QString>("lastUserName"); // empty: none stored
    QTest::addColumn<bool>("fileThere");
    // Is false only in the row that has both a stored name and its profile file; if either is
    // missing, the start has to register somebody.
    QTest::addColumn<bool>("registers");
    QTest::addRow("last learner with profile") << u"Ann_Lee"_s << true << false;
    QTest::addRow("no last learner") << QString() << false << true;
    QTest::addRow("last learner without profile") << u"Ann_Lee"_s << false << true;
}

void TestLearners::startUpRestore()
{
    QFETCH(QString, lastUserName);
    QFETCH(bool, fileThere);
    QFETCH(bool, registers);

    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    const QStringList ann{u"Ann"_s, {}, u"Lee"_s, u"Minami High"_s};
    {
        QSettings s = store();
        if (!lastUserName.isEmpty())
            writeLastUserName(s, lastUserName);
        // Ann's settings are stored in every row, but only the row that restores her may use them.
        // Bob's registration has to start from the defaults.
        s.setValue(u"User/Ann/View_BK"_s, u"Ann.jpg"_s);
    }
    if (fileThere)
        QVERIFY(writeFile(doc->paths().dataFolder + u"Ann_Lee.ini"_s, asciiProfile(ann)));
    QString modeText;
    // Queued in every row. Where the learner is restored the handler stays unused, and the empty
    // list of dialog titles confirms that.
    dialogs.onNextDialog([&](QDialog& dialog) {
        modeText = modeTextOf(dialog);
        type(dialog, {u"Bob"_s, {}, u"Kato"_s});
        return pressOk(dialog);
    });

    QVERIFY(restoreLearnerAtStart(*doc, nullptr));

    QSettings s = store();
    if (registers) {
        QCOMPARE(modeText, CDlgUserRec::modeText(CDlgUserRec::Mode::New));
        QCOMPARE(doc->profile, profileOf({u"Bob"_s, {}, u"Kato"_s}));
        QCOMPARE(doc->settings, UserSettings::afterReset());
        QCOMPARE(readLastUserName(s), u"Bob_Kato"_s);
        QVERIFY(QFile::exists(doc->paths().dataFolder + u"Bob_Kato.ini"_s));
    } else {
        QCOMPARE(dialogs.dialogTitles(), QStringList());
        QCOMPARE(doc->profile, profileOf(ann));
        QCOMPARE(doc->settings.viewBackground, u"Ann.jpg"_s);
        QCOMPARE(doc->settings.quizRight, QString());
        QCOMPARE(readLastUserName(s), u"Ann_Lee"_s);
    }
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
    QCOMPARE(flowMessages(messages), QStringList());
}

void TestLearners::firstStartCloseBoxEndsTheProgram()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    // Esc and OK with a name missing open the dialog again; the close box leaves it.
    dialogs.onNextDialog([](QDialog& dialog) { return pressEsc(dialog); });
    dialogs.onNextDialog(typeAndOk({u"Ann"_s}));
    bool closed = false;
    // close() tells whether the dialog let itself be closed. The names typed just before must
    // leave no profile file behind.
    dialogs.onNextDialog([&](QDialog& dialog) {
        type(dialog, {u"Zed"_s, {}, u"Roe"_s});
        closed = dialog.close();
        return dialog.result();
    });
    // False is how the flow reports that no learner was settled on, which a start without a
    // registered learner has to be able to tell.
    QVERIFY(!restoreLearnerAtStart(*doc, nullptr));

    QVERIFY(closed);
    QCOMPARE(dialogs.dialogTitles().size(), 3);
    QCOMPARE(dialogs.pendingHandlers(), 0);
    QSettings s = store();
    // Nobody has been registered, so the store answers with the key that stands for no learner.
    QCOMPARE(readLastUserName(s), QString::fromUtf16(kNoLearnerSentinel));
    QCOMPARE(QDir(doc->paths().dataFolder).entryList({u"*.ini"_s}), QStringList());
    QCOMPARE(flowMessages(messages), QStringList());

    // Later, from the menu, the close box is Esc again: the learner stays as they were.
    doc->profile = profileOf({u"Ann"_s, {}, u"Lee"_s});
    dialogs.onNextDialog([](QDialog& dialog) {
        dialog.close();
        return dialog.result();
    });
    QVERIFY(registerLearner(*doc, nullptr, false));
    QCOMPARE(UserKey(doc->profile), u"Ann_Lee"_s);
}

// The slot defined below this line still belongs to the run: it is declared in the class, so the
// generated code can call it wherever its body stands.
QTEST_MAIN(TestLearners)
#include "tst_learners.moc"

// A profile whose bytes are not code page 932 (0x80 in the first name, which the decoder turns into
// a control character) would name a record folder and a settings group with that character: it is
// refused with a message, at start and when chosen.
void TestLearners::damagedProfileIsRefused()
{
    ScriptedMessages messages;
    ScriptedDialogService dialogs;
    auto doc = makeDoc();
    const QString data = doc->paths().dataFolder;
    const QString damaged = data + u"Ann_Lee.ini"_s;
    QVERIFY(writeFile(damaged, QByteArray("Name_First:A") + char(0x80) + "n\r\nName_Middle:\r\nName_Last:Lee\r\n"));
    {
        QSettings s = store();
        writeLastUserName(s, u"Ann_Lee"_s);
    }
    // After refusing the stored profile the start goes on to a registration. This handler supplies
    // a valid learner, so the flow can end with success.
    dialogs.onNextDialog([](QDialog& dialog) {
        type(dialog, {u"Bob"_s, {}, u"Kato"_s});
        return pressOk(dialog);
    });
    QVERIFY(restoreLearnerAtStart(*doc, nullptr));
    QCOMPARE(doc->profile.firstName, u"Bob"_s);
    // At start the message names the file, in the platform's way of writing paths, since no list
    // is on screen to show which one is meant. The choice further down gives the text without a
    // path.
    const QStringList told{u"データが壊れています。\n"_s + QDir::toNativeSeparators(damaged)};
    QCOMPARE(flowMessages(messages), told);
    QCOMPARE(messages.icons().constFirst(), MessageIcon::Error);
    // Empties the list, so the next comparison covers the choice alone.
    messages.clear();

    dialogs.onNextDialog([](QDialog& dialog) {
        // Row 0 is the damaged Ann_Lee, which comes before the newly registered Bob_Kato. It is
        // listed and can be checked; the refusal comes after the OK.
        learnerList(dialog)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        return pressOk(dialog);
    });
    // The flow gives up after the refusal without opening the list again: one handler is queued,
    // and the count of unexpected dialogs at the end has to be 0.
    QVERIFY(!chooseLearner(*doc, nullptr));
    QCOMPARE(doc->profile.firstName, u"Bob"_s);
    QCOMPARE(flowMessages(messages), QStringList{u"データが壊れています。"_s});

    // A test run of the learner still named so makes no folder either.
    doc->profile.firstName = u"A\u001An"_s;
    // Records go into a folder named after the first name, so this test run would create one with
    // the control character in its name.
    doc->BeginTestRecord();
    doc->AddTestAnswer(QuestionKind::ForeignToJapanese, 1, 1);
    doc->EndTestRecord();
    for (const QString& name : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(!hasControlCharacter(name), qPrintable(name));
    QCOMPARE(dialogs.unexpectedDialogs(), 0);
}
