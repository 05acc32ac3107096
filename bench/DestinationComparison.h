#pragma once

#include <QString>
#include <QStringList>

// The differences between two databases of the same schema, table by table,
// row by row and column by column (every user table, rows in the order of all
// their columns, numbers and dates to the last bit); empty when they hold the
// same. Columns named in ignore ("TABLE.COLUMN") are left out; at most
// maxDifferences are listed.
QStringList CompareDatabases(const QString& a, const QString& b, const QStringList& ignore = {},
                             int maxDifferences = 20);
