#pragma once

#include <QString>
#include <QStringList>
#include <map>

// Every user table of a database with every row, each row its columns' values
// as text joined by "|" (NULL as <null>), rows sorted: two databases hold the
// same data exactly when their dumps are equal, whatever order the rows were
// written in.
using TDatabaseDump = std::map<QString, QStringList>;

// Attaches the file (or server name) in a connection of its own and reads it.
// The columns the destination's own triggers stamp with the time of the write
// (PRODUTO.DATA_ULT_ALTERACAO) read <hora da gravação>: two runs a second
// apart wrote the same data.
TDatabaseDump DumpDatabase(const QString& path, const QString& password = QString());

// The first difference between two dumps in words ("" when equal): the table,
// and a row only one of them holds.
QString FirstDifference(const TDatabaseDump& expected, const TDatabaseDump& actual);
