#pragma once

#include <QString>
#include <cstdio>

// The command line's exit statuses.
enum TExitCode { kSuccess = 0, kRunFailed = 1, kBadArguments = 2 };

// Writes the text as UTF-8 and flushes, so that lines on the two streams keep their order.
void Print(std::FILE* f, const QString& text);
// "conversor: " and the text, as one line on standard error.
void PrintError(const QString& text);
