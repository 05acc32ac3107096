#pragma once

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

}  // namespace ProcessMemory
