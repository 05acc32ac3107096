/*
 * Runs a conversion or verification from the command line and turns its result into terminal text
 * and an exit status. ConvertFromCommandLine checks the destination path, the table list, the
 * source and the code page, then fills TConversionRun::TOptions from the arguments and runs it
 * through a TerminalUi. Afterwards it prints either the refusal, through PrintRefusal, or the
 * summary built by RunSummary on stdout. With --conferir the exit status is one of the
 * verification statuses; otherwise it is one of the run statuses.
 */
#include "cli/CliConversion.h"

#include <QDir>
#include <QStringList>
#include <cstdio>

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "cli/TerminalUi.h"
#include "db/IBDatabase.h"
#include "db/Platform.h"
#include "run/ConversionRun.h"
#include "run/SafetyCopy.h"

namespace {

using TRefusal = TConversionResult::TRefusal;

// Every row read is accounted for: written, left out on purpose, or the one
// the run stopped at.
QString Conferencia(const TConversionResult::TTable& t)
{
    return QStringLiteral("conferência: ") + t.Accounting() + u'.';
}

// One line per table: the rows read (or "desconhecidas" when there is no count), the skipped rows,
// and each destination table's row count, worded in the conditional for a dry run.
QString TableLines(const TConversionResult::TTable& t, bool dryRun)
{
    QString line = t.Name + QStringLiteral(": ");
    if (t.SourceRows)
        line += QStringLiteral("%1 linhas lidas de %2").arg(*t.SourceRows).arg(t.SourceTable);
    else
        line += QStringLiteral("linhas lidas de %1 desconhecidas").arg(t.SourceTable);
    const TRunJournal::TTableCounts& counts = t.Counts;
    // Rejected rows appear only inside the skipped note. Example: Skipped 3, Rejected 1 gives " (3
    // não gravadas, 1 recusada pelo destino)", because %1 takes 3 and the second arg fills %2 and
    // %3.
    if (counts.Skipped > 0)
        line += QStringLiteral(" (%1 não %2%3)")
                    .arg(counts.Skipped)
                    .arg(counts.Skipped == 1 ? QStringLiteral("gravada") : QStringLiteral("gravadas"),
                         counts.Rejected == 0 ? QString()
                                              : QStringLiteral(", %1 %2 pelo destino")
                                                    .arg(counts.Rejected)
                                                    .arg(counts.Rejected == 1 ? QStringLiteral("recusada")
                                                                              : QStringLiteral("recusadas")));
    for (const auto& [table, rows] : t.DestinationRows)
        line += (dryRun ? QStringLiteral("; %1 teria %2 linhas") : QStringLiteral("; %1 tem agora %2 linhas"))
                    .arg(table)
                    .arg(rows);
    line += u'\n';
    // Fitted counts adjusted values per column, and the counts are summed. Example: NOME 2 and OBS
    // 1 give "3 valores ajustados ... nas colunas: NOME (2), OBS (1)".
    if (!t.Fitted.empty()) {
        QStringList columns;
        int total = 0;
        for (const auto& [column, count] : t.Fitted) {
            columns << QStringLiteral("%1 (%2)").arg(column).arg(count);
            total += count;
        }
        line += QStringLiteral("  %1 %2 com caracteres que o destino não guarda, %3: %4\n")
                    .arg(total)
                    .arg(total == 1 ? QStringLiteral("valor ajustado") : QStringLiteral("valores ajustados"),
                         columns.size() == 1 ? QStringLiteral("na coluna") : QStringLiteral("nas colunas"),
                         columns.join(QStringLiteral(", ")));
    }
    return line + QStringLiteral("  ") + Conferencia(t) + u'\n';
}

// The refusals of a run that did not start, in the command line's words.
int PrintRefusal(const TConversionResult& r, const TCliArguments& args)
{
    // Returns kBadArguments for every case except Stopped, which returns kRunFailed. None prints
    // nothing but still returns kBadArguments, so it is called only when Refused is not None.
    switch (r.Refused) {
    case TRefusal::None: break;
    case TRefusal::SameFile:
        PrintError(QStringLiteral("a origem e o destino são o mesmo arquivo: \"%1\".").arg(args.Dest));
        break;
    case TRefusal::DryRunCopy: PrintError(r.RefusalMessage); break;
    case TRefusal::OpenSource:
        PrintError(QStringLiteral("não foi possível abrir o banco de dados de origem \"%1\":\n%2")
                       .arg(args.Source, r.RefusalMessage));
        break;
    case TRefusal::OpenDestination:
        // The run's own message, when there is one, comes before the generic connection text.
        if (!r.RefusalMessage.isEmpty())
            Print(stderr, r.RefusalMessage + u'\n');
        Print(stderr, QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o "
                                     "arquivo selecionado é válido! \n"));
        break;
    case TRefusal::Report:
        PrintError(QStringLiteral("o relatório da conversão não pôde ser criado: ") + r.RefusalMessage);
        break;
    case TRefusal::SafetyCopy:
        PrintError(r.RefusalMessage + QStringLiteral("\nA conversão não foi iniciada: nada foi alterado. Se já tem "
                                                     "uma cópia do destino, --sem-copia converte sem fazer outra."));
        break;
    case TRefusal::Deletions:
        PrintError(r.RefusalMessage + QStringLiteral(" (--recusar-se-apagar)"));
        // The path of apagadas.csv is shown only when the report folder was made.
        if (r.Report.Made)
            Print(stderr,
                  QStringLiteral("A lista delas está em \"%1\".\n")
                      .arg(QDir::toNativeSeparators(QDir(r.Report.Folder).filePath(QStringLiteral("apagadas.csv")))));
        break;
    case TRefusal::NoRoom: PrintError(r.RefusalMessage); break;
    case TRefusal::Stopped: PrintError(r.RefusalMessage); return kRunFailed;
    }
    return kBadArguments;
}

