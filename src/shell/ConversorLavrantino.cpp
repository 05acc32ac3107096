// Start-up of the program.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fputs("Uso: conversor --source ORIGEM.FDB --dest VANTORO.FB --tables TABELAS\n", stderr);
    return 2;
}
