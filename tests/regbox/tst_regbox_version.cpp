/*
 * Checks fileVersion, which looks up a module by name and copies its product and file version into
 * two buffers of the caller. It returns 1 when there is a record to report and 0 when the module
 * has none. A name that is null, empty or not loaded stands for the program itself, so the tests
 * that ask about other modules load them first.
 */
#include "RegboxLibrary.h"

#include <QLibrary>
#include <QTest>

using namespace Qt::StringLiterals;

// This program's own record, given to it by its build.
static const QString kProgramProduct = u"7.1.0"_s;
static const QString kProgramFile = u"7.1.0.42"_s;

class TestRegboxVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void reportsRegboxRecord_data();
    void reportsRegboxRecord();
    void nullOrUnloadedNameMeansTheProgram_data();
    void nullOrUnloadedNameMeansTheProgram();
    void moduleWithoutRecordLeavesStringsAlone_data();
    void moduleWithoutRecordLeavesStringsAlone();
    void longStringsAreCutToTheBuffers();

private:
    RegboxLibrary m_regbox;
};

void TestRegboxVersion::initTestCase()
{
    QVERIFY2(m_regbox.isComplete(), qPrintable(m_regbox.errorString()));
}

void TestRegboxVersion::reportsRegboxRecord_data()
{
    QTest::addColumn<QString>("name");
    // The bare file name and the full path must both find the loaded library.
    QTest::addRow("file name") << RegboxClient::libraryFileName();
    QTest::addRow("full path") << m_regbox.fileName();
}

void TestRegboxVersion::reportsRegboxRecord()
{
    QFETCH(QString, name);
    GuardedBuffer product;
    GuardedBuffer file;
    QCOMPARE(m_regbox.fileVersion(utf16(name), product.data(), file.data()), 1);
    QCOMPARE(product.text(), QStringLiteral(LEXFOLIO_VERSION));
    // The two literals are joined at compile time: the file version is the product version with a
    // fourth part, 0.
    QCOMPARE(file.text(), QStringLiteral(LEXFOLIO_VERSION ".0"));
}

void TestRegboxVersion::nullOrUnloadedNameMeansTheProgram_data()
{
    QTest::addColumn<QString>("name"); // a null QString is passed as a null pointer
    QTest::addRow("null name") << QString();
    QTest::addRow("empty name") << u""_s;
    QTest::addRow("module not loaded") << u"libNotLoadedAnywhere.so"_s;
}

void TestRegboxVersion::nullOrUnloadedNameMeansTheProgram()
{
    QFETCH(QString, name);
    GuardedBuffer product;
    GuardedBuffer file;
    // isNull() separates the first two rows: QString() is null and goes in as a null pointer,
    // while u""_s is empty but not null.
    QCOMPARE(m_regbox.fileVersion(name.isNull() ? nullptr : utf16(name), product.data(), file.data()), 1);
    QCOMPARE(product.text(), kProgramProduct);
    QCOMPARE(file.text(), kProgramFile);
}

void TestRegboxVersion::moduleWithoutRecordLeavesStringsAlone_data()
{
    QTest::addColumn<QString>("module");
    QTest::addRow("library of ours without a record") << QStringLiteral(REGBOX_STUB_FILE);
    QTest::addRow("library of Qt") << u"libQt6Core.so.6"_s;
}

void TestRegboxVersion::moduleWithoutRecordLeavesStringsAlone()
{
    QFETCH(QString, module);
    QLibrary library(module);
    // Without this load the name would count as not loaded, and the call would return 1 with the
    // program's own versions.
    QVERIFY2(library.load(), qPrintable(library.errorString()));

    GuardedBuffer product;
    GuardedBuffer file;
    QCOMPARE(m_regbox.fileVersion(utf16(module), product.data(), file.data()), 0);
    QVERIFY(product.untouched());
    QVERIFY(file.untouched());
    library.unload();
}

void TestRegboxVersion::longStringsAreCutToTheBuffers()
{
    QLibrary library(QStringLiteral(REGBOX_LONG_VERSION_FILE));
    QVERIFY2(library.load(), qPrintable(library.errorString()));

    GuardedBuffer product;
    GuardedBuffer file;
    // Too long a version is cut and still counts as success, unlike sRead, which gives 234 and no
    // text.
    QCOMPARE(m_regbox.fileVersion(utf16(library.fileName()), product.data(), file.data()), 1);
    QCOMPARE(product.text(), QString(255, u'9'));
    // The prefix takes 2 of the 255 characters, which leaves 253 nines.
    QCOMPARE(file.text(), u"2."_s + QString(253, u'9'));
    QVERIFY(product.guardIntact());
    QVERIFY(file.guardIntact());
    library.unload();
}

QTEST_GUILESS_MAIN(TestRegboxVersion)
#include "tst_regbox_version.moc"
