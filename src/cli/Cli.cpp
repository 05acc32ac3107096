/*
 * Reads the process arguments and sends the run to one mode: help, version, storing a password,
 * undoing a run, or a conversion or verification. Each mode first rejects the options it cannot be
 * combined with, so nothing is opened when the combination is wrong. Help and version are tested
 * before any combination check, so --help with other options still prints the help.
 */
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QStringList>

#include "cli/CliArguments.h"
#include "cli/CliConversion.h"
#include "cli/CliHelp.h"
#include "cli/CliOutput.h"
#include "cli/CliUndo.h"
#include "cli/PasswordInput.h"
#include "db/DatabaseError.h"
#include "run/ProgramVersion.h"

int RunCommandLine(int argc, char* argv[])
{
    // QCoreApplication is built first because the arguments are read from it; mid(1) drops the
    // program's name, which ParseCliArguments expects to be absent.
    QCoreApplication app(argc, argv);
    TCliArguments args;
    QString erro;
    if (!ParseCliArguments(app.arguments().mid(1), args, erro)) {
        PrintError(erro);
        return kBadArguments;
    }
    if (args.Help) {
        Print(stdout, CliHelpText());
        return kSuccess;
    }
    if (args.Version) {
        Print(stdout, ProgramNameAndVersion() + u'\n');
        return kSuccess;
    }
    if (args.SetPassword) {
        if (args.SourceGiven || args.DestGiven || args.TablesGiven || args.ReportGiven || args.Simulate ||
            args.SemCopia || args.CharsetDestinoGiven || args.PularRejeitados || args.Desfazer || args.Conferir ||
            args.SemConferencia) {
            PrintError(QStringLiteral("--set-password não se combina com as outras opções."));
            return kBadArguments;
        }
        return StorePasswordFromInput();
    }
    if (args.Desfazer) {
        if (args.SourceGiven || args.TablesGiven || args.ReportGiven || args.Simulate || args.SemCopia ||
            args.CharsetDestinoGiven || args.PularRejeitados || args.Conferir || args.SemConferencia) {
            PrintError(QStringLiteral("--desfazer só se combina com --dest."));
            return kBadArguments;
        }
        return UndoFromCommandLine(args);
    }
    // With none of --source, --dest or --tables, the help goes to stderr with an error status,
    // unlike --help, which prints it to stdout with kSuccess.
    if (!args.SourceGiven && !args.DestGiven && !args.TablesGiven) {
        Print(stderr, CliHelpText());
        return kBadArguments;
    }
    // A --conferir combination error exits with kVerifyFailed, not kBadArguments, matching the
    // status every other verification failure gives.
    if (args.Conferir &&
        (args.Simulate || args.SemCopia || args.PularRejeitados || args.RecusarSeApagar || args.SemConferencia)) {
        PrintError(
            QStringLiteral("--conferir não altera nenhum dos dois arquivos: só se combina com --source, "
                           "--dest, --tables, --relatorio e --charset-destino."));
        return kVerifyFailed;
    }
    try {
        return ConvertFromCommandLine(args);
    } catch (const std::exception& e) {
        // A failure outside the run's own error handling (starting the
        // destination transaction, for one).
        Print(stderr, ExceptionMessage(e) + u'\n');
        // The status still follows the mode: a verification that throws reports kVerifyFailed, a
        // conversion reports kRunFailed.
        return args.Conferir ? int(kVerifyFailed) : int(kRunFailed);
    }
}
