#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "base/DestinationTable.h"

class TIBDatabase;
class ConversionUi;
class TRunSpeedups;
class TSourceRow;

// Where the text of one source column the driver reads as text is written:
// every destination column it feeds ("CLIENTE.NOME"), directly or through a
// lookup's search. The text is fitted to what all of them hold.
struct TTextDestination {
    QString SourceColumn;
    QStringList DestinationColumns;
};
using TTextDestinations = std::vector<TTextDestination>;

// Receives a source row and the destination key it becomes.
using TKeyVisitor = std::function<void(const TSourceRow& row, const QString& key)>;
// The destination key of one source row; nothing for a row the run skips
// (by the driver's own rule, the one its row loop applies).
using TRowKey = std::function<std::optional<QString>(const TSourceRow& row)>;

// The destination key a table's conversion makes of each source row: before
// anything is emptied, the run looks for rows that would meet under one key
// (codes are cut and padded on the way) and refuses to start when some do.
struct TDriverKeys {
    QString DestinationTable;  // PRODUTO
    QString Column;            // CODPROD
    QString SourceColumn;      // CODIGO: the source's key, named with each colliding row
    // What names a destination row of the table (NOME, DESCRICAO), and one and
    // several of them in the user's words ("cliente", "clientes"): the rows
    // the run deletes that no source row writes again are told by these.
    QString NameColumn;
    QString One;
    QString Many;
    // The key the converter's own setters make of a source row (the driver's
    // fixed query, read as the run reads it), one converter for a whole pass
    // over the source; a row the driver leaves out has none, decided by the
    // same function of the driver that its row loop calls. Empty: no check.
    std::function<TRowKey(TIBDatabase& destino, ConversionUi& ui)> KeyOf;
};

// What a table's conversion needs of the two databases, checked before
// anything is emptied.
struct TDriverRequirements {
    QString SourceTable;  // e.g. GRUPO_PRODUTOS
    QString SourceQuery;  // the driver's fixed SELECT
    // The destination columns of each source column read as text.
    TTextDestinations TextDestinations;
    // Every destination table the conversion writes, with the columns it names.
    std::vector<TDestinationTable> DestinationTables;
    // The destination statements the conversion runs, to be prepared (not run)
    // on the destination before anything is emptied.
    std::function<QStringList(TIBDatabase& destino, ConversionUi& ui)> DestinationStatements;
    // About how many bytes the destination's file grows per source row (the
    // rows written, their indexes, the reference rows they ask for), measured
    // on the generated samples with some room to spare: the run asks for that
    // much free space before anything is emptied.
    int BytesPerRow = 0;
};

// One table's conversion as the program knows it: the one registration from
// which the run controller, the command line and the window take their tables.
struct TConversionDriver {
    QString Param;        // its name in the parameter list: CLIENTES, FORNECEDORES, GRUPOSPRODUTOS, PRODUTOS
    QString Name;         // what the command line takes and prints: clientes, fornecedores, grupos, produtos
    QStringList Aliases;  // other spellings the command line accepts
    QString CheckBox;     // object name of the window's box: chkClientes, ...
    TDriverRequirements Requirements;
    TDriverKeys Keys;
    // The conversion itself, with the run's speedups to ask before the databases.
    std::function<void(TIBDatabase& origem, TIBDatabase& destino, ConversionUi& ui, TRunSpeedups& aceleracoes)> Run;
};
