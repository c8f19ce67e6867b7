/*
 * Calls the library's registry exports directly and checks three things: the returned code, what
 * was left in the caller's buffer, and what QSettings then shows. Selector 3 is the user's store
 * and selector 4 the machine's, which initTestCase moves into a temporary folder. A path such as
 * Software\Tessel\RegboxTest\K maps to the group K of the application RegboxTest. Both
 * applications are cleared in both stores before each test, so every test sets up what it needs. A
 * separate probe program shows that other processes see the same values.
 */
#include "RegboxLibrary.h"

#include "core/learners/UserSettings.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kUserKey = u"Software\\Tessel\\Lexfolio\\User"_s;
const QString kTestKey = u"Software\\Tessel\\RegboxTest\\K"_s;

// Sorting makes two key lists comparable without relying on the order QSettings gives.
QStringList sortedKeys(QSettings& settings)
{
    QStringList keys = settings.allKeys();
    keys.sort();
    return keys;
}

// Runs the Qt-free probe; its printed line, or why it failed.
QString runProbe(const QStringList& arguments)
{
    QProcess probe;
    probe.start(QStringLiteral(REGBOX_PROBE_FILE), arguments);
    // waitForFinished is also false when the probe could not start. The failure comes back as
    // text, so the caller's QCOMPARE prints it in place of the expected line.
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return u"probe failed: %1 %2"_s.arg(probe.exitCode()).arg(QString::fromLocal8Bit(probe.readAllStandardError()));
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

} // namespace

class TestRegboxRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readsWhatTheProgramsStore();
    void programsReadWhatItStores();
    void readBufferLimits_data();
    void readBufferLimits();
    void readFailures_data();
    void readFailures();
    void writesCreateMissingKeysAndEmptyValues();
    void writeFailures_data();
    void writeFailures();
    void deleteKinds_data();
    void deleteKinds();
    void emptyKeysAreKeys();
    void numericExportsAreOneRoutineReturningMinusOne();
    void processWithoutQtSharesTheStore();

private:
    RegboxLibrary m_regbox;
    // Has to live as long as the tests, since QSettings is given its path and the folder is
    // deleted with this object.
    QTemporaryDir m_machineStore;
};

void TestRegboxRegistry::initTestCase()
{
    QVERIFY2(m_regbox.isComplete(), qPrintable(m_regbox.errorString()));
    QVERIFY(m_machineStore.isValid());
    // Selector 4 is the machine's store; keep it inside the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machineStore.path());
}

void TestRegboxRegistry::init()
{
    // clear() empties only the store an object was opened for, not the ones it falls back on, so
    // the user's and the machine's need a call each.
    for (const QString& app : {u"Lexfolio"_s, u"RegboxTest"_s}) {
        QSettings(u"Tessel"_s, app).clear();
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, u"Tessel"_s, app).clear();
    }
}

void TestRegboxRegistry::readsWhatTheProgramsStore()
{
    QSettings(u"Tessel"_s, u"Lexfolio"_s).setValue(u"User/LastUserName"_s, u"山田_太郎"_s);

    GuardedBuffer out;
    // The value comes back through the buffer and the return value carries the code, 0 for
    // success.
    QCOMPARE(m_regbox.sRead(3, utf16(kUserKey), u"LastUserName", out.data()), 0);
    QCOMPARE(out.text(), u"山田_太郎"_s);
}

void TestRegboxRegistry::programsReadWhatItStores()
{
    // Keys below the application become nested groups: User\Ann with View_BK is read back as
    // User/Ann/View_BK.
    QCOMPARE(m_regbox.sWrite(3, u"Software\\Tessel\\Lexfolio\\User\\Ann", u"View_BK", u"夏の海.jpg"), 0);
    QCOMPARE(QSettings(u"Tessel"_s, u"Lexfolio"_s).value(u"User/Ann/View_BK"_s).toString(), u"夏の海.jpg"_s);
}

void TestRegboxRegistry::readBufferLimits_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("whole");

    QTest::addRow("empty value") << 0 << 0 << true;
    QTest::addRow("200 characters") << 200 << 0 << true;
    // 255 is the longest text that comes back whole. One character more gives 234 and an empty
    // text, not the first 255 characters.
    QTest::addRow("255 characters still fit") << 255 << 0 << true;
    QTest::addRow("256 characters need more") << 256 << 234 << false;
    QTest::addRow("2000 characters") << 2000 << 234 << false;
}

