#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/DestinationTable.h"

class TIBDatabase;
class ConversionUi;

// What a table's conversion needs of the two databases, checked before
// anything is emptied.
struct TDriverRequirements {
    QString SourceTable;  // e.g. GRUPO_PRODUTOS
    QString SourceQuery;  // the driver's fixed SELECT
    // Every destination table the conversion writes, with the columns it names.
    std::vector<TDestinationTable> DestinationTables;
    // The destination statements the conversion runs, to be prepared (not run)
    // on the destination before anything is emptied.
    std::function<QStringList(TIBDatabase& destino, ConversionUi& ui)> DestinationStatements;
};

// One table's conversion as the program knows it: the one registration from
// which the run controller, the command line and the window take their tables.
struct TConversionDriver {
    QString Param;        // its name in the parameter list: CLIENTES, FORNECEDORES, GRUPOSPRODUTOS, PRODUTOS
    QString Name;         // what the command line takes and prints: clientes, fornecedores, grupos, produtos
    QStringList Aliases;  // other spellings the command line accepts
    QString CheckBox;     // object name of the window's box: chkClientes, ...
    TDriverRequirements Requirements;
    std::function<void(TIBDatabase& origem, TIBDatabase& destino, ConversionUi& ui)> Run;
};
