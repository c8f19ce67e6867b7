#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Every test program refuses to start outside its own temporary home; this one starts itself
// with environments a person's shell could hand it.
class TestHomeGuardTest final : public QObject
{
    Q_OBJECT

private slots:
    void refusesForeignHomes_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value"); // "<other>": a folder outside the test's home
        QTest::addRow("a person's home") << u"HOME"_s << u"<other>"_s;
        QTest::addRow("no HOME") << u"HOME"_s << QString();
        QTest::addRow("settings elsewhere") << u"XDG_CONFIG_HOME"_s << u"<other>"_s;
        QTest::addRow("no data folder") << u"XDG_DATA_HOME"_s << QString();
        QTest::addRow("shared tree elsewhere") << u"TESSEL_PUBLIC_DOCUMENTS"_s << u"<other>"_s;
        QTest::addRow("escape by dot-dot") << u"XDG_CONFIG_HOME"_s << u"<home>/../x"_s;
    }

    void refusesForeignHomes()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QTemporaryDir other;
        QVERIFY(other.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (value.isNull()) {
            env.remove(variable);
        } else {
            value.replace(u"<other>"_s, other.path());
            value.replace(u"<home>"_s, env.value(u"HOME"_s));
            env.insert(variable, value);
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"refusesForeignHomes"_s});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 2);
        QVERIFY(child.readAllStandardError().contains("refuses to run"));
    }

    void runsInItsOwnHome()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"runsInItsOwnHome_child"_s});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
    }

    // Started by runsInItsOwnHome: passes when the program got as far as running a test.
    void runsInItsOwnHome_child() {}
};

QTEST_GUILESS_MAIN(TestHomeGuardTest)
#include "tst_testhomeguard.moc"
