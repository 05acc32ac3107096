/*
 * Reads every user table of a database into a sorted text dump and finds the first place where two
 * dumps differ. DumpDatabase attaches a connection of its own and lists the tables that are
 * neither system relations nor views. It reads each of them with SELECT *, turns each row into
 * "|"-joined text, sorts the rows and stores them under the table's name. FirstDifference walks
 * the expected dump first and the actual one second, and returns at the first table that differs.
 */
#include "support/DatabaseDump.h"

#include <algorithm>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "support/Fixtures.h"

TDatabaseDump DumpDatabase(const QString& path, const QString& password)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    // An empty password falls back to kTestPassword. No user name is added to the parameters.
    db.Params() << QStringLiteral("password=") + (password.isEmpty() ? kTestPassword : password);
    TIBTransaction t(&db);
    // The query below is given no transaction of its own, so it runs in this default one.
    db.SetDefaultTransaction(&t);
    TIBQuery q(&db);
    // A NULL system flag counts as a user relation through COALESCE, a non-NULL view BLR marks a
    // view, and TRIM strips the padding of the relation names.
    q.SQL().SetText(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, "
                       "0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    q.Open();
    QStringList tables;
    for (; !q.Eof(); q.Next())
        tables << q.Fields(0).AsString();
    q.Close();
    // Keys have the form table '.' field, as built below: "PRODUTO" + '.' + "DATA_ULT_ALTERACAO"
    // matches, and so does no column of any other table.
    const QStringList stamped{QStringLiteral("PRODUTO.DATA_ULT_ALTERACAO")};
    TDatabaseDump dump;
    for (const QString& table : tables) {
        q.SQL().SetText(QStringLiteral("SELECT * FROM ") + table);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i) {
                if (stamped.contains(table + u'.' + q.Fields(i).FieldName()))
                    values << QStringLiteral("<hora da gravação>");
                else
                    values << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
            }
            rows << values.join(u'|');
        }
        q.Close();
        // Duplicate rows are kept, so the number of times a row repeats is part of the dump.
        std::sort(rows.begin(), rows.end());
        dump[table] = rows;
    }
    t.Commit();
    db.Close();
    return dump;
}

// Checks run in a fixed order: a table missing from actual, then a row of expected that actual
// lacks, then a row only actual has, then a difference in how often rows repeat, and finally a
// table only actual has.
QString FirstDifference(const TDatabaseDump& expected, const TDatabaseDump& actual)
{
    for (const auto& [table, rows] : expected) {
        const auto it = actual.find(table);
        if (it == actual.end())
            return QStringLiteral("table %1 is missing").arg(table);
        // Both lists are sorted, so equal lists mean the same rows with the same repeats.
        if (it->second == rows)
            continue;
        for (const QString& row : rows)
            if (!it->second.contains(row))
                return QStringLiteral("%1 (%2 rows, expected %3) lacks row %4")
                    .arg(table)
                    .arg(it->second.size())
                    .arg(rows.size())
                    .arg(row);
        for (const QString& row : it->second)
            if (!rows.contains(row))
                return QStringLiteral("%1 (%2 rows, expected %3) has an extra row %4")
                    .arg(table)
                    .arg(it->second.size())
                    .arg(rows.size())
                    .arg(row);
        // This is reached only when each side holds every row of the other. Expected a,a,b against
        // actual a,b,b is one such case.
        return QStringLiteral("%1 differs in how often a row repeats").arg(table);
    }
    // Tables found only in actual are reported after every expected table has matched, so a
    // missing or differing table is reported first.
    for (const auto& [table, rows] : actual)
        if (!expected.count(table))
            return QStringLiteral("table %1 is new").arg(table);
    return {};
}
