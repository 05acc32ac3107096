/*
 * Keeps the run's counters per source table and tallies per column, and hands each event to the
 * sink as it happens. A table gets its counters at its first mention, through CountsOf, which also
 * records the order of first mentions in FTables for the reports. Committed takes a snapshot of
 * counters and tallies; RolledBack brings them back to it, turning rows written since then into
 * Undone. Events already handed to the sink stay sent; TakenBackByRollback tells which kinds a
 * rollback takes back.
 */
#include "base/RunJournal.h"

#include <algorithm>

#include "base/SourceRow.h"
#include "base/TextRules.h"

namespace {

// The source code without blanks around it and without zeros in front.
QString WithoutLeadingZeros(const QString& code)
{
    // "  0042 " gives "42"; "000" gives the empty text.
    const QString t = TrimText(code);
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == u'0')
        ++i;
    return t.mid(i);
}

TRunJournal::TEvent Event(TRunJournal::TEventKind kind, const QString& table, int row, const QString& key)
{
    TRunJournal::TEvent e;
    e.Kind = kind;
    e.Table = table;
    e.Row = row;
    e.Key = key;
    return e;
}

}  // namespace

void TRunJournal::Clear()
{
    // FSink and FCommitSink are not touched here, so a journal cleared for the next run keeps
    // reporting to the same places.
    FTables.clear();
    FCounts.clear();
    FFitted.clear();
    FFindings.clear();
    FCreated.clear();
    FWarnings = 0;
    FRespelled.clear();
    FRespelledTexts.clear();
    FCollisions = 0;
    FDeleted.clear();
    FSkipRejected = false;
    FEnded = false;
    FSucceeded = false;
    FRefused = false;
    FOutcome.clear();
    FCommitted = TCommitted();
    FCommits = 0;
    FTextCharacterSet.clear();
    FTextCharacterSetDeclared = false;
    FCurrentRow = nullptr;
}

TRunJournal::TTableCounts& TRunJournal::CountsOf(const QString& table)
{
    // The first mention appends the table to FTables, so tables are reported in the order the run
    // first met them.
    auto it = FCounts.find(table);
    if (it == FCounts.end()) {
        FTables.push_back(table);
        it = FCounts.emplace(table, TTableCounts{}).first;
    }
    return it->second;
}

void TRunJournal::Increment(std::vector<std::pair<QString, int>>& counts, const QString& name)
{
    // A linear search keeps each name once and in the order it was first counted.
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
    if (it == counts.end())
        counts.emplace_back(name, 1);
    else
        ++it->second;
}

void TRunJournal::Emit(TEvent e)
{
    // Without a sink, events only change the counters.
    if (FSink)
        FSink(e);
}

void TRunJournal::TableStarted(const QString& table)
{
    // Creates the table's counters with nothing counted, so TableStates treats the table as
    // started even before its first row.
    CountsOf(table);
}

void TRunJournal::TableFinished(const QString& table)
{
    CountsOf(table).Finished = true;
}

QStringList TRunJournal::TableStates(const std::vector<std::pair<QString, QString>>& tables) const
{
    QStringList linhas;
    // Each pair is the name shown and the source table; a table never mentioned is untouched, a
    // finished one converted, and any other was emptied, its written and undone rows telling how
    // far it got (Written 5 and Undone 3 give "ficaram 5 e 3 foram desfeitas").
    for (const auto& [nome, origem] : tables) {
        const TTableCounts c = Counts(origem);
        if (std::find(FTables.begin(), FTables.end(), origem) == FTables.end())
            linhas << QStringLiteral("- %1: não foi convertida; está como estava.").arg(nome);
        else if (c.Finished)
            linhas << QStringLiteral("- %1: convertida (linhas gravadas: %2).").arg(nome, CountText(c.Written));
        else if (c.Written + c.Undone == 0)
            linhas << QStringLiteral("- %1: esvaziada pela conversão, que parou antes de gravar nela.").arg(nome);
        else if (c.Written == 0)
            linhas << (c.Undone == 1 ? QStringLiteral("- %1: esvaziada pela conversão; a linha que ela gravou foi "
                                                      "desfeita.")
                                           .arg(nome)
                                     : QStringLiteral("- %1: esvaziada pela conversão; as %2 linhas que ela gravou "
                                                      "foram desfeitas.")
                                           .arg(nome, CountText(c.Undone)));
        else
            linhas << QStringLiteral(
                          "- %1: esvaziada pela conversão; das linhas gravadas, ficaram %2 e %3 foram "
                          "desfeitas.")
                          .arg(nome, CountText(c.Written), CountText(c.Undone));
    }
    return linhas;
}

