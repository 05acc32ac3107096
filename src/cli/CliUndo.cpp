/*
 * Checks that a destination is named, puts back its safety copy through UndoConversion, prints
 * that call's note, and turns each failure into an exit status.
 */
#include "cli/CliUndo.h"

#include <QString>
#include <exception>

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "db/DatabaseError.h"
#include "run/UndoConversion.h"

int UndoFromCommandLine(const TCliArguments& args)
{
    // A name of blanks only counts as missing, so nothing is attempted.
    if (args.Dest.trimmed().isEmpty()) {
        PrintError(QStringLiteral("informe com --dest o banco de dados de destino cuja conversão deve ser desfeita."));
        return kBadArguments;
    }
    try {
        Print(stdout, UndoConversion(args.Dest).Note() + u'\n');
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return kBadArguments;
    }
    return kSuccess;
}
