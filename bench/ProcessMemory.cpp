/*
 * Measures this process's own memory and processor time, and runs a whole command timed from
 * outside. ResetPeak and PeakKiB read and write the process's own files under /proc, and
 * CpuSeconds asks getrusage for the process's user and system time. RunCommand forks, sends the
 * child's standard streams to /dev/null and execs the program; wait4 then returns the child's wall
 * time, processor time, peak resident size and exit code together. On Windows it uses QProcess and
 * fills in only the wall time and exit code.
 */
#include "bench/ProcessMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <chrono>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ProcessMemory {

bool ResetPeak()
{
    // Linux: writing 5 to clear_refs sets the peak (VmHWM) to the resident size.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 PeakKiB()
{
    // Where the file cannot be opened, or holds no VmHWM line, the peak is unknown and 0 comes
    // back.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double CpuSeconds()
{
#ifndef _WIN32
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed separately: 1 s 600000 µs of user time and 0 s 700000 µs
    // of system time give 1 + 1.3 = 2.3 s.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
#else
    return 0;
#endif
}

TCommandRun RunCommand(const QString& program, const QStringList& arguments, const QString& folder,
                       const QProcessEnvironment& environment)
{
    TCommandRun run;
#ifndef _WIN32
    // fork and wait4, so that the kernel's own account of the child (its
    // processor time and peak memory) comes back with its exit.
    std::vector<QByteArray> strings{QFile::encodeName(program)};
    for (const QString& a : arguments)
        strings.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStrings;
    for (const QString& e : environment.toStringList())
        envStrings.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);

    // The clock starts before fork, so the wall time includes the child's own start-up.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        // Only in the child: if chdir or execve fails it leaves with code 127 through _exit, which
        // skips the exit handlers of the copy of this process.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        if (chdir(where.constData()) == 0)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    run.Started = true;
    int status = 0;
    rusage usage{};
    // wait4 is called again whenever it fails, for example when a signal interrupts it, until the
    // child's status and usage come back.
    while (wait4(pid, &status, 0, &usage) < 0) {
    }
    run.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.CpuSeconds =
        double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.PeakKiB = usage.ru_maxrss;  // KiB on Linux
    // A child ended by a signal has no exit code and reports -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    // If the program cannot be started, Started stays false and every figure keeps its default.
    if (!p.waitForStarted(-1))
        return run;
    run.Started = true;
    p.waitForFinished(-1);
    run.WallSeconds = clock.nsecsElapsed() / 1e9;
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
#endif
    return run;
}

}  // namespace ProcessMemory
