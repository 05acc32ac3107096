#pragma once

#include <QString>
#include <vector>

class TIBQuery;

struct TStoredColumn {
    QString Name;
    int Type = 0;  // RDB$FIELD_TYPE
};

// Field types of the system tables.
constexpr int kFieldFloat = 10, kFieldDouble = 27, kFieldDate = 12, kFieldTime = 13, kFieldTimestamp = 35,
              kFieldBlob = 261;

// The stored (not computed) columns of a table, in their order, read through
// q in its transaction.
std::vector<TStoredColumn> StoredColumns(TIBQuery& q, const QString& table);