// What the read-back found: its line, the columns not compared, the tables
// not read back, each difference.
QString ReadBackLines(const TReadBackResult& r)
{
    // A read-back that did not run adds nothing to the summary.
    if (!r.Ran)
        return QString();
    QString text;
    for (const QString& line : r.SummaryLines())
        text += line + u'\n';
    for (const QString& line : r.DifferenceLines())
        text += line + u'\n';
    if (!r.File.isEmpty())
        text += QStringLiteral("Diferenças da conferência: ") + QDir::toNativeSeparators(r.File) + u'\n';
    return text;
}

}  // namespace

QString RunSummary(const TConversionResult& result)
{
    QString text;
    for (const TConversionResult::TTable& t : result.Tables)
        text += TableLines(t, result.DryRun);
    text += ReadBackLines(result.ReadBack);
    // The restore hint is added only for a failed run that did make its safety copy.
    if (!result.Ok && result.SafetyCopy && result.SafetyCopy->Made)
        text += result.SafetyCopy->RestoreHint() + u'\n';
    // The report's terminal lines close the summary, joined by newlines and ended with one.
    return text + result.Report.TerminalLines.join(u'\n') + u'\n';
}

int ConvertFromCommandLine(const TCliArguments& args)
{
    // The destination checks of the window's "Converter", with its texts.
    if (args.Dest.trimmed().isEmpty()) {
        // Only blanks count as empty, so "   " is refused here before anything else is checked.
        Print(stderr, QStringLiteral("O caminho do banco de dados está vazio!\n"));
        return kBadArguments;
    }
    // Without --tables, only --conferir goes on, and it takes every table.
    if (!args.TablesGiven && !args.Conferir) {
        PrintError(QStringLiteral("informe as tabelas a converter com --tables (veja conversor --help)."));
        return kBadArguments;
    }
    QString erro;
    // --conferir checks every table unless told which.
    const QStringList tables = CliTables(args.TablesGiven ? args.Tables : QStringLiteral("all"), erro);
    if (tables.isEmpty()) {
        PrintError(erro);
        return kBadArguments;
    }
    // The source is checked after the tables, so an invalid table list is reported first.
    if (args.Source.trimmed().isEmpty()) {
        PrintError(QStringLiteral("informe o banco de dados de origem com --source (veja conversor --help)."));
        return kBadArguments;
    }
    // The code page of a destination that declares no character set.
    const QString codePage = args.CharsetDestinoGiven ? args.CharsetDestino : QStringLiteral("WIN1252");
    // CodePage serves as a validity test: an unknown name stops here with the list of known ones,
    // before any database is opened.
    if (!TConnectionCharset::CodePage(codePage)) {
        PrintError(QStringLiteral("conjunto de caracteres \"%1\" desconhecido em --charset-destino. Use %2.")
                       .arg(codePage, TConnectionCharset::CodePageList()));
        return kBadArguments;
    }

    TConversionRun::TOptions options;
    options.Tables = tables;
    options.DryRun = args.Simulate;
    options.ReportFolder = args.Report;
    options.ReportRequired = true;  // no run without its report: the exit status says nothing was changed
    options.SafetyCopy = !args.SemCopia;
    options.SkipRejected = args.PularRejeitados;
    options.CodePageForNone = codePage;
    options.CountRows = true;
    options.RefuseDeletions = args.RecusarSeApagar;
    options.ReadBack = !args.SemConferencia;
    options.Verify = args.Conferir;
    TerminalUi ui(stderr, stdout, Platform::IsTerminal(stderr));
    // From here Ctrl+C and SIGTERM ask the run to stop at its next row (and
    // before it begins, to not begin), instead of ending the program.
    const Platform::TStopSignals paradaPorSinal(ui.Stop().Flag());
    TConversionRun run(args.Source, args.Dest, options, ui);
    TConversionRun::TNotices notices;
    // Said before the run's progress, so that a run stopped half-way has told where the copy is.
    notices.SafetyCopyMade = [](const TSafetyCopy& copia) { Print(stderr, copia.Note() + u'\n'); };
    run.SetNotices(std::move(notices));
    const TConversionResult result = run.Execute();
    // With --conferir any refusal ends as kVerifyFailed, replacing PrintRefusal's status; the
    // message is printed in either case.
    if (result.Refused != TRefusal::None) {
        const int status = PrintRefusal(result, args);
        return args.Conferir ? int(kVerifyFailed) : status;
    }
    Print(stdout, RunSummary(result));
    if (args.Conferir) {
        // kVerifyFailed when the run failed or the read-back did not finish; otherwise kVerifySame
        // or kVerifyDiffers, depending on the count of differences.
        if (!result.Ok || !result.ReadBack.Done)
            return kVerifyFailed;
        return result.ReadBack.Differences == 0 ? kVerifySame : kVerifyDiffers;
    }
    if (!result.Ok)
        return kRunFailed;
    // A conversion that succeeded still exits with kReadBackDiffers when ReadBackClean() is false.
    return result.ReadBackClean() ? kSuccess : kReadBackDiffers;
}
