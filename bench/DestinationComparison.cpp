/*
 * Compares two databases of one schema value by value. A file-local Reader attaches to each file,
 * lists its user tables and their stored columns, and keeps at most one open query of its own.
 * CompareDatabases builds one SELECT per table over its non-blob, non-ignored columns, ordered by
 * all of them, runs it on both sides and walks the two cursors in step. Each value is encoded as
 * text, with floats and dates also carrying their bit pattern, so a difference in any bit shows.
 * Once maxDifferences are listed, further differences are dropped, but every table is still read
 * to its end.
 */
#include "bench/DestinationComparison.h"

#include <QSet>
#include <cstring>
#include <memory>

#include "bench/StoredColumns.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

namespace {

class Reader {
public:
    explicit Reader(const QString& path) : FTransaction(&FDatabase)
    {
        FDatabase.SetDatabaseName(path);
        FDatabase.Params() << QStringLiteral("password=masterkey");
        FDatabase.SetDefaultTransaction(&FTransaction);
    }
    QStringList Tables()
    {
        // System relations (a non-zero flag) and views are left out; names are trimmed of the
        // catalog's padding and sorted, so that the two lists can be compared as lists.
        return FirstColumn(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, "
                           "0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    }
    std::vector<TStoredColumn> Columns(const QString& table)
    {
        TIBQuery q(&FDatabase);
        return StoredColumns(q, table);
    }
    // Assigning FQuery destroys the query opened before, so the reference returned by an earlier
    // Open must not be used after the next call on the same Reader; CompareDatabases opens one
    // query per Reader per table.
    TIBQuery& Open(const QString& sql)
    {
        FQuery = std::make_unique<TIBQuery>(&FDatabase);
        FQuery->SQL().SetText(sql);
        FQuery->Open();
        return *FQuery;
    }

private:
    QStringList FirstColumn(const QString& sql)
    {
        TIBQuery q(&FDatabase);
        q.SQL().SetText(sql);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }

    TIBDatabase FDatabase;
    TIBTransaction FTransaction;
    std::unique_ptr<TIBQuery> FQuery;
};

// The double's 64 bits as hexadecimal, so two values that print the same text but differ in any
// bit encode differently.
QString Bits(double x)
{
    quint64 b = 0;
    std::memcpy(&b, &x, sizeof b);
    return QString::number(b, 16);
}

// The value exactly: numbers and dates by their bits as well as their text.
QString Encode(const TField& f, int type)
{
    if (f.IsNull())
        return QStringLiteral("<NULL>");
    switch (type) {
    case kFieldFloat:
    // Float columns go through AsFloat and date and time columns through AsDate; both sides of a
    // comparison take the same path for a column, so their bits are comparable.
    case kFieldDouble: return f.AsString() + QStringLiteral(" [") + Bits(f.AsFloat()) + u']';
    case kFieldDate:
    case kFieldTime:
    case kFieldTimestamp: return f.AsString() + QStringLiteral(" [") + Bits(f.AsDate()) + u']';
    default: return u'\'' + f.AsString() + u'\'';
    }
}

}  // namespace

QStringList CompareDatabases(const QString& a, const QString& b, const QStringList& ignore, int maxDifferences)
{
    Reader ra(a), rb(b);
    QStringList differences;
    // Every difference goes through this lambda, so the cap holds for table lists, row counts and
    // values alike.
    auto differ = [&](const QString& text) {
        if (differences.size() < maxDifferences)
            differences << text;
    };
    const QStringList tables = ra.Tables();
    // When the table lists differ, the walk still goes over the first database's tables only.
    if (tables != rb.Tables())
        differ(QStringLiteral("tables: %1 | %2").arg(tables.join(u','), rb.Tables().join(u',')));
    const QSet<QString> skipped(ignore.begin(), ignore.end());
    for (const QString& table : tables) {
        std::vector<TStoredColumn> columns;
        for (const TStoredColumn& c : ra.Columns(table))
            if (c.Type != kFieldBlob && !skipped.contains(table + u'.' + c.Name))
                columns.push_back(c);
        // A table whose every column is a blob or ignored has nothing to select, so it is skipped.
        if (columns.empty())
            continue;
        QStringList names, order;
        for (size_t i = 0; i < columns.size(); ++i) {
            names << columns[i].Name;
            // Positions 1 to n become the ORDER BY: with three columns the statement ends "ORDER
            // BY 1, 2, 3", sorting rows on every compared column so that both sides yield them in
            // the same order whatever their storage order.
            order << QString::number(i + 1);
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(names.join(QStringLiteral(", ")), table, order.join(QStringLiteral(", ")));
        TIBQuery& qa = ra.Open(sql);
        TIBQuery& qb = rb.Open(sql);
        // The walk stops as soon as either cursor runs out; with 5 rows in a and 3 in b, row 4
        // finds qb at its end and one difference "from row 4 on" is reported.
        for (long row = 1;; ++row) {
            if (qa.Eof() || qb.Eof()) {
                if (qa.Eof() != qb.Eof())
                    differ(QStringLiteral("%1: the row count differs from row %2 on").arg(table).arg(row));
                break;
            }
            for (size_t i = 0; i < columns.size(); ++i) {
                const QString va = Encode(qa.Fields(int(i)), columns[i].Type);
                const QString vb = Encode(qb.Fields(int(i)), columns[i].Type);
                if (va != vb)
                    differ(QStringLiteral("%1 row %2 %3: %4 | %5").arg(table).arg(row).arg(columns[i].Name, va, vb));
            }
            qa.Next();
            qb.Next();
        }
    }
    return differences;
}