void TestRegboxRegistry::readBufferLimits()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    QFETCH(bool, whole);
    // This character is one UTF-16 unit but three bytes in UTF-8, so the row with 255 of them (765
    // bytes) shows that the limit counts UTF-16 units.
    const QString value(length, u'語');
    QSettings(u"Tessel"_s, u"RegboxTest"_s).setValue(u"K/Long"_s, value);

    GuardedBuffer out;
    QCOMPARE(m_regbox.sRead(3, utf16(kTestKey), u"Long", out.data()), expected);
    QCOMPARE(out.text(), whole ? value : QString());
    // Checked in all rows, so the 2000 character value must not spill past the buffer either.
    QVERIFY(out.guardIntact());
}

void TestRegboxRegistry::readFailures_data()
{
    QTest::addColumn<qint64>("root");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("bufferUntouched");

    // Both this row and the next give 2, but they leave the buffer differently: a missing value of
    // an existing key sets it to an empty text, a missing key doesn't write to it.
    QTest::addRow("missing value of an existing key") << qint64(3) << kUserKey << u"Nothing"_s << 2 << false;
    QTest::addRow("missing key") << qint64(3) << kUserKey + u"\\Nobody"_s << u"LastUserName"_s << 2 << true;
    // The path stops before an application name, so there is no store to look in. A read then
    // gives 2, while writeFailures expects 5 for the same path.
    QTest::addRow("key above the programs' stores") << qint64(3) << u"Software\\Tessel"_s << u"Lexfolio"_s << 2 << true;
    QTest::addRow("machine store is a tree of its own") << qint64(4) << kUserKey << u"LastUserName"_s << 2 << true;
    // The value does exist for selector 3, so the 6 comes from the selector alone.
    for (const qint64 root : {0, -1, 1, 2, 5, 6, 10, 11, 12, 13})
        QTest::addRow("selector %lld", root) << root << kUserKey << u"LastUserName"_s << 6 << true;
    // The selector is 4294967299, whose lower 32 bits are 3. If it were cut to 32 bits, the read
    // would find the value and return 0; 6 shows that the upper bits count.
    QTest::addRow("selector 3 with upper bits") << (qint64(1) << 32 | 3) << kUserKey << u"LastUserName"_s << 6 << true;
}

void TestRegboxRegistry::readFailures()
{
    QFETCH(qint64, root);
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    QFETCH(int, expected);
    QFETCH(bool, bufferUntouched);
    // Stored for all rows, so that a failure cannot come from an empty store.
    QSettings(u"Tessel"_s, u"Lexfolio"_s).setValue(u"User/LastUserName"_s, u"Ann"_s);

    GuardedBuffer out;
    QCOMPARE(m_regbox.sRead(root, utf16(keyPath), utf16(valueName), out.data()), expected);
    if (bufferUntouched)
        QVERIFY(out.untouched());
    else
        QCOMPARE(out.text(), QString());
    QVERIFY(out.guardIntact());
}

void TestRegboxRegistry::writesCreateMissingKeysAndEmptyValues()
{
    // One write makes A, B and C, none of which exists yet.
    QCOMPARE(m_regbox.sWrite(3, u"Software\\Tessel\\RegboxTest\\A\\B\\C", u"Name", u"deep"), 0);
    QCOMPARE(m_regbox.sWrite(3, u"Software\\Tessel\\RegboxTest\\A", u"Empty", u""), 0);
    QCOMPARE(m_regbox.sWrite(4, u"Software\\Tessel\\RegboxTest", u"Machine", u"wide"), 0);

    QSettings user(u"Tessel"_s, u"RegboxTest"_s);
    QCOMPARE(user.value(u"A/B/C/Name"_s).toString(), u"deep"_s);
    // Compares the variant, not its text: a missing value would give an invalid variant, whose
    // toString() is empty as well.
    QCOMPARE(user.value(u"A/Empty"_s), QVariant(QString()));
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, u"Tessel"_s, u"RegboxTest"_s);
    QCOMPARE(machine.value(u"Machine"_s).toString(), u"wide"_s);

    GuardedBuffer empty;
    // An empty value reads as 0 and a missing one as 2. The buffer holds an empty text in both
    // cases, so only the code tells them apart.
    QCOMPARE(m_regbox.sRead(3, u"Software\\Tessel\\RegboxTest\\A", u"Empty", empty.data()), 0);
    QCOMPARE(empty.text(), QString());
    // The user's tree does not fall back on the machine's.
    GuardedBuffer machineValue;
    // QSettings itself would find this value from the user's side, as it falls back on the system
    // scope by default. The export must give 2.
    QCOMPARE(m_regbox.sRead(3, u"Software\\Tessel\\RegboxTest", u"Machine", machineValue.data()), 2);
}

