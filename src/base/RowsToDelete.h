#pragma once

#include <QString>
#include <vector>

// The destination's own rows a run is about to delete: of each table it
// empties, the rows whose key no source row becomes, so that nothing writes
// them again (what the shop typed into the new system since a trial run, or
// the sample rows of a new installation). Found before anything is emptied;
// the report lists every one of them, this holds the counts and the first rows.
struct TRowsToDelete {
    // Rows listed per table; the rest are counted.
    static constexpr int kListed = 1000;

    struct TRow {
        QString Key;
        QString Name;  // its name or description
    };
    struct TTable {
        QString SourceTable;       // CLIENTES: the table whose conversion empties it
        QString DestinationTable;  // CLIENTE
        QString One;               // "cliente"
        QString Many;              // "clientes"
        int Count = 0;
        std::vector<TRow> First;  // the first kListed, in the order of their keys
    };
    std::vector<TTable> Tables;  // those with such rows, in run order

    bool Empty() const { return Tables.empty(); }
    int Total() const;
    // "12 clientes e 1 produto".
    QString Counted() const;
    // More than one row: the sentences about them are in the plural.
    bool Several() const { return Total() > 1; }
    // "O destino tem 12 clientes que não vêm da origem e serão apagados. Continuar?"
    QString Question() const;
    // Why a run that was not to delete them did not start.
    QString Refusal() const;
    // Each table's rows, one a line under the table's name: key, then name.
    QString List() const;
};
