/*
 * Runs one conversion from a source database into a destination and gathers what happened into a
 * TConversionResult. Execute is called once: it refuses a run whose two paths name the same file,
 * opens the connections, makes the run's report and hands TClassesConversaoController two hooks.
 * PBeforeClearing runs before any table is emptied and PConfere runs after the last commit. After
 * the controller returns, PReadBack fills each chosen table's result from the run's journal. POpen
 * may swap FOrigem, FDestino and their transactions from the caller's connections to connections
 * this object owns. In a dry run it opens copies of the destination, and with Verify it also opens
 * copies of the source and of the untouched destination, so every later step works on whatever
 * these pointers name.
 */
#include "run/ConversionRun.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "base/TextRules.h"
#include "db/DatabaseCopy.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "run/ClassesConversaoController.h"
#include "run/DryRunCopy.h"
#include "run/PasswordSetting.h"
#include "run/RunReport.h"
#include "run/WrittenRowLog.h"

// A connection the run opens itself, with its default transaction.
struct TConversionRun::TConnection {
    TIBDatabase Database;
    // Declared after Database, so Database already exists when the transaction is bound to it.
    TIBTransaction Transaction{&Database};

    // A connection opened here gets this transaction as its default.
    TConnection() { Database.SetDefaultTransaction(&Transaction); }
};

namespace {

using TRefusal = TConversionResult::TRefusal;

// Counts rows in its own short transaction, committed after the read, so nothing stays open on db.
// The table name is appended unquoted: "CLIENTES" gives "SELECT COUNT(*) FROM CLIENTES". Errors
// from the query propagate, and every caller catches std::exception.
int CountRows(TIBDatabase& db, const QString& table)
{
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.Open();
    const int n = int(q.Fields(0).AsInteger());
    q.Close();
    t.Commit();
    return n;
}

// A message of the engine about a copy, naming the file the user chose instead.
QString NamingOriginal(QString message, const TDryRunCopy* copy, const QString& original)
{
    // Without a copy the engine already named the user's file.
    if (!copy)
        return message;
    // Replaces both the native-separator form and the form as given, so the original file is named
    // whichever form the engine's message used.
    return message.replace(QDir::toNativeSeparators(copy->Path()), QDir::toNativeSeparators(original))
        .replace(copy->Path(), original);
}

// Returns false so a failing step can end with "return Refuse(...)".
bool Refuse(TConversionResult& result, TRefusal refusal, const QString& message)
{
    result.Refused = refusal;
    result.RefusalMessage = message;
    return false;
}

}  // namespace

TConversionRun::TConversionRun(QString source, QString destination, TOptions options, ConversionUi& ui)
    : FOptions(std::move(options)), FUi(ui), FSource(std::move(source)), FDestination(std::move(destination))
{
    // A Verify run always converts copies, so it is a dry run too.
    FOptions.DryRun = FOptions.DryRun || FOptions.Verify;
}

// Names come from the given databases. POpen keeps these pointers as they are unless the run is a
// dry run.
TConversionRun::TConversionRun(TIBDatabase& origem, TIBTransaction& transacaoOrigem, TIBDatabase& destino,
                               TIBTransaction& transacaoDestino, TOptions options, ConversionUi& ui)
    : FOptions(std::move(options)),
      FUi(ui),
      FSource(origem.DatabaseName()),
      FDestination(destino.DatabaseName()),
      FOrigem(&origem),
      FTransacaoOrigem(&transacaoOrigem),
      FDestino(&destino),
      FTransacaoDestino(&transacaoDestino)
{
    FOptions.DryRun = FOptions.DryRun || FOptions.Verify;
}

TConversionRun::~TConversionRun() = default;