void TRunJournal::RowRead(const QString& table)
{
    ++CountsOf(table).Read;
}

void TRunJournal::RowWritten(const QString& table)
{
    ++CountsOf(table).Written;
}

void TRunJournal::RowFailed(const QString& table)
{
    ++CountsOf(table).Failed;
}

void TRunJournal::RowSkipped(const QString& table, int row, const QString& key, const QString& reason)
{
    ++CountsOf(table).Skipped;
    TEvent e = Event(TEventKind::Skipped, table, row, key);
    e.Reason = reason;
    Emit(std::move(e));
}

void TRunJournal::RowRejected(const QString& table, int row, const QString& key, const QString& message)
{
    // A refused row is counted both as Rejected and, through RowSkipped, as Skipped, its reason
    // prefixed with "recusada pelo destino: ".
    ++CountsOf(table).Rejected;
    RowSkipped(table, row, key, QStringLiteral("recusada pelo destino: ") + message);
}

void TRunJournal::TextFitted(const QString& table, int row, const QString& key, const QString& column,
                             const QString& before, const QString& after)
{
    // No counter grows here, but the table must exist in FTables for the reports.
    CountsOf(table);
    Increment(FFitted[table], column);
    TEvent e = Event(TEventKind::Fitted, table, row, key);
    e.Column = column;
    e.Before = before;
    e.After = after;
    Emit(std::move(e));
}

TRunJournal::TCodeChange TRunJournal::CodeChange(const QString& key, const QString& code)
{
    // Key "42" with code "0042" is Padded, key "ABC" with code "XYZ" is Changed; a blank key is
    // never Padded, since "" and "000" would both strip to the empty text.
    if (code == key)
        return TCodeChange::Unchanged;
    if (!TrimText(key).isEmpty() && WithoutLeadingZeros(code) == WithoutLeadingZeros(key))
        return TCodeChange::Padded;
    return TCodeChange::Changed;
}

void TRunJournal::CodeMapped(const QString& table, int row, const QString& key, const QString& destinationTable,
                             const QString& code)
{
    TTableCounts& counts = CountsOf(table);
    switch (CodeChange(key, code)) {
    case TCodeChange::Unchanged: ++counts.Unchanged; break;
    case TCodeChange::Padded: ++counts.Padded; break;
    case TCodeChange::Changed: ++counts.Changed; break;
    }
    TEvent e = Event(TEventKind::CodeMapped, table, row, key);
    e.DestinationTable = destinationTable;
    e.Code = code;
    Emit(std::move(e));
}

void TRunJournal::DocumentFinding(const QString& table, int row, const QString& key, const QString& column,
                                  const QString& source, const QString& value, const QString& problem,
                                  const QString& destinationTable, const QString& code)
{
    ++CountsOf(table).Findings;
    Increment(FFindings[table], column);
    TEvent e = Event(TEventKind::Finding, table, row, key);
    e.Column = column;
    e.Before = source;
    e.After = value;
    e.Reason = problem;
    e.DestinationTable = destinationTable;
    e.Code = code;
    Emit(std::move(e));
}

void TRunJournal::KeyCollision(const QString& table, int row, const QString& key, const QString& destinationTable,
                               const QString& code)
{
    // Collisions are counted for the whole run, not per table, and a rollback leaves the count as
    // it is.
    ++FCollisions;
    TEvent e = Event(TEventKind::KeyCollision, table, row, key);
    e.DestinationTable = destinationTable;
    e.Code = code;
    Emit(std::move(e));
}