void TestRegboxRegistry::writeFailures_data()
{
    QTest::addColumn<qint64>("root");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("machineStoreFolder");
    QTest::addColumn<int>("expected");

    const QString key = u"Software\\Tessel\\RegboxTest"_s;
    // In this table 6 stands for a selector that names no store, and 5 for a key, name or store
    // that refuses the write.
    QTest::addRow("selector without a root") << qint64(0) << key << u"V"_s << QString() << 6;
    QTest::addRow("selector 4 with upper bits") << (qint64(1) << 32 | 4) << key << u"V"_s << QString() << 6;
    QTest::addRow("key above the programs' stores") << qint64(3) << u"Software\\Tessel"_s << u"V"_s << QString() << 5;
    QTest::addRow("parent folder as program name")
        << qint64(3) << u"Software\\Tessel\\..\\x"_s << u"V"_s << QString() << 5;
    // A slash separates groups in QSettings, so this name would otherwise end up as the value b in
    // a group a.
    QTest::addRow("value name with a slash") << qint64(3) << key << u"a/b"_s << QString() << 5;
    QTest::addRow("empty value name") << qint64(3) << key << QString() << QString() << 5;
    // Not even root can make folders in /proc.
    QTest::addRow("store that cannot be written") << qint64(4) << key << u"V"_s << u"/proc/self"_s << 5;
}

void TestRegboxRegistry::writeFailures()
{
    QFETCH(qint64, root);
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    QFETCH(QString, machineStoreFolder);
    QFETCH(int, expected);
    // setPath affects only QSettings objects made afterwards, so it has to come before the write.
    if (!machineStoreFolder.isEmpty())
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, machineStoreFolder);
    // The result is kept and compared later: a failing QCOMPARE here would return before the
    // machine store's path is put back, and later tests would use the wrong folder.
    const int result = m_regbox.sWrite(root, utf16(keyPath), utf16(valueName), u"text");
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machineStore.path());

    QCOMPARE(result, expected);
    QVERIFY(QSettings(u"Tessel"_s, u"RegboxTest"_s).allKeys().isEmpty());
}

void TestRegboxRegistry::deleteKinds_data()
{
    QTest::addColumn<qint64>("root");
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    // The QSettings keys that must have vanished after the call; an empty list means that nothing
    // may change.
    QTest::addColumn<QStringList>("gone");

    QTest::addRow("kind 1 deletes the value")
        << qint64(3) << qint64(1) << kTestKey << u"Value"_s << 0 << QStringList{u"K/Value"_s};
    // K/Leaf must go while K/Leaf/x stays. QSettings::remove("K/Leaf") would take both, so a plain
    // remove cannot pass this row.
    QTest::addRow("kind 1 keeps a subkey of the same name")
        << qint64(3) << qint64(1) << kTestKey << u"Leaf"_s << 0 << QStringList{u"K/Leaf"_s};
    QTest::addRow("kind 1 missing value") << qint64(3) << qint64(1) << kTestKey << u"Nothing"_s << 2 << QStringList();
    // The reverse of the row above: the values under Leaf go, the value named Leaf in K stays.
    QTest::addRow("kind 2 deletes a subkey of values")
        << qint64(3) << qint64(2) << kTestKey << u"Leaf"_s << 0 << QStringList{u"K/Leaf/x"_s};
    QTest::addRow("kind 2 follows a subkey path")
        << qint64(3) << qint64(2) << kTestKey << u"Branch\\Sub"_s << 0 << QStringList{u"K/Branch/Sub/y"_s};
    // Branch holds Sub, so the call gives 5 and K/Branch/Sub/y must still be there.
    QTest::addRow("kind 2 refuses a subkey with subkeys")
        << qint64(3) << qint64(2) << kTestKey << u"Branch"_s << 5 << QStringList();
    QTest::addRow("kind 2 missing subkey") << qint64(3) << qint64(2) << kTestKey << u"Nothing"_s << 2 << QStringList();
    // Value exists, yet an unknown kind reports 0 and leaves it alone. With the row after these,
    // where the key is missing and the same kind 3 gives 2, this shows that the key is looked up
    // whatever the kind.
    for (const qint64 kind : {0, 3, -1})
        QTest::addRow("kind %lld deletes nothing", kind)
            << qint64(3) << kind << kTestKey << u"Value"_s << 0 << QStringList();
    QTest::addRow("missing key") << qint64(3) << qint64(3) << kTestKey + u"\\Nothing"_s << u"Value"_s << 2
                                 << QStringList();
    QTest::addRow("selector without a root") << qint64(7) << qint64(1) << kTestKey << u"Value"_s << 6 << QStringList();
}