// Accounts for every row read. For example Read 10, Written 7, Skipped 2 and Undone 0 gives
// comErro 1, so the line ends "+ 1 com erro (a conversão parou nela)".
QString TConversionResult::TTable::Accounting() const
{
    if (!Started)
        return QStringLiteral("a conversão desta tabela não começou");
    QString line = QStringLiteral("%1 lidas = %2 gravadas + %3 não gravadas")
                       .arg(CountText(Counts.Read), CountText(Counts.Written), CountText(Counts.Skipped));
    if (Counts.Undone > 0)
        line += QStringLiteral(" + %1 desfeitas").arg(CountText(Counts.Undone));
    // What is left after written, skipped and undone rows is the row the conversion stopped on.
    const int comErro = Counts.Read - Counts.Written - Counts.Skipped - Counts.Undone;
    if (comErro > 0)
        line += QStringLiteral(" + %1 com erro (a conversão parou nela)").arg(CountText(comErro));
    return line;
}

// Adds only the names, with no values: the four table parameters, then the two paths.
void TConversionRun::StartParameterList(TStringList& params)
{
    for (const char* name :
         {"CLIENTES", "FORNECEDORES", "GRUPOSPRODUTOS", "PRODUTOS", "CAMINHO BD DESTINO", "CAMINHO BD ORIGEM"})
        params.Add(QString::fromLatin1(name));
}

QStringList TConversionRun::PTableNames() const
{
    QStringList names;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        if (FOptions.Tables.contains(d.Param))
            names << d.Name;
    return names;
}

TConversionResult TConversionRun::Execute()
{
    // One run per object: POpen redirects the connection pointers and the hooks capture this run's
    // result.
    if (FExecuted)
        throw std::logic_error("TConversionRun::Execute runs once");
    FExecuted = true;

    TConversionResult result;
    result.DryRun = FOptions.DryRun;
    // Only a run that empties tables needs the checks and the copy that protect them.
    const bool esvazia = !PTableNames().isEmpty();
    // Checked only when tables are emptied and a source path is known.
    if (esvazia && !FSource.isEmpty() && SameDatabaseFile(FSource, FDestination)) {
        Refuse(result, TRefusal::SameFile, QString());
        return result;
    }
    // Stop is checked again after opening, since making the copies can take a while.
    if (!PNotStopped(result) || !POpen(result) || !PNotStopped(result))
        return result;
    // A report the run cannot go without is made before anything is written.
    if (FOptions.ReportRequired && !PMakeReport(result))
        return result;
    // A required report exists before this notice. Otherwise the report is made after it, and a
    // failure only lands in result.Report.Error without refusing the run.
    if (FNotices.ConversionStarting)
        FNotices.ConversionStarting();
    if (!FOptions.ReportRequired)
        PMakeReport(result);
    if (FNotices.Plan)
        FNotices.Plan(PPlan());

    // Uses the program's own drivers.
    TClassesConversaoController controlador;
    if (esvazia)
        controlador.SetAntesDeEsvaziar(
            [&](const TRowsToDelete& apagadas) { return PBeforeClearing(apagadas, result); });
    // What the run asks the destination to store, kept for the read-back.
    std::unique_ptr<TWrittenRowLog> gravadas;
    // The log exists only when rows will be read back. If it cannot be made, the failure is
    // recorded and the run goes on; PConfere then keeps that message.
    if (esvazia && (FOptions.ReadBack || FOptions.Verify)) {
        try {
            gravadas = std::make_unique<TWrittenRowLog>(*FDestino);
        } catch (const std::exception& e) {
            result.ReadBack.Failure = ExceptionMessage(e);
        }
    }
    // Clears the observer on every way out of Execute, including an exception from the controller.
    struct TObserva {
        TIBDatabase& Destino;
        ~TObserva() { Destino.SetStatementObserver(nullptr); }
    } observa{*FDestino};
    // A null pointer when there is no log, so nothing is recorded.
    FDestino->SetStatementObserver(gravadas.get());
    // Runs after the controller's last commit, so the read-back sees the committed rows.
    if (esvazia)
        controlador.SetDepoisDeConfirmar([&] {
            PConfere(gravadas.get(), result);
            const TReadBackResult& r = result.ReadBack;
            // A clean read-back leaves the message as it was; the summary, the
            // page and the results say it.
            if (r.Off || (r.Done && r.Differences == 0))
                return TClassesConversaoController::TConferencia{};
            // Any read-back that is not off and not clean turns the closing message into a
            // warning.
            TClassesConversaoController::TConferencia c{r.Line() + u'.', true};
            // Only a finished read-back points to conferencia.csv; a failed one gives just its own
            // line.
            if (r.Done)
                c.Linha += FOptions.Verify ? QStringLiteral(
                                                 "\nO destino não guarda o que a conversão da origem grava: as "
                                                 "diferenças estão no relatório da conversão (conferencia.csv).")
                                           : QStringLiteral(
                                                 "\nO destino não guarda tudo como a conversão gravou: as diferenças "
                                                 "estão no relatório da conversão (conferencia.csv).");
            return c;
        });
    TClassesConversaoController::TOpcoesDaConversao opcoes;
    opcoes.Tabelas = FOptions.Tables;
    opcoes.PularRejeitados = FOptions.SkipRejected;
    opcoes.Simulacao = FOptions.DryRun;
    // The restore note belongs to this run only. PBeforeClearing sets it, and it is cleared before
    // and after the controller.
    FUi.Journal().SetRestoreNote(QString());
    result.Ok = controlador.FEfetuaConversao(opcoes, *FOrigem, *FTransacaoOrigem, *FDestino, *FTransacaoDestino, FUi);
    FUi.Journal().SetRestoreNote(QString());
    // In a dry run FDestino is the copy, so the report is finished against the copy.
    if (FReport) {
        FReport->Finish(FDestino);
        result.Report.Error = FReport->Error();
        result.Report.TerminalLines = FReport->TerminalLines();
        if (QFileInfo::exists(FReport->PagePath()))
            result.Report.Page = FReport->PagePath();
    }
    // Filled whether or not the controller succeeded.
    PReadBack(result);
    return result;
}

