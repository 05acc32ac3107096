#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QtGlobal>

// This process's own use of the machine, as the kernel counts it.
namespace ProcessMemory {

// Starts the peak of resident memory over from what is resident now; false
// where the system cannot (then the peak counts from the process's start).
bool ResetPeak();
// Peak resident memory in KiB since the start or the last reset; 0 where unknown.
qint64 PeakKiB();
// Processor time (user and system) in seconds since the start.
double CpuSeconds();

// A whole command as a user runs it, timed from outside.
struct TCommandRun {
    bool Started = false;
    int ExitCode = -1;       // -1 when it did not exit by itself
    double WallSeconds = 0;  // from its start to its exit
    double CpuSeconds = 0;   // its own processor time (user and system)
    qint64 PeakKiB = 0;      // its largest resident size; 0 where unknown
};

// Runs program with arguments in folder, its output thrown away, and waits
// for its exit.
TCommandRun RunCommand(const QString& program, const QStringList& arguments, const QString& folder,
                       const QProcessEnvironment& environment);

}  // namespace ProcessMemory
