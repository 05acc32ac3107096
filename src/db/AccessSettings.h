#pragma once

#include <cstddef>
#include <cstdint>

// How the statements and results of one connection trade work for speed and
// memory. The defaults are the program's; a conversion run gives both its
// connections its own for its duration (TIBDatabase::Settings).
struct TAccessSettings {
    // Bytes of fetched rows one source result keeps in memory; the rows
    // beyond wait in a temporary file. 0: every row in memory.
    size_t RowMemoryBytes = size_t(4) << 20;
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