void TestRegboxRegistry::deleteKinds()
{
    QFETCH(qint64, root);
    QFETCH(qint64, kind);
    QFETCH(QString, keyPath);
    QFETCH(QString, name);
    QFETCH(int, expected);
    QFETCH(QStringList, gone);
    QSettings store(u"Tessel"_s, u"RegboxTest"_s);
    // A value and a subkey of one name ("Leaf") are separate things in the registry.
    store.setValue(u"K/Value"_s, u"v"_s);
    store.setValue(u"K/Leaf"_s, u"value named like the subkey"_s);
    store.setValue(u"K/Leaf/x"_s, u"1"_s);
    store.setValue(u"K/Branch/Sub/y"_s, u"2"_s);
    // The store object lives on through the call, so its values are written out now and not by its
    // destructor.
    store.sync();
    // Starts from all four keys and takes out the expected losses. For "kind 1 deletes the value"
    // that leaves K/Branch/Sub/y, K/Leaf and K/Leaf/x.
    QStringList remaining = sortedKeys(store);
    for (const QString& key : std::as_const(gone))
        remaining.removeOne(key);

    QCOMPARE(m_regbox.remove(root, kind, utf16(keyPath), utf16(name)), expected);
    // A new object shows what is stored after the call.
    QSettings after(u"Tessel"_s, u"RegboxTest"_s);
    QCOMPARE(sortedKeys(after), remaining);
    // The key list would not show a changed text, so the value of K/Leaf is checked as well.
    QCOMPARE(
        after.value(u"K/Leaf"_s).toString(), gone.contains(u"K/Leaf"_s) ? QString() : u"value named like the subkey"_s);
}

