/*
 * Sends text as UTF-8 to a stream and builds prefixed error lines.
 */
#include "cli/CliOutput.h"

void Print(std::FILE* f, const QString& text)
{
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
}

void PrintError(const QString& text)
{
    Print(stderr, QStringLiteral("conversor: ") + text + u'\n');
}
