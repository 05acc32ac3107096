/*
 * Holds the source row a table's conversion is on. Drivers read its columns as text fitted to the
 * destination's character set, skip it or guard its writes, and note its destination code and
 * document findings, which Written hands to the run journal. Each column's field and fitter are
 * found once and kept in a slot, and the slot caches the fitted text of the row it was last read
 * in. MoveTo must come before each row, because it clears the skip, the mapping and the findings.
 */
#include "base/SourceRow.h"

#include "base/RunJournal.h"
#include "db/IBQuery.h"

TSourceRow::TSourceRow(TIBQuery& query, QString table, QString keyColumn, TTextFitters fitters, TRunJournal& journal)
    : FQuery(query),
      FTable(std::move(table)),
      FKeyColumn(std::move(keyColumn)),
      FFitters(std::move(fitters)),
      FJournal(journal)
{
}

// Slots are searched by name; a column not met yet is looked up in the query once and gets its
// fitter, with Row 0 meaning no text is cached.
TSourceRow::TColumnSlot& TSourceRow::Slot(const QString& column) const
{
    for (TColumnSlot& slot : FSlots)
        if (slot.Name == column)
            return slot;
    const TField& field = FQuery.FieldByName(column);
    FSlots.push_back({column, &field, FFitters.For(column), 0, {}});
    return FSlots.back();
}

const TField& TSourceRow::Field(const QString& column) const
{
    return *Slot(column).Field;
}

QString TSourceRow::Text(const QString& column) const
{
    TColumnSlot& slot = Slot(column);
    // Repeated reads of a column within one row reuse the fitted text, so the fitting is journaled
    // once per row; row 0 (before any MoveTo) never caches.
    if (slot.Row == FNumber && FNumber > 0)
        return slot.Fitted;
    const QString text = slot.Field->AsString();
    const QString fitted = slot.Fitter.Fit(text);
    if (fitted != text)
        FJournal.TextFitted(FTable, FNumber, Key(), column, text, fitted);
    slot.Row = FNumber;
    slot.Fitted = fitted;
    return fitted;
}

QString TSourceRow::Key() const
{
    return FKeyColumn.isEmpty() ? QString() : Field(FKeyColumn).AsString();
}

void TSourceRow::Skip(const QString& reason)
{
    // A second Skip of the same row journals nothing.
    if (FSkipped)
        return;
    FSkipped = true;
    FJournal.RowSkipped(FTable, FNumber, Key(), reason);
}

void TSourceRow::Write(const std::function<void()>& write, const std::function<void()>& reset)
{
    // Without a guard the write runs directly.
    if (!FWriteGuard) {
        write();
        return;
    }
    // A message means the destination refused the writes: reset clears the converters, and the row
    // is counted as rejected instead of written.
    const std::optional<QString> refusal = FWriteGuard(write);
    if (!refusal)
        return;
    reset();
    FSkipped = true;
    FJournal.RowRejected(FTable, FNumber, Key(), *refusal);
}

void TSourceRow::MapsTo(const QString& destinationTable, const QString& code)
{
    FDestinationTable = destinationTable;
    FCode = code;
    FMapped = true;
}

void TSourceRow::Check(DocumentChecks::TDocumentKind kind, const QString& column, const QString& source,
                       const QString& value)
{
    // Findings wait for Written, so a skipped row reports none.
    if (const auto problem = DocumentChecks::Problem(kind, source, value))
        FFindings.push_back({column, source, value, *problem});
}

void TSourceRow::Check(DocumentChecks::TDocumentKind kind, const QString& column, const QString& value)
{
    // The source text is the column's fitted text.
    Check(kind, column, Text(column), value);
}

void TSourceRow::Finding(const QString& column, const QString& source, const QString& value, const QString& problem)
{
    FFindings.push_back({column, source, value, problem});
}

void TSourceRow::MoveTo(int number)
{
    FNumber = number;
    FSkipped = false;
    FMapped = false;
    FFindings.clear();
}

void TSourceRow::Written()
{
    FJournal.RowWritten(FTable);
    // A row with no code mapped and no findings is only counted as written.
    if (!FMapped && FFindings.empty())
        return;
    const QString key = Key();
    if (FMapped)
        FJournal.CodeMapped(FTable, FNumber, key, FDestinationTable, FCode);
    for (const TFinding& f : FFindings)
        FJournal.DocumentFinding(FTable, FNumber, key, f.Column, f.Source, f.Value, f.Problem, FDestinationTable,
                                 FCode);
}