void TRunJournal::DestinationRowDeleted(const QString& table, const QString& destinationTable, const QString& key,
                                        const QString& name)
{
    // One entry per destination table, created with its source table at its first deletion; the
    // event carries row 0, no source key, and the deleted row's key in Code.
    auto it = std::find_if(FDeleted.begin(), FDeleted.end(),
                           [&](const TDeletedRows& d) { return d.DestinationTable == destinationTable; });
    if (it == FDeleted.end())
        it = FDeleted.insert(FDeleted.end(), TDeletedRows{table, destinationTable, 0});
    ++it->Count;
    TEvent e = Event(TEventKind::Deleted, table, 0, QString());
    e.DestinationTable = destinationTable;
    e.Code = key;
    e.Description = name;
    Emit(std::move(e));
}

int TRunJournal::DeletedTotal() const
{
    int total = 0;
    for (const TDeletedRows& d : FDeleted)
        total += d.Count;
    return total;
}

QStringList TRunJournal::DeletedFates(bool simulation) const
{
    QStringList lines;
    for (const TDeletedRows& rows : FDeleted) {
        const bool one = rows.Count == 1;
        QString fate;
        // The order counts: a refused run deleted nothing at all, then a table whose conversion
        // never started kept its rows, and only then does a simulation or a real run decide the
        // wording.
        if (FRefused)
            fate = one ? QStringLiteral("não apagada: a conversão não foi feita")
                       : QStringLiteral("não apagadas: a conversão não foi feita");
        else if (std::find(FTables.begin(), FTables.end(), rows.Table) == FTables.end())
            // Its conversion empties the table just before reading the source.
            fate = one ? QStringLiteral("não apagada: a conversão desta tabela não começou")
                       : QStringLiteral("não apagadas: a conversão desta tabela não começou");
        else if (simulation)
            fate = one ? QStringLiteral("seria apagada numa conversão de verdade")
                       : QStringLiteral("seriam apagadas numa conversão de verdade");
        else
            fate = one ? QStringLiteral("apagada") : QStringLiteral("apagadas");
        lines << QStringLiteral("%1: %2 %3").arg(rows.DestinationTable).arg(rows.Count).arg(fate);
    }
    return lines;
}

void TRunJournal::LookupWarning(const QString& destinationTable, const QString& message)
{
    ++FWarnings;
    TEvent e = Event(TEventKind::Warning, QString(), 0, QString());
    // With no row being converted, the warning has no table, row 0 and no key.
    if (FCurrentRow) {
        e.Table = FCurrentRow->Table();
        e.Row = FCurrentRow->Number();
        e.Key = FCurrentRow->Key();
    }
    e.DestinationTable = destinationTable;
    e.Reason = message;
    Emit(std::move(e));
}

void TRunJournal::LookupRespelled(const QString& destinationTable, const QString& message)
{
    // Each distinct table and message pair counts once for the table, joined by a newline; the
    // warning itself is emitted every time.
    if (!FRespelledTexts.contains(destinationTable + u'\n' + message)) {
        FRespelledTexts.insert(destinationTable + u'\n' + message);
        ++FRespelled[destinationTable];
    }
    LookupWarning(destinationTable, message);
}

int TRunJournal::RespelledTotal(const QString& destinationTable) const
{
    const auto it = FRespelled.find(destinationTable);
    return it == FRespelled.end() ? 0 : it->second;
}

void TRunJournal::ReferenceCreated(const QString& destinationTable, const QString& code, const QString& description)
{
    Increment(FCreated, destinationTable);
    TEvent e = Event(TEventKind::ReferenceCreated, QString(), 0, QString());
    if (FCurrentRow) {
        e.Table = FCurrentRow->Table();
        e.Row = FCurrentRow->Number();
        e.Key = FCurrentRow->Key();
    }
    e.DestinationTable = destinationTable;
    e.Code = code;
    e.Description = description;
    Emit(std::move(e));
}

void TRunJournal::SetTextCharacterSet(const QString& name, bool declaredByDestination)
{
    FTextCharacterSet = name;
    FTextCharacterSetDeclared = declaredByDestination;
}

