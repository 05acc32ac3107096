/*
 * Lists a table's stored columns with their field types by querying the system tables through q,
 * in field-position order, leaving q closed. A column with computed BLR is left out.
 */
#include "bench/StoredColumns.h"

#include "db/IBQuery.h"

std::vector<TStoredColumn> StoredColumns(TIBQuery& q, const QString& table)
{
    // Closes first, so the new SQL can be set even when the caller left q open.
    q.Close();
    q.SQL().SetText(
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL "
                       "ORDER BY RF.RDB$FIELD_POSITION"));
    q.ParamByName(QStringLiteral("T")).SetAsString(table);
    q.Open();
    std::vector<TStoredColumn> columns;
    for (; !q.Eof(); q.Next())
        columns.push_back({q.Fields(0).AsString(), int(q.Fields(1).AsInteger())});
    q.Close();
    return columns;
}
