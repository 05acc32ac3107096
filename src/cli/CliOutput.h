#pragma once

#include <QString>
#include <cstdio>

// The command line's exit statuses.
enum TExitCode { kSuccess = 0, kRunFailed = 1, kBadArguments = 2, kReadBackDiffers = 3 };
// With --conferir: the destination holds what the conversion of the source
// writes (0), it does not (1), the check could not run (2).
enum TVerifyExitCode { kVerifySame = 0, kVerifyDiffers = 1, kVerifyFailed = 2 };

// Writes the text as UTF-8 and flushes, so that lines on the two streams keep their order.
void Print(std::FILE* f, const QString& text);
// "conversor: " and the text, as one line on standard error.
void PrintError(const QString& text);
