/*
 * Launches the built study program as separate processes and judges it from outside, by the named
 * instance lock, its exit state and the settings store it shares with the test. A case that needs
 * a running copy starts it and then polls until the lock is taken, which is the sign that the copy
 * is up. Only one copy can hold the lock, so a case ends by killing what it left running, and init
 * waits for the lock to come free before the next one begins.
 */
#include "core/platform/InstanceLock.h"
#include "Lexfolio/CLexfolioApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lexfolio;

// The study program started as a real process, as a user or the screen reset starts it.
class TestStartupProcess final : public QObject
{
    Q_OBJECT

    static QString program() { return QCoreApplication::applicationDirPath() + u"/Lexfolio"_s; }

    // Asks by trying to take the lock itself, so it relies on the probe giving the lock up again
    // when it goes out of scope.
    static bool lockIsHeld()
    {
        InstanceLock probe;
        return !probe.tryAcquire(CLexfolioApp::instanceLockName());
    }

    // A QVERIFY that fails here returns from this helper only; the calling test goes on to its
    // next line.
    static void start(QProcess& p, const QStringList& args = {})
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program(), args);
        QVERIFY(p.waitForStarted());
    }

    static void stop(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }

private slots:
    // Polled, because a copy killed by the previous case may need a moment to disappear.
    void init() { QTRY_VERIFY(!lockIsHeld()); }

    void secondCopyEndsAtOnce()
    {
        QProcess first;
        start(first);
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(), 15000);

        QProcess second;
        start(second);
        // Being refused by the lock is a normal end with exit code 0, and the first copy is not
        // disturbed by it.
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // Killed outright, the first copy leaves no lock behind.
        first.kill();
        QVERIFY(first.waitForFinished());
        QProcess third;
        start(third);
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(), 15000);
        QCOMPARE(third.state(), QProcess::Running);
        stop(third);
    }

    void restartWaitsAndForgetsPlacement()
    {
        QProcess old;
        start(old);
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(), 15000);
        {
            // The inner scope matters: QSettings writes its changes out when destroyed, so both
            // values are stored before the restarted copy looks for them.
            QSettings settings(u"Tessel"_s, u"Lexfolio"_s);
            settings.setValue(CLexfolioApp::windowPlacementKey(), QRect(1, 2, 3, 4));
            settings.setValue(u"Workspace/ApplicationLook"_s, 212);
        }

        QProcess restarted;
        start(restarted, {u"/waitterminate"_s, QString::number(old.processId())});
        // Time enough for a copy that ignored the switch to meet the held lock and end, as the
        // second copy does above.
        QTest::qWait(700);
        QCOMPARE(restarted.state(), QProcess::Running); // waiting, not refused by the lock

        old.kill();
        QVERIFY(old.waitForFinished());
        // The old process is finished, so a held lock can now only belong to the restarted one.
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(), 15000);
        QCOMPARE(restarted.state(), QProcess::Running);
        QSettings settings(u"Tessel"_s, u"Lexfolio"_s);
        // The other process changed the store; sync() fetches its changes before the placement is
        // looked for.
        settings.sync();
        QVERIFY(!settings.contains(CLexfolioApp::windowPlacementKey()));
        QCOMPARE(settings.value(u"Workspace/ApplicationLook"_s).toInt(), 212);
        stop(restarted);
    }

    void restartGivesUpAfterTenSeconds()
    {
        QProcess lingering;
        // A sleeping process plays the old copy that never ends. It holds no lock, so only the
        // wait for its process number can keep the new copy from starting.
        lingering.start(u"sleep"_s, {u"60"_s});
        QVERIFY(lingering.waitForStarted());

        QElapsedTimer timer;
        timer.start();
        QProcess restarted;
        // Dash and capitals here, slash and small letters above: both spellings of the switch have
        // to work.
        start(restarted, {u"-WAITTERMINATE"_s, QString::number(lingering.processId())});
        QVERIFY(restarted.waitForFinished(20000));
        QVERIFY(timer.elapsed() >= 9000);
        QCOMPARE(restarted.exitCode(), 0);
        QVERIFY(!lockIsHeld());
        stop(lingering);
    }

    void restartOfAGoneCopyStartsNormally()
    {
        QProcess gone;
        gone.start(u"true"_s, {});
        QVERIFY(gone.waitForFinished());
        QProcess restarted;
        start(restarted, {u"/waitterminate"_s, QString::number(gone.processId())});
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(), 15000);
        stop(restarted);
    }
};

QTEST_GUILESS_MAIN(TestStartupProcess)
#include "tst_startup_process.moc"
