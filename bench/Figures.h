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

// Everything measured at one scale of the sample.
struct TScaleFigures {
    int Scale = 0;
    long SourceRows = 0;
    TRunFigures With;                    // the conversion as the program runs it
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
