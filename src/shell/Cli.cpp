#include "Cli.h"

#include <cstdio>

int RunCommandLine(int, char*[])
{
    std::fputs("Uso: conversor --source ORIGEM.FDB --dest VANTORO.FB --tables TABELAS\n", stderr);
    return 2;
}