// True when no stop was asked for. Otherwise the run is refused as stopped and told that nothing
// was changed.
bool TConversionRun::PNotStopped(TConversionResult& result)
{
    if (!FUi.Stop().Requested())
        return true;
    return Refuse(result, TRefusal::Stopped,
                  FUi.Stop().Message(QStringLiteral(" antes de começar")) + QStringLiteral(" Nada foi alterado."));
}

// Runs these steps in order: stop check, disk room, confirming deletions, stop check, then the
// safety copy or a note saying why there is none, then a final stop check. nullopt lets the
// controller go on; a string ends the run with nothing emptied.
std::optional<QString> TConversionRun::PBeforeClearing(const TRowsToDelete& apagadas, TConversionResult& result)
{
    // Where the report says the rows the run deletes are still kept.
    auto keptIn = [this](const QString& where) {
        if (FReport)
            FReport->SetDeletedRowsKeptIn(where);
    };
    const QString naoFeita = QStringLiteral("nenhuma: a conversão não foi feita, a linha continua no destino");
    // Why the run does not start: the user stopped it, or it would not fit.
    auto refused = [&] {
        keptIn(naoFeita);
        return std::optional<QString>(result.RefusalMessage);
    };
    // Room for a safety copy is counted only when one will be made, never in a dry run.
    const bool copia = FOptions.SafetyCopy && !FOptions.DryRun;
    if (!PNotStopped(result) || !PCheckRoom(result, copia))
        return refused();
    // Before anything is copied or emptied, so that a "no" leaves everything as it was.
    if (!apagadas.Empty() && (FOptions.RefuseDeletions || !FUi.ConfirmDeletions(apagadas, FOptions.DryRun))) {
        Refuse(result, TRefusal::Deletions, apagadas.Refusal());
        keptIn(naoFeita);
        return result.RefusalMessage;
    }
    if (!PNotStopped(result))
        return refused();
    // A run the user stops says how to get the destination back.
    TRunJournal& journal = FUi.Journal();
    if (FOptions.DryRun) {
        keptIn(QStringLiteral("nenhuma: simulação, o destino não foi alterado"));
        journal.SetRestoreNote(QStringLiteral("Simulação: o destino não foi alterado."));
        return std::nullopt;
    }
    if (!FOptions.SafetyCopy) {
        keptIn(QStringLiteral("nenhuma: a conversão foi feita sem cópia de segurança"));
        journal.SetRestoreNote(QStringLiteral("Nenhuma cópia de segurança do destino foi feita antes da conversão."));
        return std::nullopt;
    }
    if (FNotices.SafetyCopyStarting)
        FNotices.SafetyCopyStarting();
    const TStopRequest& parada = FUi.Stop();
    // The copy gets the stop request as a predicate, so a stop can end it midway.
    try {
        result.SafetyCopy = MakeSafetyCopy(*FDestino, *FTransacaoDestino, QDateTime::currentDateTime(),
                                           [&parada] { return parada.Requested(); });
    } catch (const std::exception& e) {
        // An exception that follows a stop is reported as a stop, not as a copy failure.
        if (!PNotStopped(result))
            return refused();
        Refuse(result, TRefusal::SafetyCopy, ExceptionMessage(e));
        keptIn(naoFeita);
        return result.RefusalMessage + QStringLiteral("\nA conversão não foi iniciada: nada foi alterado.");
    }
    // A copy that was not made means the destination is on a server.
    keptIn(result.SafetyCopy->Made ? QDir::toNativeSeparators(result.SafetyCopy->Path)
                                   : QStringLiteral("nenhuma: o destino está num servidor"));
    journal.SetRestoreNote(result.SafetyCopy->Made ? result.SafetyCopy->RestoreHint() : result.SafetyCopy->Note());
    if (FNotices.SafetyCopyMade)
        FNotices.SafetyCopyMade(*result.SafetyCopy);
    // Stop checked once more, since the copy can take long.
    if (!PNotStopped(result))
        return refused();
    return std::nullopt;
}

