// Start-up of the program: the window without arguments, the command line with them.
#include <cstdio>

#include "Cli.h"

namespace {
int RunWindowProgram(int, char*[])
{
    std::fputs("A janela ainda não existe; use a linha de comando (conversor --help).\n", stderr);
    return 2;
}
}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        return RunCommandLine(argc, argv);
    return RunWindowProgram(argc, argv);
}
