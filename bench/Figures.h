#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "bench/Ceiling.h"

// What one conversion run measured (a child process's report).
struct TTableFigures {
    QString Name;  // clientes, fornecedores, grupos, produtos
    long SourceRows = 0;
    TTiming Time;
    qint64 PeakKiB = 0;
};

struct TRunFigures {
    bool Ok = false;
    std::vector<TTableFigures> Tables;
    TTiming Total;
    qint64 PeakKiB = 0;
    long SourceRows = 0;
    std::vector<TWrittenRows> Written;
    // Statements prepared, run as a shape, run as written; rows kept on disk.
    quint64 Prepared = 0, RunBound = 0, RunAsWritten = 0, RowsToDisk = 0;
    // Reading back what the run wrote, after its commit: its wall time, the
    // rows read back and the differences found (-1: it could not read back).
    std::optional<double> ReadBackWall;
    qint64 ReadBackRows = 0;
    int ReadBackDifferences = 0;
    QString Failure;  // what went wrong when not Ok

    const TTableFigures* Table(const QString& name) const
    {
        for (const TTableFigures& t : Tables)
            if (t.Name == name)
                return &t;
        return nullptr;
    }
};

// The whole command as a user runs it (`conversor --source ... --dest ...
// --tables all`, from its start to its exit: start-up, opening the files,
// the checks, the safety copy, the run, the report and the summary), timed
// from outside, one run per round. The read-back of the rows written is
// timed on its own (TRunFigures::ReadBackWall, in the headless run) and not
// counted here: the command runs with --sem-conferencia.
struct TCommandFigures {
    bool Ok = false;
    std::vector<double> Rounds;  // each round's wall time, in seconds
    std::vector<double> Ratios;  // each round's time over that round's ceiling
    TTiming Total;               // the median round's
    qint64 PeakKiB = 0;          // the median round's largest resident size
    QString Failure;
};

// Everything measured at one scale of the sample.
struct TScaleFigures {
    int Scale = 0;
    long SourceRows = 0;
    TRunFigures With;                    // the run controller as the program runs it (headless)
    TCommandFigures Command;             // the whole command around it
    std::optional<TRunFigures> Without;  // every speedup switched off
    std::optional<TRunFigures> Window;   // the same run through the window, offscreen
    // The window's time over the headless time of the same round, the median
    // of the rounds: each pair ran back to back, so the machine's drift
    // between rounds does not count.
    std::optional<double> WindowRatio;
    TCeiling Ceiling;
    std::optional<QStringList> Differences;  // destination with speedups against without
};

// Rows per second; 0 when nothing was timed.
inline double PerSecond(double rows, double seconds)
{
    return seconds > 0 ? rows / seconds : 0;
}