void TConversionRun::PConfere(TWrittenRowLog* written, TConversionResult& result)
{
    // Cleared first, so the read-back's own statements are not logged as written rows.
    FDestino->SetStatementObserver(nullptr);
    TReadBackResult& r = result.ReadBack;
    r.Ran = true;
    if (!FOptions.ReadBack && !FOptions.Verify) {
        r.Off = true;
    } else if (written) {
        // Destination tables of the chosen drivers only: the read-back compares just these.
        std::vector<TDestinationTable> described;
        for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
            if (FOptions.Tables.contains(d.Param))
                described.insert(described.end(), d.Requirements.DestinationTables.begin(),
                                 d.Requirements.DestinationTables.end());
        // Without a report there is no folder, and the CSV path stays empty.
        const QString csv = FReport ? QDir(FReport->Folder()).filePath(QStringLiteral("conferencia.csv")) : QString();
        // FPristineConnection exists only when FPristine does, that is, under Verify. The rows are
        // then compared with the untouched destination copy.
        TIBDatabase& alvo = FPristineConnection ? FPristineConnection->Database : *FDestino;
        r = ReadBack(alvo, *written, described, csv, FUi);
    } else if (r.Failure.isEmpty()) {
        r.Failure = QStringLiteral("as linhas gravadas não puderam ser guardadas para a conferência");
    }
    if (FReport)
        FReport->SetReadBack(r);
}

// One pair per chosen table in run order. The count is -1 when the source table cannot be counted.
std::vector<std::pair<QString, int>> TConversionRun::PPlan()
{
    std::vector<std::pair<QString, int>> plano;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        if (!FOptions.Tables.contains(d.Param))
            continue;
        int linhas = -1;
        try {
            linhas = CountRows(*FOrigem, d.Requirements.SourceTable);
        } catch (const std::exception&) {
            // unknown: the run's own checks say why
        }
        plano.emplace_back(d.Requirements.SourceTable, linhas);
    }
    return plano;
}

