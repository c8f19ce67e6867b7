/*
 * Tests the parsing of startup arguments, the wait for another process to end, and the lock that
 * admits one instance at a time. The program has two roles: normally it runs the tests, but with
 * --hold-lock and a name it becomes a child that takes the lock and sleeps. singleInstance starts
 * this same executable in the second role and learns the outcome from a line on standard output or
 * from the exit code.
 */
#include "core/platform/InstanceLock.h"
#include "core/platform/ProcessWait.h"
#include "core/platform/StartupArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

// Child mode: hold the named lock, say so, then sleep until killed.
static int holdLock(const QString& name)
{
    InstanceLock lock;
    // Exit code 3 means that the lock was already taken; singleInstance expects it from its third
    // process.
    if (!lock.tryAcquire(name))
        return 3;
    std::fputs("held\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent wouldn't see the line while
    // this process sleeps.
    std::fflush(stdout);
    // The sleep also bounds the child's life: if nobody kills it, it ends after a minute and the
    // lock goes with it.
    QThread::sleep(60);
    return 0;
}

class TestStartup final : public QObject
{
    Q_OBJECT

private:
    // The name isn't plain ASCII, so it also has to survive the child's command line, which main
    // decodes with fromLocal8Bit.
    static QString lockName() { return u"レクスフォリオ-test"_s; }

    // A child process of this test that holds the lock until it is killed.
    static void startHolder(QProcess& child)
    {
        child.start(QCoreApplication::applicationFilePath(), {u"--hold-lock"_s, lockName()});
        QVERIFY(child.waitForStarted());
        // A started process may not have reached tryAcquire yet. Only its line of output proves
        // that the lock is held.
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("held"));
    }

private slots:
    void switchParsing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<qint64>("pid");
        QTest::addRow("none") << QStringList{u"prog"_s} << qint64(0);
        QTest::addRow("slash") << QStringList{u"prog"_s, u"/waitterminate"_s, u"1234"_s} << qint64(1234);
        QTest::addRow("hyphen, capitals") << QStringList{u"prog"_s, u"-WaitTerminate"_s, u"77"_s} << qint64(77);
        QTest::addRow("other arguments skipped")
            << QStringList{u"prog"_s, u"x.dic"_s, u"/other"_s, u"/WAITTERMINATE"_s, u"5"_s, u"y"_s} << qint64(5);
        QTest::addRow("keyword last is ignored") << QStringList{u"prog"_s, u"/waitterminate"_s} << qint64(0);
        QTest::addRow("identifier 0") << QStringList{u"prog"_s, u"/waitterminate"_s, u"0"_s} << qint64(0);
        QTest::addRow("no prefix") << QStringList{u"prog"_s, u"waitterminate"_s, u"9"_s} << qint64(0);
        QTest::addRow("prefix only") << QStringList{u"prog"_s, u"/"_s, u"9"_s} << qint64(0);
        // Whatever follows the keyword is taken as its value. Here the second keyword is read as a
        // number, which gives 0, and the 8 is left without a keyword before it.
        QTest::addRow("identifier consumed, not a switch")
            << QStringList{u"prog"_s, u"/waitterminate"_s, u"/waitterminate"_s, u"8"_s} << qint64(0);
        QTest::addRow("a plus sign is read as the runtime reads it")
            << QStringList{u"prog"_s, u"/waitterminate"_s, u"+123"_s} << qint64(123);
        // The blank is skipped and reading stops at the x, which leaves 42.
        QTest::addRow("leading blank, trailing text")
            << QStringList{u"prog"_s, u"/waitterminate"_s, u" 42x"_s} << qint64(42);
        QTest::addRow("not a number") << QStringList{u"prog"_s, u"/waitterminate"_s, u"abc"_s} << qint64(0);
        QTest::addRow("too long an argument")
            << QStringList{u"prog"_s, u"/waitterminate"_s, QString(300, u'1')} << qint64(0);
    }

    void switchParsing()
    {
        QFETCH(QStringList, args);
        QFETCH(qint64, pid);
        QCOMPARE(StartupArguments::parse(args).previousProcess, pid);
    }

    void waitForProcesses()
    {
        // A process that no longer exists is not waited for.
        QProcess gone;
        gone.start(u"true"_s, {});
        QVERIFY(gone.waitForFinished());
        const qint64 gonePid = gone.processId();
        // QProcess reports 0 once its process has finished; the test then uses a number above
        // those Linux hands out.
        QCOMPARE(waitForProcessEnd(gonePid ? gonePid : 0x7FFFFFF0, 1000), ProcessWaitResult::NotRunning);

        QProcess sleeper;
        sleeper.start(u"sleep"_s, {u"30"_s});
        QVERIFY(sleeper.waitForStarted());
        QElapsedTimer t;
        t.start();
        QCOMPARE(waitForProcessEnd(sleeper.processId(), 200), ProcessWaitResult::TimedOut);
        // The margin of 50 ms allows for coarse timers and still shows that the call waited
        // instead of returning at once.
        QVERIFY(t.elapsed() >= 150);

        // Ends while waited for: the wait returns well before its limit.
        const qint64 pid = sleeper.processId();
        QElapsedTimer t2;
        t2.start();
        // Kill from a helper thread so this thread can block in the wait.
        std::thread killer([pid] {
            QThread::msleep(300);
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        });
        const ProcessWaitResult r = waitForProcessEnd(pid, 10000);
        // Join before the checks: a failing QVERIFY returns from the function, and destroying a
        // thread that is still joinable ends the whole program.
        killer.join();
        QVERIFY(r == ProcessWaitResult::Ended);
        // The kill comes after 300 ms and the limit is 10 s, so anything below 5 s means that the
        // end itself was noticed.
        QVERIFY(t2.elapsed() < 5000);
        // Lets QProcess learn of the end; otherwise its destructor would still take the process
        // for a running one.
        sleeper.waitForFinished();
    }

    void singleInstance()
    {
        QProcess holder;
        startHolder(holder);

        InstanceLock second;
        QVERIFY(!second.tryAcquire(lockName()));

        // Killed outright: the kernel drops the lock, no stale file blocks the next start.
        holder.kill();
        // kill() only sends the signal. The lock is free once the process is really gone, so wait
        // for that before trying again.
        QVERIFY(holder.waitForFinished());
        QVERIFY(second.tryAcquire(lockName()));
        QVERIFY(second.isHeld());

        QProcess third;
        third.start(QCoreApplication::applicationFilePath(), {u"--hold-lock"_s, lockName()});
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 3);

        second.release();
        // The same object can take the lock again after giving it up.
        QVERIFY(second.tryAcquire(lockName()));
    }
};

int main(int argc, char** argv)
{
    // The child role is sorted out before QTest sees the arguments, because QTest would reject
    // --hold-lock as an unknown option.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
