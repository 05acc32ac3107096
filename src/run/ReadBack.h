#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/DestinationTable.h"

class ConversionUi;
class TIBDatabase;
class TWrittenRowLog;

// One difference between what a run wrote and what the destination holds.
struct TReadBackDifference {
    QString Table;
    QString Key;      // the key's values, " / " between them
    QString Column;   // empty for a row missing or one too many
    QString Written;  // the value bound, as a person reads it
    QString Stored;   // the value the destination holds
    QString Reason;   // "alterado pelo destino", "linha ausente", "linha a mais"
};

// What the read-back found.
struct TReadBackResult {
    static constexpr int kFirst = 20;  // differences kept for the screens and the page

    bool Ran = false;   // the run came to its read-back (false: it failed first, or wrote no table)
    bool Done = false;  // every table was read back
    bool Off = false;   // the run was asked not to read back
    QString Failure;    // why it could not read back (Done false)
    qint64 RowsRead = 0;
    int Differences = 0;
    int Changed = 0, Missing = 0, Extra = 0;
    std::vector<TReadBackDifference> First;  // the first kFirst
    // Columns the run left out, which the destination fills by itself
    // (TABLE.COLUMN): not compared.
    QStringList NotCompared;
    // Tables the run wrote that have no key: not read back.
    QStringList Unkeyed;
    QString File;  // conferencia.csv, when it was written
    double Seconds = 0;

    // "Conferência: 12 linhas relidas, nenhuma diferença", or how many differ,
    // or why there was none. No closing full stop.
    QString Line() const;
    // Line(), then the columns not compared and the tables not read back.
    QStringList SummaryLines() const;
    // The first differences, one line each ("  CLIENTE 00000002 NOME:
    // alterado pelo destino (gravado "A", no destino "B")"), then how many more.
    QStringList DifferenceLines() const;
};

// Reads back from db every row written recorded and compares each column
// with the value bound for it, by the table's key: a value stored otherwise,
// a row that is not there, and in a table the run emptied a row it did not
// write are differences, each written to csvPath (none when empty).
// described: the tables as the conversions describe them, whose columns no
// row named are the ones the destination fills itself.
TReadBackResult ReadBack(TIBDatabase& db, TWrittenRowLog& written, const std::vector<TDestinationTable>& described,
                         const QString& csvPath, ConversionUi& ui);