// Refuses a local run that would not fit on the destination's disk. Remote destinations and
// unknown free space pass.
bool TConversionRun::PCheckRoom(TConversionResult& result, bool withSafetyCopy)
{
    const QString arquivo = FDestino->DatabaseName();
    if (IsRemoteDatabaseName(arquivo))
        return true;
    // What the rows will take, from the source's row counts; a table that
    // cannot be counted is refused by the run's own checks.
    qint64 linhas = 0;
    qint64 crescimento = 0;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        if (!FOptions.Tables.contains(d.Param))
            continue;
        try {
            const int n = CountRows(*FOrigem, d.Requirements.SourceTable);
            linhas += n;
            crescimento += qint64(n) * d.Requirements.BytesPerRow;
        } catch (const std::exception&) {
        }
    }
    // The safety copy is taken to be the size of the destination file.
    const qint64 copia = withSafetyCopy ? QFileInfo(arquivo).size() : 0;
    // Example: a 200 MB destination and 1,000 rows at 2,000 bytes each need 200 MB plus 2,000,000
    // bytes plus kRoomMargin.
    const qint64 precisa = copia + crescimento + kRoomMargin;
    const qint64 livre = FreeBytesFor(arquivo);
    // A negative value means free space is unknown, and the run goes on.
    if (livre < 0 || livre >= precisa)
        return true;
    QStringList partes;
    if (withSafetyCopy)
        partes << QStringLiteral("%1 MB para a cópia de segurança do destino").arg(Megabytes(copia));
    partes << QStringLiteral("cerca de %1 MB para as %2 linhas da origem que ela converte")
                  .arg(Megabytes(crescimento))
                  .arg(linhas);
    partes << QStringLiteral("%1 MB de folga").arg(Megabytes(kRoomMargin));
    // The last part is kept apart so the message joins it with " e ". With a copy this gives
    // "cópia, linhas e folga"; without one, "linhas e folga".
    const QString ultima = partes.takeLast();
    return Refuse(result, TRefusal::NoRoom,
                  QStringLiteral("Não há espaço em disco para esta conversão: ela precisa de %1 MB livres em \"%2\" "
                                 "(%3 e %4), e há %5 MB. Libere espaço no disco e converta de novo. A conversão não "
                                 "foi iniciada: nada foi alterado.")
                      .arg(Megabytes(precisa), QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()),
                           partes.join(QStringLiteral(", ")), ultima, Megabytes(livre)));
}

