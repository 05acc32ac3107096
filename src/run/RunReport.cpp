/*
 * Builds the report folder of one conversion run and keeps it current while the run goes. The
 * constructor makes local paths absolute and creates the folder. It then opens the eight
 * spreadsheets with their headers and the two fixed-room files, writes a first summary and page,
 * and only then hooks Record and Commit into the journal. During the run, Record sends each event
 * to the page and to the spreadsheet of its kind; Commit tells the page, and the spreadsheets
 * whose kinds a rollback takes back, whether to keep or drop their pending rows. Finish detaches
 * from the journal, closes everything and rewrites the summary and page from the journal's final
 * counts.
 */
#include "run/RunReport.h"

#include <QDir>
#include <QFileInfo>

#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "run/ClassesConversaoController.h"
#include "run/CsvFile.h"
#include "run/ProgramVersion.h"
#include "run/ReportFile.h"

// Both names are joined to the folder in the constructor and named again by WritePage and
// PagePath, so renaming one here renames it everywhere.
const char* const TRunReport::kSummaryFile = "resumo.txt";
const char* const TRunReport::kPageFile = "relatorio.html";

namespace {

// Each name is both the file written in the folder and the label the summary, the page and the
// terminal lines cite. These are defined before kFiles, which binds references to them, so they
// are already built when that table is.
const QString kSkipped = QStringLiteral("linhas-nao-gravadas.csv");
const QString kCodes = QStringLiteral("mapa-de-codigos.csv");
const QString kFindings = QStringLiteral("documentos.csv");
const QString kFitted = QStringLiteral("valores-ajustados.csv");
const QString kCreated = QStringLiteral("cadastros-criados.csv");
const QString kWarnings = QStringLiteral("avisos.csv");
const QString kCollisions = QStringLiteral("colisoes.csv");
const QString kDeleted = QStringLiteral("apagadas.csv");

// Day first, four-digit year, 24-hour clock to the second, as both start and end appear in the
// summary.
QString Time(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString Number(int n)
{
    return QString::number(n);
}

// Room kept on the disk for the summary and the page, far more than a run's
// take: they hold counts and the first rows of each list.
constexpr qint64 kSummaryRoom = 64 * 1024;
constexpr qint64 kPageRoom = 1024 * 1024;

// The spreadsheets of the folder, in the summary's order, with what each holds.
struct TFileKind {
    // Bound to one of the name constants above; WritePage finds a spreadsheet's entry by comparing
    // this with the file's base name.
    const QString& Name;
    TRunJournal::TEventKind Kind;
    const char* Description;
};
// This order is the order FileList prints. The descriptions are UTF-8 bytes, turned into QString
// with fromUtf8 wherever they are shown.
const TFileKind kFiles[] = {
    {kSkipped, TRunJournal::TEventKind::Skipped, "cada linha da origem que não foi gravada, com o motivo"},
    {kCodes, TRunJournal::TEventKind::CodeMapped, "o código que cada linha gravada recebeu no destino"},
    {kFindings, TRunJournal::TEventKind::Finding,
     "CPF, CNPJ, CEP, UF e e-mail com problema ou mudados no caminho, com o valor da origem e o gravado; datas que "
     "o destino não lê"},
    {kFitted, TRunJournal::TEventKind::Fitted, "textos com caracteres que o destino não guarda, antes e depois"},
    {kCreated, TRunJournal::TEventKind::ReferenceCreated,
     "cidades, grupos, unidades, ... criados pela conversão, com o código novo"},
    {kWarnings, TRunJournal::TEventKind::Warning, "os avisos que as buscas de cadastros mostraram"},
    {kCollisions, TRunJournal::TEventKind::KeyCollision,
     "registros da origem que ficariam com o mesmo código no destino"},
    {kDeleted, TRunJournal::TEventKind::Deleted,
     "linhas do destino que não vêm da origem, apagadas ao esvaziar a tabela, e a cópia de segurança que as guarda"},
};

// What a failed run leaves in the destination: nothing changed when it had
// committed nothing.
QString FailureNote(bool simulation, bool committed)
{
    // Four texts: simulation or real run, each with or without a commit. With nothing committed
    // the destination is untouched; once something was, only what followed the last commit was
    // undone, and the counts describe what stayed.
    if (!committed)
        return simulation ? QStringLiteral("A simulação parou antes de gravar qualquer coisa.")
                          : QStringLiteral("Nada foi alterado no destino: a conversão parou antes de gravar nele.");
    return simulation ? QStringLiteral(
                            "Na simulação, como numa conversão de verdade, o que foi gravado depois do "
                            "último ponto confirmado foi desfeito. As contagens abaixo são do que ficou "
                            "na cópia do destino; as linhas desfeitas foram gravadas e depois desfeitas.")
                      : QStringLiteral(
                            "O destino voltou ao último ponto confirmado: o que foi gravado depois dele "
                            "foi desfeito, e as tabelas já esvaziadas continuam vazias. As contagens "
                            "abaixo são do que ficou no destino; as linhas desfeitas foram gravadas e "
                            "depois desfeitas.");
}

// The files of the folder, with what each holds, for the summary.
QStringList FileList()
{
    // One heading line, then one indented "name: description" line per kFiles entry, in that
    // table's order.
    QStringList l{QStringLiteral("Arquivos desta pasta (planilhas: valores separados por \";\", texto UTF-8):")};
    for (const TFileKind& f : kFiles)
        l << QStringLiteral("  %1: %2").arg(f.Name, QString::fromUtf8(f.Description));
    return l;
}

// The outcome's words for a run refused before it began, for the summary and the page.
QString RefusalNote()
{
    return QStringLiteral("A conversão foi recusada antes de começar: nada foi alterado.");
}

}  // namespace

// Walks the program's drivers, so the list follows their order and not the order of MParams. A
// driver counts only when its parameter's value is exactly "S": the comparison is case-sensitive
// and takes no spacing.
QStringList TRunReport::TablesOf(const TStringList& MParams)
{
    QStringList names;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        if (MParams.Values(d.Param) == QLatin1String("S"))
            names << d.Name;
    return names;
}

// The same test MakeSafetyCopy uses, so a destination that gets no safety copy is also one whose
// report defaults to the current folder.
bool TRunReport::ServerDestination(const QString& destination)
{
    return IsRemoteDatabaseName(destination);
}

QString TRunReport::ChooseFolder(const QString& destination, const QString& folder, const QDateTime& when)
{
    // A given folder wins as is, even if it already exists (no numbering). A relative one resolves
    // against the current folder, and whitespace alone counts as none.
    if (!folder.trimmed().isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QString name;
    QDir where = QDir::current();
    if (ServerDestination(destination)) {
        // For a server name the last piece after ':', then '/', then '\\' is kept:
        // "host:/dados/base.fdb" gives "base.fdb", and the folder stays the current one.
        name = destination.section(u':', -1).section(u'/', -1).section(u'\\', -1);
    } else {
        const QFileInfo file(destination);
        name = file.fileName();
        where = file.absoluteDir();
    }
    // A name ending in a separator leaves nothing here, and the fixed stem keeps the folder name
    // well-formed.
    if (name.isEmpty())
        name = QStringLiteral("conversao");
    // For "base.fdb" this gives "base.fdb.relatorio-" followed by the run's timestamp, in the
    // destination's own folder.
    const QString base =
        where.absoluteFilePath(name + QStringLiteral(".relatorio-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString chosen = base;
    // Counts up from 2 until a name is free: if the base and base-2 both exist, base-3 is
    // returned. Only the name is chosen here; the constructor creates the folder.
    for (int n = 2; QFileInfo::exists(chosen); ++n)
        chosen = base + u'-' + Number(n);
    return chosen;
}

TRunReport::TRunReport(const QString& folder, TInfo info, TRunJournal& journal)
    : FFolder(folder), FInfo(std::move(info)), FJournal(journal), FStart(QDateTime::currentDateTime())
{
    // Local paths become absolute with native separators, so the summary shows where they are
    // whatever the current folder was. Empty and server names stay as given.
    for (QString* path : {&FInfo.Source, &FInfo.Destination})
        if (!path->isEmpty() && !ServerDestination(*path))
            *path = QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath());
    // mkpath also succeeds when the folder already exists, so a given folder can be reused.
    if (!QDir().mkpath(FFolder))
        throw Exception(QStringLiteral("a pasta do relatório \"%1\" não pôde ser criada.").arg(FFolder));
    const QDir dir(FFolder);
    // Shared header labels keep the first three columns worded alike across the spreadsheets that
    // start with them.
    const QString origem = QStringLiteral("Tabela de origem");
    const QString registro = QStringLiteral("Registro");
    const QString codigoOrigem = QStringLiteral("Código na origem");
    // Every spreadsheet is opened with its header before the journal is hooked, because Record
    // writes through these pointers without checking them.
    FSkipped = std::make_unique<TCsvFile>(dir.filePath(kSkipped),
                                          QStringList{origem, registro, codigoOrigem, QStringLiteral("Motivo")});
    FCodes = std::make_unique<TCsvFile>(dir.filePath(kCodes),
                                        QStringList{origem, registro, codigoOrigem, QStringLiteral("Tabela de destino"),
                                                    QStringLiteral("Código no destino")});
    FFindings = std::make_unique<TCsvFile>(
        dir.filePath(kFindings),
        QStringList{origem, registro, codigoOrigem, QStringLiteral("Tabela de destino"),
                    QStringLiteral("Código no destino"), QStringLiteral("Coluna de origem"),
                    QStringLiteral("Valor na origem"), QStringLiteral("Valor gravado"), QStringLiteral("Problema")});
    FFitted = std::make_unique<TCsvFile>(dir.filePath(kFitted),
                                         QStringList{origem, registro, codigoOrigem, QStringLiteral("Coluna de origem"),
                                                     QStringLiteral("Valor lido"), QStringLiteral("Valor ajustado")});
    FCreated = std::make_unique<TCsvFile>(
        dir.filePath(kCreated), QStringList{QStringLiteral("Tabela de destino"), QStringLiteral("Código criado"),
                                            QStringLiteral("Descrição"), origem, registro, codigoOrigem});
    FWarnings = std::make_unique<TCsvFile>(
        dir.filePath(kWarnings),
        QStringList{origem, registro, codigoOrigem, QStringLiteral("Tabela de destino"), QStringLiteral("Aviso")});
    FCollisions = std::make_unique<TCsvFile>(
        dir.filePath(kCollisions), QStringList{QStringLiteral("Tabela de destino"), QStringLiteral("Código no destino"),
                                               origem, registro, codigoOrigem});
    FDeleted = std::make_unique<TCsvFile>(
        dir.filePath(kDeleted),
        QStringList{QStringLiteral("Tabela de destino"), QStringLiteral("Código"), QStringLiteral("Nome ou descrição"),
                    QStringLiteral("Cópia de segurança que a guarda")});
    // Each file gets its room size here; later rewrites by WriteSummary and WritePage go to these
    // same objects.
    FSummaryFile = std::make_unique<TReportFile>(dir.filePath(QString::fromLatin1(kSummaryFile)), kSummaryRoom);
    FPageFile = std::make_unique<TReportFile>(dir.filePath(QString::fromLatin1(kPageFile)), kPageRoom);
    QString error;
    // The first summary and page go out while FFinished is false, so they say the run has not
    // ended and a run cut short still leaves readable files. If either write fails, this throws
    // before the sinks are set, so the journal is never left calling into a half-built report.
    if (!WriteSummary(error) || !WritePage(error))
        throw Exception(error);
    // Both sinks capture this, which is why Finish clears them before the report can go away.
    FJournal.SetSink([this](const TRunJournal::TEvent& e) { Record(e); });
    FJournal.SetCommitSink([this](bool committed) { Commit(committed); });
}

// Built afresh on each call, pairing each spreadsheet with the event kind it lists, in the same
// order as kFiles; the pointers stay owned by the members.
std::vector<std::pair<TCsvFile*, TRunJournal::TEventKind>> TRunReport::Files() const
{
    using K = TRunJournal::TEventKind;
    return {{FSkipped.get(), K::Skipped},         {FCodes.get(), K::CodeMapped},         {FFindings.get(), K::Finding},
            {FFitted.get(), K::Fitted},           {FCreated.get(), K::ReferenceCreated}, {FWarnings.get(), K::Warning},
            {FCollisions.get(), K::KeyCollision}, {FDeleted.get(), K::Deleted}};
}

void TRunReport::Commit(bool committed)
{
    // The page always hears the outcome. A spreadsheet hears it only when TakenBackByRollback says
    // a rollback undoes its kind; the other spreadsheets keep their rows whatever happens to the
    // transaction.
    if (committed)
        FPage.Committed();
    else
        FPage.RolledBack();
    for (const auto& [csv, kind] : Files()) {
        if (!TRunJournal::TakenBackByRollback(kind))
            continue;
        if (committed)
            csv->Committed();
        else
            csv->RolledBack();
    }
}

TRunReport::~TRunReport()
{
    // Finish without a destination, so the page then lists no likely duplicates. Its result is
    // dropped here, so a caller that needs write errors calls Finish itself.
    if (!FFinished)
        Finish();
}

void TRunReport::Record(const TRunJournal::TEvent& e)
{
    // The page sees every event first, keeping its own counts and first rows whichever spreadsheet
    // also lists it.
    FPage.Record(e);
    // Created codes stay in memory so Finish can look for likely duplicates among them in the
    // destination.
    if (e.Kind == TRunJournal::TEventKind::ReferenceCreated)
        FCreatedCodes.Created(e.DestinationTable, e.Code);
    // A row number of zero or less means none, and the cell is left empty rather than showing a
    // number.
    const QString row = e.Row > 0 ? Number(e.Row) : QString();
    switch (e.Kind) {
    case TRunJournal::TEventKind::Skipped: FSkipped->Row({e.Table, row, e.Key, e.Reason}); break;
    case TRunJournal::TEventKind::CodeMapped:
        FCodes->Row({e.Table, row, e.Key, e.DestinationTable, e.Code});
        // Only the first destination table seen for a source table is kept. A later event naming
        // another one does not replace it, and that first one is what the summary prints.
        if (FMappedTo.find(e.Table) == FMappedTo.end())
            FMappedTo.emplace(e.Table, e.DestinationTable);
        break;
    case TRunJournal::TEventKind::Finding:
        FFindings->Row({e.Table, row, e.Key, e.DestinationTable, e.Code, e.Column, e.Before, e.After, e.Reason});
        break;
    case TRunJournal::TEventKind::Fitted: FFitted->Row({e.Table, row, e.Key, e.Column, e.Before, e.After}); break;
    case TRunJournal::TEventKind::ReferenceCreated:
        FCreated->Row({e.DestinationTable, e.Code, e.Description, e.Table, row, e.Key});
        break;
    case TRunJournal::TEventKind::Warning: FWarnings->Row({e.Table, row, e.Key, e.DestinationTable, e.Reason}); break;
    case TRunJournal::TEventKind::KeyCollision:
        FCollisions->Row({e.DestinationTable, e.Code, e.Table, row, e.Key});
        break;
    case TRunJournal::TEventKind::Deleted:
        // FDeletedKeptIn is read when the event arrives, so rows journaled before
        // SetDeletedRowsKeptIn get whatever was set then, empty at first.
        FDeleted->Row({e.DestinationTable, e.Code, e.Description, FDeletedKeptIn});
        break;
    }
}

bool TRunReport::Finish(TIBDatabase* destination)
{
    // A second call, including the destructor's, does nothing and returns whether the first one
    // succeeded.
    if (FFinished)
        return FError.isEmpty();
    FFinished = true;
    // Detached before anything is closed, so no late event writes into a closed spreadsheet and
    // the journal drops its captures of this.
    FJournal.SetSink(nullptr);
    FJournal.SetCommitSink(nullptr);
    FEnd = QDateTime::currentDateTime();
    // Every spreadsheet is closed even after one fails. FError keeps only the earliest failure of
    // all the steps below.
    for (const auto& [csv, kind] : Files())
        if (!csv->Close() && FError.isEmpty())
            FError = csv->Error();

    QString error;
    // Rewritten now that FFinished is true, so the summary reads the journal's final counts; the
    // file is closed whether or not the write succeeded.
    if (!WriteSummary(error) && FError.isEmpty())
        FError = error;
    FSummaryFile->Close();

    // Only the reference tables the run added to are read, and only while the
    // destination is attached: a finished report never attaches it again.
    if (destination && destination->Connected())
        FDuplicates = FCreatedCodes.Find(*destination);
    // FPageWritten decides whether TerminalLines points the user to the page.
    FPageWritten = WritePage(error);
    if (!FPageWritten && FError.isEmpty())
        FError = error;
    FPageFile->Close();
    return FError.isEmpty();
}

bool TRunReport::WriteSummary(QString& error) const
{
    QString text = Summary();
    // Line ends become CRLF, and the whole text is written each time behind a fixed three-byte
    // prefix.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return FSummaryFile->Write(QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8(), error);
}

QString TRunReport::PagePath() const
{
    return QDir::toNativeSeparators(QDir(FFolder).filePath(QString::fromLatin1(kPageFile)));
}

bool TRunReport::WritePage(QString& error) const
{
    TReportPage::TFacts facts;
    facts.Start = FStart;
    facts.End = FEnd;
    facts.Source = FInfo.Source;
    facts.Destination = FInfo.Destination;
    facts.Simulation = FInfo.Simulation;
    if (ServerDestination(FInfo.Destination))
        facts.ServerNote =
            QStringLiteral("O destino está num servidor: este relatório foi gravado em \"%1\".").arg(FFolder);
    facts.Tables = FInfo.Tables;
    // A refusal outranks the failure note. The note is worked out here for every run and depends
    // only on the simulation flag and whether anything was committed.
    facts.FailureNote = FJournal.Refused() ? RefusalNote() : FailureNote(FInfo.Simulation, FJournal.AnyCommitted());
    facts.DeletedKeptIn = FDeletedKeptIn;
    facts.Error = FError;
    for (const auto& [csv, kind] : Files()) {
        // Each spreadsheet gets its base name and row count. Its description and kind come from
        // matching that name against kFiles, so an unmatched name would keep an empty description
        // and no kind.
        TReportPage::TFile file{QFileInfo(csv->FileName()).fileName(), QString(), csv->Rows(), std::nullopt};
        for (const TFileKind& f : kFiles)
            if (f.Name == file.Name) {
                file.Description = QString::fromUtf8(f.Description);
                file.Kind = f.Kind;
            }
        facts.Files.push_back(std::move(file));
    }
    // The summary file is named only once the run is finished, since until then resumo.txt still
    // says the run goes on.
    if (FFinished)
        facts.Summary = QString::fromLatin1(kSummaryFile);
    facts.MappedTo = FMappedTo;
    facts.Duplicates = FDuplicates;
    if (FReadBack) {
        facts.ReadBack = FReadBack->SummaryLines();
        facts.ReadBackDifferences = FReadBack->Differences;
        for (const TReadBackDifference& d : FReadBack->First)
            facts.ReadBackRows.push_back({d.Table, d.Key, d.Column, d.Written, d.Stored, d.Reason});
        // The read-back's own spreadsheet is added after the eight, with no event kind, and its
        // count is the number of differences.
        if (!FReadBack->File.isEmpty())
            facts.Files.push_back({QFileInfo(FReadBack->File).fileName(),
                                   QStringLiteral("cada diferença entre o que a conversão gravou e o que o destino "
                                                  "guarda, por tabela, chave e coluna"),
                                   FReadBack->Differences, std::nullopt});
    }

    return FPageFile->Write(FPage.Html(facts, FJournal).toUtf8(), error);
}

QString TRunReport::Summary() const
{
    QStringList l;
    l << QStringLiteral("Relatório da conversão - ") + ProgramNameAndVersion() << QString();
    l << QStringLiteral("Início: ") + Time(FStart);
    if (FEnd.isValid())
        l << QStringLiteral("Fim: ") + Time(FEnd);
    l << QStringLiteral("Origem: ") + FInfo.Source;
    l << QStringLiteral("Destino: ") + FInfo.Destination;
    if (ServerDestination(FInfo.Destination))
        l << QStringLiteral("O destino está num servidor: este relatório foi gravado em \"%1\".").arg(FFolder);
    if (FInfo.Simulation)
        l << QStringLiteral(
            "Simulação: a conversão foi feita numa cópia temporária do destino, apagada ao fim; o "
            "destino não foi alterado.");
    l << QStringLiteral("Tabelas: ") + FInfo.Tables.join(QStringLiteral(", "));
    // Until the run has ended the journal may still hold an earlier run: it is not read.
    if (!FFinished) {
        // This is the text the constructor writes: header facts, the unfinished notice and the
        // file list, with nothing taken from the journal.
        l << QStringLiteral("Resultado: a conversão não chegou ao fim.")
          << QStringLiteral(
                 "Este resumo é refeito quando a conversão termina. Se ficar assim, a conversão foi "
                 "interrompida antes do fim; as planilhas desta pasta têm o que ela fez até ali.")
          << QString() << FileList();
        return l.join(u'\n') + u'\n';
    }
    if (const QString conjunto = FJournal.TextCharacterSetNote(); !conjunto.isEmpty())
        l << conjunto;
    // Three outcomes are checked in order: not ended, refused, ended. An ended run that did not
    // succeed adds the note on what stayed in the destination.
    if (!FJournal.Ended()) {
        l << QStringLiteral("Resultado: a conversão não chegou ao fim.");
    } else if (FJournal.Refused()) {
        l << QStringLiteral("Resultado: ") + RefusalNote() << FJournal.Outcome();
    } else {
        l << QStringLiteral("Resultado: ") + FJournal.Outcome();
        if (!FJournal.Succeeded())
            l << FailureNote(FInfo.Simulation, FJournal.AnyCommitted());
    }
    // What the read-back found (its line once: an outcome that warns has it).
    if (FReadBack) {
        const QStringList lines = FReadBack->SummaryLines();
        // The read-back's first line is dropped when the outcome text already contains it, so a
        // warning outcome and the read-back do not say the same thing twice.
        l << lines.mid(FJournal.Outcome().contains(lines.first()) ? 1 : 0);
        l << FReadBack->DifferenceLines();
    }
    l << QString();

    const std::vector<QString>& tables = FJournal.Tables();
    // With no tables, both the per-table row counts and the code lines are left out.
    if (tables.empty()) {
        l << QStringLiteral("Nenhuma linha da origem foi convertida.");
    } else {
        l << QStringLiteral("Linhas de cada tabela da origem (lidas = gravadas + não gravadas):");
        for (const QString& t : tables) {
            l << QStringLiteral("  %1: ").arg(t) + TReportPage::Account(FJournal.Counts(t), true);
        }
        l << QString() << QStringLiteral("Códigos no destino (%1):").arg(kCodes);
        for (const QString& t : tables) {
            const TRunJournal::TTableCounts c = FJournal.Counts(t);
            // A source table with no code-mapped event shows "?" as its destination.
            const auto to = FMappedTo.find(t);
            l << QStringLiteral(
                     "  %1 -> %2: %3 iguais aos da origem, %4 só com zeros à esquerda, %5 cortados ou "
                     "limpos")
                     .arg(t, to == FMappedTo.end() ? QStringLiteral("?") : to->second, Number(c.Unchanged),
                          Number(c.Padded), Number(c.Changed));
        }
    }
    l << QString();

    l << QStringLiteral("Documentos a conferir no sistema novo (%1): %2").arg(kFindings).arg(FJournal.FindingTotal());
    for (const QString& t : tables)
        for (const auto& [column, n] : FJournal.FindingColumns(t))
            l << QStringLiteral("  %1.%2: %3").arg(t, column).arg(n);
    l << QStringLiteral("Valores ajustados ao conjunto de caracteres do destino (%1): %2")
             .arg(kFitted)
             .arg(FJournal.FittedTotal());
    for (const QString& t : tables)
        for (const auto& [column, n] : FJournal.FittedColumns(t))
            l << QStringLiteral("  %1.%2: %3").arg(t, column).arg(n);
    // Per-table counts of created references are summed for the heading, then listed one per
    // table.
    int created = 0;
    for (const auto& [table, n] : FJournal.CreatedReferences())
        created += n;
    l << QStringLiteral("Cadastros de apoio criados (%1): %2").arg(kCreated).arg(created);
    for (const auto& [table, n] : FJournal.CreatedReferences())
        l << QStringLiteral("  %1: %2").arg(table).arg(n);
    l << QStringLiteral("Avisos das buscas (%1): %2").arg(kWarnings).arg(FJournal.WarningTotal());
    l << QStringLiteral("Cidades encontradas com outra grafia (%1): %2")
             .arg(kWarnings)
             .arg(FJournal.RespelledTotal(TConversao::TabelaCidades().Tabela));
    l << QStringLiteral("Grupos encontrados com outra grafia (%1): %2")
             .arg(kWarnings)
             .arg(FJournal.RespelledTotal(TConversao::TabelaGrupos().Tabela));
    // Shown whenever skipping rejected rows was on, even at zero, or whenever some rows were
    // rejected.
    if (FJournal.SkipRejected() || FJournal.RejectedTotal() > 0)
        l << QStringLiteral("Linhas recusadas pelo destino e deixadas de fora (%1): %2")
                 .arg(kSkipped)
                 .arg(FJournal.RejectedTotal());
    l << QStringLiteral("Registros que ficariam com o mesmo código no destino (%1): %2")
             .arg(kCollisions)
             .arg(FJournal.CollisionTotal());
    l << QStringLiteral("Linhas do destino que não vêm da origem (%1): %2").arg(kDeleted).arg(FJournal.DeletedTotal());
    for (const QString& fate : FJournal.DeletedFates(FInfo.Simulation))
        l << QStringLiteral("  ") + fate;
    // The copy's path is printed only when some rows were deleted and a place has been set.
    if (FJournal.DeletedTotal() > 0 && !FDeletedKeptIn.isEmpty())
        l << QStringLiteral("  Cópia de segurança que as guarda: ") + FDeletedKeptIn;
    l << QString();

    l << FileList();
    if (!FError.isEmpty())
        l << QString() << QStringLiteral("Atenção: o relatório está incompleto, porque ") + FError;
    return l.join(u'\n') + u'\n';
}

QStringList TRunReport::TerminalLines() const
{
    QStringList l;
    if (FInfo.Simulation)
        l << QStringLiteral(
            "Simulação: a conversão foi feita numa cópia temporária do destino; o destino não foi "
            "alterado.");
    QStringList columns;
    for (const QString& t : FJournal.Tables())
        for (const auto& [column, n] : FJournal.FindingColumns(t))
            columns << QStringLiteral("%1.%2 %3").arg(t, column).arg(n);
    // The total always prints; per-column counts follow in parentheses only when some column has
    // findings, for example "3 (CLIENTES.CPF 3)".
    l << QStringLiteral("Documentos a conferir no sistema novo: %1%2")
             .arg(FJournal.FindingTotal())
             .arg(columns.isEmpty() ? QString() : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')');
    QStringList created;
    for (const auto& [table, n] : FJournal.CreatedReferences())
        created << QStringLiteral("%1 %2").arg(table).arg(n);
    // Unlike the summary, lines with nothing to say are left out here. Findings and changed codes
    // are the exceptions and always print.
    if (!created.isEmpty())
        l << QStringLiteral("Cadastros de apoio criados: ") + created.join(QStringLiteral(", "));
    int changed = 0;
    // Changed codes are summed over every journaled table for a single figure.
    for (const QString& t : FJournal.Tables())
        changed += FJournal.Counts(t).Changed;
    l << QStringLiteral("Códigos cortados ou limpos no destino: %1").arg(changed);
    if (FJournal.WarningTotal() > 0)
        l << QStringLiteral("Avisos das buscas: %1").arg(FJournal.WarningTotal());
    if (const int cidades = FJournal.RespelledTotal(TConversao::TabelaCidades().Tabela); cidades > 0)
        l << QStringLiteral("Cidades encontradas com outra grafia: %1 (veja %2)").arg(cidades).arg(kWarnings);
    if (const int grupos = FJournal.RespelledTotal(TConversao::TabelaGrupos().Tabela); grupos > 0)
        l << QStringLiteral("Grupos encontrados com outra grafia: %1 (veja %2)").arg(grupos).arg(kWarnings);
    if (FJournal.RejectedTotal() > 0)
        l << QStringLiteral("Linhas recusadas pelo destino e deixadas de fora: %1 (veja %2)")
                 .arg(FJournal.RejectedTotal())
                 .arg(kSkipped);
    if (FJournal.DeletedTotal() > 0)
        l << QStringLiteral("Linhas do destino que não vêm da origem: %1 (veja %2)")
                 .arg(FJournal.DeletedFates(FInfo.Simulation).join(QStringLiteral("; ")), kDeleted);
    if (const QString conjunto = FJournal.TextCharacterSetNote(); !conjunto.isEmpty())
        l << conjunto;
    if (ServerDestination(FInfo.Destination))
        l << QStringLiteral("O destino está num servidor: o relatório foi gravado na pasta indicada abaixo.");
    if (!FError.isEmpty())
        l << QStringLiteral("Atenção: o relatório está incompleto, porque ") + FError;
    l << QStringLiteral("Relatório da conversão: ") + FFolder;
    // The page's path is printed only when its final write succeeded.
    if (FPageWritten)
        l << QStringLiteral("Página do relatório: ") + PagePath();
    return l;
}