QString TRunJournal::TextCharacterSetNote() const
{
    // Nothing is said when the character set was never set.
    if (FTextCharacterSet.isEmpty())
        return {};
    return QStringLiteral("Texto gravado no destino em %1 (%2).")
        .arg(FTextCharacterSet, FTextCharacterSetDeclared
                                    ? QStringLiteral("o conjunto de caracteres do destino")
                                    : QStringLiteral("o destino não declara conjunto de caracteres"));
}

void TRunJournal::RunEnded(bool succeeded, const QString& message)
{
    FEnded = true;
    FSucceeded = succeeded;
    FOutcome = message;
}

void TRunJournal::RunRefused(const QString& message)
{
    // RunEnded runs first, and the refusal flag it leaves alone then makes DeletedFates report
    // that nothing was deleted.
    RunEnded(false, message);
    FRefused = true;
}

bool TRunJournal::TakenBackByRollback(TEventKind kind)
{
    // Skips, key collisions and deletions survive a rollback; every other kind of event is taken
    // back.
    return kind != TEventKind::Skipped && kind != TEventKind::KeyCollision && kind != TEventKind::Deleted;
}

void TRunJournal::Committed()
{
    ++FCommits;
    // The snapshot holds the per-table counters and every tally that RolledBack restores; FDeleted
    // and FCollisions are not part of it.
    FCommitted = {FCounts, FFitted, FFindings, FCreated, FWarnings, FRespelled, FRespelledTexts};
    if (FCommitSink)
        FCommitSink(true);
}

void TRunJournal::RolledBack()
{
    // Committed Written 10 and current Written 25 add 15 to Undone and bring Written back to 10; a
    // table missing from the snapshot keeps zero, so all its writes become undone and it is no
    // longer Finished. Read, Failed, Skipped and Rejected keep their current values.
    for (auto& [table, counts] : FCounts) {
        const auto it = FCommitted.Counts.find(table);
        const TTableCounts kept = it == FCommitted.Counts.end() ? TTableCounts{} : it->second;
        counts.Undone += counts.Written - kept.Written;
        counts.Written = kept.Written;
        counts.Finished = kept.Finished;
        counts.Unchanged = kept.Unchanged;
        counts.Padded = kept.Padded;
        counts.Changed = kept.Changed;
        counts.Findings = kept.Findings;
    }
    FFitted = FCommitted.Fitted;
    FFindings = FCommitted.Findings;
    FCreated = FCommitted.Created;
    FWarnings = FCommitted.Warnings;
    FRespelled = FCommitted.Respelled;
    FRespelledTexts = FCommitted.RespelledTexts;
    if (FCommitSink)
        FCommitSink(false);
}

TRunJournal::TTableCounts TRunJournal::Counts(const QString& table) const
{
    // An unknown table gives zero counters rather than creating them.
    const auto it = FCounts.find(table);
    return it == FCounts.end() ? TTableCounts{} : it->second;
}

std::vector<std::pair<QString, int>> TRunJournal::FittedColumns(const QString& table) const
{
    const auto it = FFitted.find(table);
    return it == FFitted.end() ? std::vector<std::pair<QString, int>>{} : it->second;
}

int TRunJournal::FittedTotal() const
{
    // Sums every column's count of every table.
    int total = 0;
    for (const auto& [table, columns] : FFitted)
        for (const auto& c : columns)
            total += c.second;
    return total;
}

int TRunJournal::RejectedTotal() const
{
    int total = 0;
    // Refusals of the whole run, summed over all tables.
    for (const auto& [table, counts] : FCounts)
        total += counts.Rejected;
    return total;
}

std::vector<std::pair<QString, int>> TRunJournal::FindingColumns(const QString& table) const
{
    const auto it = FFindings.find(table);
    return it == FFindings.end() ? std::vector<std::pair<QString, int>>{} : it->second;
}

int TRunJournal::FindingTotal() const
{
    // Findings of the whole run, summed over every column of every table.
    int total = 0;
    for (const auto& [table, columns] : FFindings)
        for (const auto& c : columns)
            total += c.second;
    return total;
}
