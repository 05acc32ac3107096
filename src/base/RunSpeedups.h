#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "base/EspelhoReferencia.h"
#include "base/NomesFornecedores.h"
#include "db/AccessSettings.h"
#include "db/IBQuery.h"
#include "db/MirrorGuard.h"

class TIBDatabase;
class TIBTransaction;
struct TTabelaReferencia;

// Which speedups a conversion run uses: the defaults are what the program
// runs with; the benchmark and the equivalence tests compare them with the
// plain way (WithoutSpeedups). The access layer's part (how a connection
// keeps fetched rows) goes to both connections for the run's duration.
struct TSpeedupSettings : TAccessSettings {
    // The lookups and the products' supplier search answer from the tables
    // they search, read once per destination transaction, wherever the
    // database's answer could not differ; the database answers the rest.
    bool ReferenceCopies = true;
    // The source rows the check for colliding codes reads are kept for the
    // table's conversion, which then does not read the source again.
    bool ReadSourceOnce = true;

    // Every lookup asked of the database, every fetched row kept in memory,
    // the source read by every pass.
    static TSpeedupSettings WithoutSpeedups();
};

// What one conversion run keeps so as to ask the databases less, in one
// place: the run controller makes one per run and lends it to the checks,
// the drivers and their lookups, which ask it before they ask a database.
// Each speedup answers only where the database's answer could not differ,
// and a speedup switched off in the settings answers nothing.
class TRunSpeedups {
public:
    // writtenTables: the tables the run writes, from the drivers'
    // registration: a trigger of theirs that runs statements of its own
    // making could change a table read once. Empty: the triggers of every
    // table of the destination count.
    explicit TRunSpeedups(const TSpeedupSettings& settings = {}, QStringList writtenTables = {});
    TRunSpeedups(const TRunSpeedups&) = delete;
    TRunSpeedups& operator=(const TRunSpeedups&) = delete;

    const TSpeedupSettings& Settings() const { return FSettings; }
    const QStringList& WrittenTables() const { return FWrittenTables; }

    // The reference table (cities, groups, countries, client classes,
    // locations) read into memory in the transaction, once per transaction;
    // nothing while the database must answer.
    TEspelhoReferencia* ReferenceTable(TIBDatabase& destino, TIBTransaction* transacao,
                                       const TTabelaReferencia& tabela);
    // Whether the unit is in UNIDADES, from the table read once per
    // transaction under the same rules (TMirrorGuard); nothing while the
    // database must answer.
    std::optional<bool> HasUnit(TIBDatabase& destino, TIBTransaction* transacao, const QString& unidade);
    // A unit the lookup inserted itself, once the database took it.
    void UnitInserted(const QString& unidade);
    // After a failed insert: the units read are the database's again.
    void ForgetUnits();
    // The suppliers' names and codes of the destination, read now in its
    // current transaction (nothing is read with the copies off, and then
    // nothing is answered).
    TNomesFornecedores& SupplierNames(TIBDatabase& destino);

    // Sets the statement on query and opens it: the rows an earlier pass of
    // the run read of the same statement in the same transaction (KeepSource)
    // when there are, else from the database.
    TIBQuery& OpenSource(TIBQuery& query, const QString& sql);
    // The rows of query, read to its end, kept for the next OpenSource of its
    // statement (a later result of the statement replaces them); query is
    // closed then. Nothing is kept with ReadSourceOnce off.
    void KeepSource(TIBQuery& query);

private:
    struct TReferenceTableRead {
        TEspelhoReferencia Espelho;
        quint64 Transacao = 0;  // read once per transaction, answering or not
    };
    struct TUnitsRead {
        TMirrorGuard Guarda;
        QSet<QString> Unidades;  // without their blanks at the end
        quint64 Transacao = 0;
    };

    TSpeedupSettings FSettings;
    QStringList FWrittenTables;
    std::map<QString, TReferenceTableRead> FReferenceTables;  // by table
    TUnitsRead FUnits;
    TNomesFornecedores FSupplierNames;
    std::vector<TReadResult> FSourceRows;
};