// Opens or adopts the connections and points FOrigem, FDestino and their transactions at what the
// run will use. A false return has already recorded the refusal.
bool TConversionRun::POpen(TConversionResult& result)
{
    if (FOrigem) {
        // Given by the caller, who keeps them; a dry run converts a copy of
        // the destination, attached here as the caller's is, and a Verify
        // reads a copy of the source as well.
        if (!FOptions.DryRun)
            return true;
        if (FNotices.DryRunCopyStarting)
            FNotices.DryRunCopyStarting();
        try {
            // Made from the caller's attached destination and its transaction.
            FCopy = std::make_unique<TDryRunCopy>(*FDestino, *FTransacaoDestino);
        } catch (const std::exception& e) {
            return Refuse(result, TRefusal::DryRunCopy, ExceptionMessage(e));
        }
        if (!PCopyForVerify(result) || !PCopySource(result))
            return false;
        // FSourceCopy exists only under Verify.
        if (FSourceCopy) {
            FOwnSource = std::make_unique<TConnection>();
            TIBDatabase& origem = FOwnSource->Database;
            // Takes the caller's connection parameters so the copy opens with the same login.
            origem.Params() = FOrigem->Params();
            origem.SetDatabaseName(FSourceCopy->Path());
            try {
                origem.Open();
            } catch (const std::exception& e) {
                return Refuse(result, TRefusal::OpenSource,
                              NamingOriginal(ExceptionMessage(e), FSourceCopy.get(), FSource));
            }
            FOwnSource->Transaction.SetActive(true);
            // The caller's connections stay as they were; from here on the run uses the copies.
            FOrigem = &origem;
            FTransacaoOrigem = &FOwnSource->Transaction;
        }
        FOwnDestination = std::make_unique<TConnection>();
        TIBDatabase& copia = FOwnDestination->Database;
        copia.Params() = FDestino->Params();
        // Keeps the code page of the caller's destination, so text reads the same in the copy.
        copia.SetCodePageForNone(FDestino->CodePageForNone());
        copia.SetDatabaseName(FCopy->Path());
        try {
            copia.Open();
        } catch (const std::exception& e) {
            return Refuse(result, TRefusal::OpenDestination, ExceptionMessage(e));
        }
        FOwnDestination->Transaction.SetActive(true);
        FDestino = &copia;
        FTransacaoDestino = &FOwnDestination->Transaction;
        return POpenPristine(result);
    }

    // A dry run's copy is made before anything attaches the destination:
    // attaching writes its header page.
    if (FOptions.DryRun) {
        if (FNotices.DryRunCopyStarting)
            FNotices.DryRunCopyStarting();
        try {
            FCopy = std::make_unique<TDryRunCopy>(FDestination);
        } catch (const std::exception& e) {
            return Refuse(result, TRefusal::DryRunCopy, ExceptionMessage(e));
        }
        if (!PCopyForVerify(result) || !PCopySource(result))
            return false;
    }
    FOwnSource = std::make_unique<TConnection>();
    FOwnDestination = std::make_unique<TConnection>();
    FOrigem = &FOwnSource->Database;
    FTransacaoOrigem = &FOwnSource->Transaction;
    FDestino = &FOwnDestination->Database;
    FTransacaoDestino = &FOwnDestination->Transaction;
    // Only the destination gets the code page from the options.
    FDestino->SetCodePageForNone(FOptions.CodePageForNone);
    ApplyLogin(*FOrigem);
    ApplyLogin(*FDestino);

    // Both files opened as the window's "Abrir" buttons open them.
    FOrigem->SetDatabaseName(FSourceCopy ? FSourceCopy->Path() : FSource);
    try {
        FOrigem->Open();
        // A failed Open throws into the refusal below, so the transaction is activated only on a
        // live connection.
        if (FOrigem->TestConnected())
            FTransacaoOrigem->SetActive(true);
    } catch (const std::exception& e) {
        return Refuse(result, TRefusal::OpenSource, NamingOriginal(ExceptionMessage(e), FSourceCopy.get(), FSource));
    }
    FDestino->SetDatabaseName(FCopy ? FCopy->Path() : FDestination);
    // An exception alone does not refuse: the test below decides. When the database is not
    // connected but nothing threw, the refusal message is empty.
    QString falha;
    try {
        FDestino->Open();
    } catch (const std::exception& e) {
        falha = ExceptionMessage(e);
    }
    if (!FDestino->TestConnected())
        return Refuse(result, TRefusal::OpenDestination, falha);
    FTransacaoDestino->SetActive(true);
    return POpenPristine(result);
}

// Precondition: FCopy is set, as both callers create it just before.
bool TConversionRun::PCopyForVerify(TConversionResult& result)
{
    if (!FOptions.Verify)
        return true;
    // The destination as it is, made from the dry run's copy before anything attaches that.
    try {
        FPristine = std::make_unique<TDryRunCopy>(FCopy->Path());
    } catch (const std::exception& e) {
        return Refuse(result, TRefusal::DryRunCopy, ExceptionMessage(e));
    }
    return true;
}

