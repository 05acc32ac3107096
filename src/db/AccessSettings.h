#pragma once

#include <QStringList>
#include <cstddef>
#include <cstdint>

// How a conversion run trades work for speed and memory: one value, given to
// the run and passed down to where each choice is made (the run gives it to
// both connections for its duration: TIBDatabase::Settings). The defaults are what
// the program runs with; the benchmark and the equivalence tests compare them
// with the plain way (WithoutSpeedups).
struct TAccessSettings {
    // Bytes of fetched rows one source result keeps in memory; the rows
    // beyond wait in a temporary file. 0: every row in memory.
    size_t RowMemoryBytes = size_t(4) << 20;
    // The lookups and the products' supplier search answer from the tables
    // they search, read once per destination transaction, wherever the
    // database's answer could not differ; the database answers the rest.
    bool ReferenceCopies = true;
    // The source rows the check for colliding codes reads are kept for the
    // table's conversion, which then does not read the source again.
    bool ReadSourceOnce = true;
    // The tables the run writes, from the drivers' registration: a trigger of
    // theirs that runs statements of its own making could change a table read
    // once. Empty: the triggers of every table of the destination count.
    QStringList WrittenTables;

    // Every lookup asked of the database, every fetched row kept in memory.
    static TAccessSettings WithoutSpeedups()
    {
        TAccessSettings s;
        s.RowMemoryBytes = 0;
        s.ReferenceCopies = false;
        s.ReadSourceOnce = false;
        return s;
    }
};

// What the access layer has done since the process started, for the
// benchmark's profile and the tests.
struct TAccessCounters {
    uint64_t Prepared = 0;      // statements prepared on the server
    uint64_t RunBound = 0;      // statements run with their values bound in the order of their "?" markers
    uint64_t RunAsWritten = 0;  // of those, run again with their values written in as literals (TIBQuery)
    uint64_t RowsToDisk = 0;    // fetched rows that went to a temporary file
};
TAccessCounters& AccessCounters();
