#pragma once

#include "lexdic/LexdicCommands.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtDebug>

// What one run of lexdic gave: its exit code (-1 when the process crashed or hung) and the bytes of
// its output and error streams.
struct LexdicRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs lexdic's commands in this process, as its main does, with buffers for its streams. Untranslated:
// the texts are the English ones whatever the locale.
inline LexdicRun runLexdic(const QStringList& arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    LexdicRun run;
    run.exitCode = LexdicCommands(out, err).run(arguments);
    run.out = out.data();
    run.err = err.data();
    return run;
}

// The real bin/lexdic, built beside the tests.
inline QString lexdicPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lexdic");
}

// This process's environment with locale set as LC_ALL, LC_MESSAGES, LANG and LANGUAGE, so that
// bin/lexdic speaks the language a test expects whatever the locale the tests run under.
inline QProcessEnvironment lexdicEnvironment(const QString& locale = QStringLiteral("C"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.insert(QString::fromLatin1(name), locale);
    return environment;
}

// Runs bin/lexdic as a process under locale, for what only the process shows: its exit code, its
// translation, its system calls.
inline LexdicRun runLexdicProcess(const QStringList& arguments, const QString& locale = QStringLiteral("C"))
{
    LexdicRun run;
    QProcess process;
    process.setProcessEnvironment(lexdicEnvironment(locale));
    process.start(lexdicPath(), arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        qWarning() << "lexdic did not finish:" << arguments;
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit) {
        qWarning() << "lexdic crashed:" << arguments << run.err;
        return run;
    }
    run.exitCode = process.exitCode();
    return run;
}
