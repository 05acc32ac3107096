#pragma once

#include <QString>
#include <QStringList>

// What a table's conversion needs of the two databases, checked before
// anything is emptied.
struct TDriverRequirements {
    QString SourceTable;                // e.g. GRUPO_PRODUTOS
    QString SourceQuery;                // the driver's fixed SELECT
    QStringList DestinationTables;      // every destination table it writes
    QStringList DestinationStatements;  // fixed destination statements it runs (prepared, not run)
};
