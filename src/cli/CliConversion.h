#pragma once

#include <QString>

struct TCliArguments;
struct TConversionResult;

// "conversor --source ... --dest ... --tables ...": checks what the run needs
// of the arguments, runs it (TConversionRun) with the progress on standard
// error, and prints its outcome and summary. Returns the exit status.
int ConvertFromCommandLine(const TCliArguments& args);

// What standard output gets after the run's closing message: a line per table
// with what it read and what its destination tables hold, the values fitted
// and the account of every row read; how to restore the safety copy after a
// failure; the report's figures, its folder and page.
QString RunSummary(const TConversionResult& result);
