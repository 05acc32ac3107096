#pragma once

#include <QString>
#include <vector>

#include "base/DocumentChecks.h"
#include "base/TextFitting.h"

class TIBQuery;
class TField;
class TRunJournal;

// The current row of a driver's source query, as the driver's mapping reads
// it: every text arrives fitted to the destination's character set, and
// whatever had to change is written down in the run's journal.
class TSourceRow {
public:
    TSourceRow(TIBQuery& query, QString table, QString keyColumn, TTextFitter fitter, TRunJournal& journal);

    // The column's regional text (AsString), fitted to the destination.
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
    // Checks a document as the converter stores it (never changing it); what
    // is wrong is reported under the source column.
    void Check(DocumentChecks::TDocumentKind kind, const QString& column, const QString& value);
    // A value the converter could not store as the source gave it (value as
    // read, problem saying what was stored instead); reported as a finding.
    void Finding(const QString& column, const QString& value, const QString& problem);

    // The loop moves the row on.
    void MoveTo(int number);
    // The loop has seen the row written: its code and findings go to the
    // journal now, so that a skipped or failed row reports neither.
    void Written();

private:
    struct TFinding {
        QString Column;
        QString Value;
        QString Problem;
    };

    TIBQuery& FQuery;
    QString FTable;
    QString FKeyColumn;
    TTextFitter FFitter;
    TRunJournal& FJournal;
    int FNumber = 0;
    bool FSkipped = false;
    QString FDestinationTable;
    QString FCode;
    bool FMapped = false;
    std::vector<TFinding> FFindings;  // of the current row only
    mutable std::vector<std::pair<QString, const TField*>> FFields;
};