// Under Verify, copies the source. Uses the caller's attached source when there is one, or else
// the file named by FSource.
bool TConversionRun::PCopySource(TConversionResult& result)
{
    if (!FOptions.Verify)
        return true;
    // The source is read from a copy as well: attaching it would write its
    // header page, and so would each transaction on a caller's attachment.
    try {
        FSourceCopy = FOrigem && FOrigem->Connected() ? std::make_unique<TDryRunCopy>(*FOrigem, *FTransacaoOrigem)
                                                      : std::make_unique<TDryRunCopy>(FSource);
    } catch (const std::exception& e) {
        // Rewords the copy's destination-worded message so it speaks of the source.
        return Refuse(result, TRefusal::DryRunCopy,
                      ExceptionMessage(e)
                          .replace(QStringLiteral("de destino"), QStringLiteral("de origem"))
                          .replace(QStringLiteral("O destino"), QStringLiteral("A origem")));
    }
    return true;
}

// Opens the untouched destination copy for the read-back. Nothing is done without Verify, and no
// transaction is started here.
bool TConversionRun::POpenPristine(TConversionResult& result)
{
    if (!FPristine)
        return true;
    FPristineConnection = std::make_unique<TConnection>();
    TIBDatabase& db = FPristineConnection->Database;
    db.Params() = FDestino->Params();
    db.SetCodePageForNone(FDestino->CodePageForNone());
    db.SetDatabaseName(FPristine->Path());
    try {
        db.Open();
    } catch (const std::exception& e) {
        return Refuse(result, TRefusal::OpenDestination, ExceptionMessage(e));
    }
    return true;
}

// Makes the report in a folder chosen from the destination, the options and the current time. Its
// failure refuses the run only when the report is required.
bool TConversionRun::PMakeReport(TConversionResult& result)
{
    try {
        FReport = std::make_unique<TRunReport>(
            TRunReport::ChooseFolder(FDestination, FOptions.ReportFolder, QDateTime::currentDateTime()),
            TRunReport::TInfo{FSource, FDestination, FOptions.DryRun, PTableNames()}, FUi.Journal());
    } catch (const std::exception& e) {
        result.Report.Error = ExceptionMessage(e);
        if (FOptions.ReportRequired)
            Refuse(result, TRefusal::Report, result.Report.Error);
        return false;
    }
    result.Report.Made = true;
    result.Report.Folder = FReport->Folder();
    return true;
}

// Builds one result per chosen table in run order from the journal, plus live row counts when
// CountRows is asked for.
void TConversionRun::PReadBack(TConversionResult& result)
{
    const TRunJournal& journal = FUi.Journal();
    result.Outcome = journal.Outcome();
    result.Rejected = journal.RejectedTotal();
    result.CharacterSetNote = journal.TextCharacterSetNote();
    const std::vector<QString>& comecadas = journal.Tables();
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        if (!FOptions.Tables.contains(d.Param))
            continue;
        TConversionResult::TTable t;
        t.Param = d.Param;
        t.Name = d.Name;
        t.SourceTable = d.Requirements.SourceTable;
        // Started means the journal lists the table's source name.
        t.Started = std::find(comecadas.begin(), comecadas.end(), t.SourceTable) != comecadas.end();
        t.Counts = journal.Counts(t.SourceTable);
        t.Fitted = journal.FittedColumns(t.SourceTable);
        // What each table holds now, asked of the databases themselves.
        if (FOptions.CountRows) {
            try {
                t.SourceRows = CountRows(*FOrigem, t.SourceTable);
            } catch (const std::exception&) {
                // the summary says the count is unknown
            }
            for (const TDestinationTable& destino : d.Requirements.DestinationTables) {
                try {
                    // In a dry run FDestino is the copy, so this counts the copy's rows.
                    t.DestinationRows.emplace_back(destino.Name, CountRows(*FDestino, destino.Name));
                } catch (const std::exception&) {
                    // a table that cannot be counted is left out of the summary
                }
            }
        }
        // Changed only when some table started and the run was not a dry run.
        result.Changed = result.Changed || (t.Started && !result.DryRun);
        result.Tables.push_back(std::move(t));
    }
}
