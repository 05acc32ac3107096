#pragma once

#include <cstddef>
#include <cstdint>

// How the access layer trades work for speed and memory, for the whole
// process. The defaults are what the program runs with; the equivalence test
// and the benchmark switch the speedups off to compare.
struct TAccessSettings {
    // Statements whose values are written in as literals (INSERT values,
    // UPDATE assignments, WHERE comparisons) run as one prepared statement per
    // shape with the values bound, wherever that stores and finds exactly what
    // the literal text would.
    bool LiftLiterals = true;
    // Bytes of fetched rows one result keeps in memory; the rows beyond wait
    // in a temporary file. 0: every row in memory.
    size_t RowMemoryBytes = size_t(4) << 20;

    // What the access layer did before these speedups: every literal text
    // prepared as it is, every fetched row kept in memory.
    static TAccessSettings WithoutSpeedups() { return {false, 0}; }
};

// The settings in force; change them only between runs.
TAccessSettings& AccessSettings();

// What the access layer has done since the process started, for the
// benchmark's profile and the tests.
struct TAccessCounters {
    uint64_t Prepared = 0;      // statements prepared on the server
    uint64_t RunAsShape = 0;    // statements run as a prepared shape with their literals bound
    uint64_t RunAsWritten = 0;  // statements with a shape that still ran as written
    uint64_t RowsToDisk = 0;    // fetched rows that went to a temporary file
};
TAccessCounters& AccessCounters();
