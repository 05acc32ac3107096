// Writes conversor's manual page from its --help text, at build time:
//   conversor-manual SUMMARY DATE OUTPUT
#include <QFile>
#include <QString>
#include <cstdio>

#include "cli/CliHelp.h"
#include "run/ProgramVersion.h"
#include "tools/ManualPage.h"

// Takes exactly three arguments. The summary and date are read as UTF-8, and the output path in
// the local 8-bit encoding; any other count prints the usage line and exits 2.
int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: conversor-manual RESUMO DATA SAIDA\n");
        return 2;
    }
    TManualHeader header;
    header.Program = QStringLiteral("conversor");
    header.Summary = QString::fromUtf8(argv[1]);
    header.Date = QString::fromUtf8(argv[2]);
    header.Source = QStringLiteral("Conversor Lavrantino ") + ProgramVersion();
    QFile out(QString::fromLocal8Bit(argv[3]));
    // The file is truncated before writing, so a failed write or flush can leave it partial or
    // empty. Any failure to open, write or flush reports QFile's error for the path and exits 1.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(ManualPage(CliHelpText(), header).toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "conversor-manual: %s: %s\n", argv[3], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
