#pragma once

#include <QString>
#include <vector>

// Rows one table's conversion (a driver: clientes, ...) left in one
// destination table.
struct TWrittenRows {
    QString Driver;
    QString Table;
    long Rows = 0;
};

struct TTiming {
    double Wall = 0;  // seconds
    double Cpu = 0;   // seconds of processor time (user and system)
};

struct TCeiling {
    std::vector<std::pair<QString, TTiming>> PerDriver;  // in run order
    TTiming Total;                                       // every INSERT and the commit
    long Rows = 0;
};

// The database's own ceiling for the rows a conversion wrote: writes them
// again into ceiling (a copy of the destination as it was before the run,
// the tables they go to emptied first) with one prepared INSERT per table,
// re-executed with each row's values bound, all in one transaction. The rows
// are read back from converted beforehand, driver by driver in run order, the
// next written[i].Rows rows of each table; only the INSERTs and the commit
// are timed.
TCeiling MeasureCeiling(const QString& converted, const QString& ceiling, const std::vector<TWrittenRows>& written);
