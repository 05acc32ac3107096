#pragma once

#include <QString>
#include <vector>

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

    // The row's number in the source query, from 1.
    int Number() const { return FNumber; }
    // The row's key as the source holds it (for messages and reports).
    QString Key() const;
    // The driver does not write this row; the reason goes to the journal.
    void Skip(const QString& reason);
    bool Skipped() const { return FSkipped; }

    // The loop moves the row on.
    void MoveTo(int number);

private:
    TIBQuery& FQuery;
    QString FTable;
    QString FKeyColumn;
    TTextFitter FFitter;
    TRunJournal& FJournal;
    int FNumber = 0;
    bool FSkipped = false;
    mutable std::vector<std::pair<QString, const TField*>> FFields;
};