// An existing key without values is a key: a read gives an empty text with "not found", and
// a delete of another kind succeeds.
void TestRegboxRegistry::emptyKeysAreKeys()
{
    // The study program's first reading of a learner's settings makes their key.
    {
        // The block ends the store's life, which writes the new key to disk before the library
        // looks for it.
        QSettings store(u"Tessel"_s, u"Lexfolio"_s);
        QCOMPARE(loadUserSettings(store, u"Zoe"_s), UserSettings::whenMissing());
    }
    const QString zoe = kUserKey + u"\\Zoe"_s;
    GuardedBuffer out;
    QCOMPARE(m_regbox.sRead(3, utf16(zoe), u"View_BK", out.data()), 2);
    // This is what sets an existing key apart from a missing one: both give 2, but here the buffer
    // was written to.
    QVERIFY(!out.untouched());
    QCOMPARE(out.text(), QString());
    // Kind 3 deletes nothing and gives 0 for an existing key, 2 for a missing one. The checks
    // below use it to ask whether a key is there.
    QCOMPARE(m_regbox.remove(3, 3, utf16(zoe), u"View_BK"), 0);
    // Writing and reading a value there works as in any key.
    QCOMPARE(m_regbox.sWrite(3, utf16(zoe), u"View_BK", u"Sea.jpg"), 0);
    QCOMPARE(QSettings(u"Tessel"_s, u"Lexfolio"_s).value(u"User/Zoe/View_BK"_s).toString(), u"Sea.jpg"_s);

    // A key whose last value is deleted stays, empty; the key mark is no name a caller can use.
    QCOMPARE(m_regbox.sWrite(3, utf16(kTestKey), u"Only", u"v"), 0);
    // Takes the key's last value. The read that follows gives 2 with an empty text, and kind 3
    // gives 0, so the key itself is still there.
    QCOMPARE(m_regbox.remove(3, 1, utf16(kTestKey), u"Only"), 0);
    GuardedBuffer again;
    QCOMPARE(m_regbox.sRead(3, utf16(kTestKey), u"Only", again.data()), 2);
    QCOMPARE(again.text(), QString());
    QCOMPARE(m_regbox.remove(3, 3, utf16(kTestKey), u"Only"), 0);
    // A name made of the single character 1, then the terminator. Deleting it gives 2, as if it
    // did not exist, and writing it gives 5, so a caller can neither remove nor forge the mark.
    const char16_t mark[] = {1, 0};
    QCOMPARE(m_regbox.remove(3, 1, utf16(kTestKey), mark), 2);
    QCOMPARE(m_regbox.sWrite(3, utf16(kTestKey), mark, u"v"), 5);

    // Deleting it as a subkey takes it, mark and all; its parent stays as an empty key.
    const QString parent = u"Software\\Tessel\\RegboxTest"_s;
    // Sub was never made, so deleting below it fails with 2.
    QCOMPARE(m_regbox.remove(3, 2, utf16(parent + u"\\Sub"_s), u"x"), 2);
    QCOMPARE(m_regbox.sWrite(3, utf16(parent + u"\\Deep"_s), u"v", u"1"), 0);
    // K has no values left but still counts as a subkey, so deleting it succeeds; the next line
    // finds the key gone.
    QCOMPARE(m_regbox.remove(3, 2, utf16(parent), u"K"), 0);
    QCOMPARE(m_regbox.remove(3, 3, utf16(kTestKey), u"x"), 2);
    // Deep was the parent's last subkey. The parent still answers 0 afterwards, so it outlives its
    // contents.
    QCOMPARE(m_regbox.remove(3, 2, utf16(parent), u"Deep"), 0);
    QCOMPARE(m_regbox.remove(3, 3, utf16(parent), u"x"), 0);
}

void TestRegboxRegistry::numericExportsAreOneRoutineReturningMinusOne()
{
    QSettings(u"Tessel"_s, u"Lexfolio"_s).setValue(u"User/LastUserName"_s, u"Ann"_s);

    // Both exports resolve to one address, so a call through either name runs the same code.
    QCOMPARE(reinterpret_cast<void*>(m_regbox.nRead), reinterpret_cast<void*>(m_regbox.nWrite));
    QCOMPARE(m_regbox.nRead(3, utf16(kUserKey), u"LastUserName"), -1);
    QCOMPARE(m_regbox.nWrite(3, utf16(kUserKey), u"LastUserName"), -1);
    // Null pointers and a selector without a store give the same -1, so the arguments don't matter
    // to the result.
    QCOMPARE(m_regbox.nRead(0, nullptr, nullptr), -1);
    // The one value stored above is still the only key: neither call wrote anything.
    QCOMPARE(QSettings(u"Tessel"_s, u"Lexfolio"_s).allKeys(), QStringList{u"User/LastUserName"_s});
}

void TestRegboxRegistry::processWithoutQtSharesTheStore()
{
    QSettings(u"Tessel"_s, u"Lexfolio"_s).setValue(u"User/LastUserName"_s, u"Bob"_s);
    // The probe prints the code first, then the text it read; for a write it prints the code
    // alone.
    QCOMPARE(runProbe({u"read"_s, kUserKey, u"LastUserName"_s}), u"0 Bob"_s);

    QCOMPARE(runProbe({u"write"_s, kUserKey, u"LastUserName"_s, u"Carol"_s}), u"0"_s);
    QCOMPARE(QSettings(u"Tessel"_s, u"Lexfolio"_s).value(u"User/LastUserName"_s).toString(), u"Carol"_s);

    // What the library writes in this process is on disk at once for the other one.
    QCOMPARE(m_regbox.sWrite(3, utf16(kUserKey), u"LastUserName", u"Dave"), 0);
    QCOMPARE(runProbe({u"read"_s, kUserKey, u"LastUserName"_s}), u"0 Dave"_s);
}

QTEST_GUILESS_MAIN(TestRegboxRegistry)
#include "tst_regbox_registry.moc"
