#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real conversor executable, run as a user runs it (CONVERSOR_EXE: the
// test target names it).
struct TConversorResult {
    int ExitCode = -1;  // -1: killed or did not finish
    QString Out;
    QString Err;
};

// The environment of a machine without a keyring service (CI, SSH), with the
// user's home in the given folder.
inline QProcessEnvironment ConversorEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    return env;
}

inline QStringList ConversorArgs(const QString& source, const QString& dest,
                                 const QString& tables = QStringLiteral("all"))
{
    return {QStringLiteral("--source"), source, QStringLiteral("--dest"), dest, QStringLiteral("--tables"), tables};
}

// Runs program with args (the conversor when program is empty), input on its
// standard input, and waits for it.
inline TConversorResult RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                   int timeoutMs = 120000, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program.isEmpty() ? QStringLiteral(CONVERSOR_EXE) : program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline TConversorResult RunConversor(const QStringList& args, const QString& home, const QByteArray& input = {})
{
    return RunProgram(QString(), args, ConversorEnvironment(home), 120000, input);
}

// Starts the conversor with args and waits until its standard error holds
// line (what it wrote so far goes to err): true when it does while the
// program still runs. The time limit is a safety net only.
inline bool StartUntil(QProcess& p, const QStringList& args, const QProcessEnvironment& env, const QByteArray& line,
                       QByteArray& err, int timeoutMs = 120000)
{
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CONVERSOR_EXE), args);
    if (!p.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(line) && clock.elapsed() < timeoutMs) {
        if (!p.waitForReadyRead(1000) && p.state() != QProcess::Running)
            break;
        err += p.readAllStandardError();
    }
    return err.contains(line) && p.state() == QProcess::Running;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
