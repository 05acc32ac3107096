#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "base/DocumentChecks.h"
#include "base/TextFitting.h"

class TIBQuery;
class TField;
class TRunJournal;

// The current row of a driver's source query, as the driver's mapping reads
// it: every text arrives fitted to the character sets of the destination
// columns it feeds, and whatever had to change is written down in the run's
// journal.
class TSourceRow {
public:
    TSourceRow(TIBQuery& query, QString table, QString keyColumn, TTextFitters fitters, TRunJournal& journal);

    // The column's regional text (AsString), fitted to its destination
    // columns; read (and any fitting journaled) once per row.
    QString Text(const QString& column) const;
    // The column itself, for numbers and NULL tests.
    const TField& Field(const QString& column) const;

    const QString& Table() const { return FTable; }
    // The row's number in the source query, from 1.
    int Number() const { return FNumber; }
    // The row's key as the source holds it (for messages and reports).
    QString Key() const;
    // The driver does not write this row; the reason goes to the journal.
    void Skip(const QString& reason);
    bool Skipped() const { return FSkipped; }

    // The destination key the converter's setter made of this row's key,
    // for the run's code map.
    void MapsTo(const QString& destinationTable, const QString& code);
    // Checks a document as the converter stores it (value) and what it made
    // of the text the source held (source), never changing either; what is
    // wrong is reported under the source column with both texts.
    void Check(DocumentChecks::TDocumentKind kind, const QString& column, const QString& source, const QString& value);
    // The same for the column's text as this row gives it.
    void Check(DocumentChecks::TDocumentKind kind, const QString& column, const QString& value);
    // A value the converter could not store as the source gave it (source),
    // with what it stored instead and why; reported as a finding.
    void Finding(const QString& column, const QString& source, const QString& value, const QString& problem);

    // The row's own writes, once its lookups are done. Under the loop's write
    // guard (the run skips the rows the destination refuses), a refused row
    // leaves none of them behind, reset() clears the converters' records as
    // their write would have, and the row is reported as not written with the
    // server's message; the reference rows its lookups created stay. Without
    // the guard, and for any other failure, the failure travels on.
    void Write(const std::function<void()>& write, const std::function<void()>& reset);
    // Runs write so that a refusal of the destination leaves nothing of it,
    // and then gives the destination's message.
    using TWriteGuard = std::function<std::optional<QString>(const std::function<void()>& write)>;
    void SetWriteGuard(TWriteGuard guard) { FWriteGuard = std::move(guard); }

    // The loop moves the row on.
    void MoveTo(int number);
    // The loop has seen the row written: its code and findings go to the
    // journal now, so that a skipped or failed row reports neither.
    void Written();

private:
    struct TFinding {
        QString Column;
        QString Source;
        QString Value;
        QString Problem;
    };

    // A column of the query as the driver names it, looked up once.
    struct TColumnSlot {
        QString Name;
        const TField* Field;
        TTextFitter Fitter;
        int Row = 0;  // the row whose text Fitted holds
        QString Fitted;
    };
    TColumnSlot& Slot(const QString& column) const;

    TIBQuery& FQuery;
    QString FTable;
    QString FKeyColumn;
    TTextFitters FFitters;
    TRunJournal& FJournal;
    int FNumber = 0;
    bool FSkipped = false;
    QString FDestinationTable;
    QString FCode;
    bool FMapped = false;
    std::vector<TFinding> FFindings;         // of the current row only
    mutable std::deque<TColumnSlot> FSlots;  // slots stay where they are as others are added
    TWriteGuard FWriteGuard;
};
