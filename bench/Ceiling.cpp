/*
 * Measures how fast the database itself can take the rows a conversion wrote: it reads them back
 * from the converted database and inserts them into a separate database through one prepared
 * INSERT per table. MeasureCeiling first empties every table named in the written list, then walks
 * the list in order. On a table's first appearance it prepares a SELECT and a matching INSERT, and
 * it keeps that table's cursor open so a later entry for the same table continues where the
 * earlier one stopped. Rows travel as raw message buffers, because the SELECT's output metadata
 * also serves as the INSERT's input. Only the INSERT's preparation, the inserts and the final
 * commit are timed, per driver and in total; the reads are not.
 */
#include "bench/Ceiling.h"

#include <QStringList>
#include <chrono>
#include <map>

#include "bench/ProcessMemory.h"
#include "bench/StoredColumns.h"
#include "db/Firebird.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;

// The number of rows fetched per batch before they are inserted. Example: 5000 rows go in batches
// of 2048, 2048 and 904.
constexpr long kRowsPerRead = 2048;

// Only sets the path and the password parameter; MeasureCeiling opens the databases afterwards.
void Login(TIBDatabase& db, const QString& path)
{
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=masterkey");
}

// The stored columns of a table, in their order.
QStringList Columns(TIBDatabase& db, const QString& table)
{
    // The column lookup runs in its own transaction, committed before any copying starts.
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    QStringList names;
    for (const TStoredColumn& c : StoredColumns(q, table)) {
        // A BLOB column is refused with an exception. The row buffers carry only a blob's
        // identifier, which belongs to the database it was read from.
        if (c.Type == kFieldBlob)
            throw Exception(QStringLiteral("A tabela %1 tem colunas BLOB, que o teto não copia.").arg(table));
        names << c.Name;
    }
    t.Commit();
    return names;
}

// One table being copied: its rows read in order, its one prepared INSERT.
struct Table {
    FbRef<IStatement> Select;
    // Row is both the SELECT's output format and the INSERT's input format. RowLength is one row's
    // byte size in that format and sets each row's offset in the batch buffer.
    FbRef<IMessageMetadata> Row;
    unsigned RowLength = 0;
    // The cursor stays open across list entries for the same table, so each entry takes the next
    // rows.
    FbRef<IResultSet> Cursor;
    FbRef<IStatement> Insert;
};

}  // namespace

TCeiling MeasureCeiling(const QString& converted, const QString& ceiling, const std::vector<TWrittenRows>& written)
{
    TIBDatabase from, to;
    Login(from, converted);
    Login(to, ceiling);
    from.Open();
    to.Open();

    std::map<QString, Table> tables;
    {
        // Each listed table is cleared once, in a transaction committed before timing begins, so
        // the deletion costs nothing in the figures. tables[w.Table] creates the table's empty
        // entry.
        TIBTransaction clearing(&to);
        for (const TWrittenRows& w : written)
            if (!tables.count(w.Table)) {
                tables[w.Table];
                to.ExecuteImmediate(QStringLiteral("DELETE FROM ") + w.Table, clearing);
            }
        clearing.Commit();
    }

    TIBTransaction reading(&from), writing(&to);
    reading.StartTransaction();
    writing.StartTransaction();
    TCeiling result;
    std::vector<unsigned char> rows;
    fb::Guard([&] {
        fb::Status status;
        for (const TWrittenRows& w : written) {
            // Consecutive entries of one driver share one timing; a driver that reappears after
            // another starts a new entry.
            if (result.PerDriver.empty() || result.PerDriver.back().first != w.Driver)
                result.PerDriver.push_back({w.Driver, {}});
            TTiming& timing = result.PerDriver.back().second;
            Table& t = tables[w.Table];
            if (!t.Select) {
                const QStringList columns = Columns(from, w.Table);
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                const QString list = columns.join(QStringLiteral(", "));
                t.Select = from.PrepareStatement(reading.Handle(),
                                                 QStringLiteral("SELECT %1 FROM %2").arg(list, w.Table).toUtf8());
                t.Row.Reset(t.Select->getOutputMetadata(&status));
                t.RowLength = t.Row->getMessageLength(&status);
                t.Cursor.Reset(t.Select->openCursor(&status, reading.Handle(), nullptr, nullptr, t.Row.Get(), 0));
                // Of the setup, only the INSERT's preparation is timed; the SELECT's preparation
                // and the cursor's opening are not.
                const auto wall = Clock::now();
                const double cpu = ProcessMemory::CpuSeconds();
                t.Insert = to.PrepareStatement(
                    writing.Handle(),
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(w.Table, list, marks.join(u',')).toUtf8());
                timing.Wall += std::chrono::duration<double>(Clock::now() - wall).count();
                timing.Cpu += ProcessMemory::CpuSeconds() - cpu;
            }
            for (long left = w.Rows; left > 0;) {
                const long wanted = std::min(left, kRowsPerRead);
                rows.resize(size_t(wanted) * t.RowLength);
                long got = 0;
                // Fetching stops when the batch is full or when the cursor returns anything other
                // than a row.
                while (got < wanted &&
                       t.Cursor->fetchNext(&status, rows.data() + size_t(got) * t.RowLength) == IStatus::RESULT_OK)
                    ++got;
                // A batch with no rows means the converted table holds fewer rows than the list
                // says. A partly filled batch is still inserted, and the next pass throws if more
                // rows are still expected.
                if (got == 0)
                    throw Exception(
                        QStringLiteral("A tabela %1 tem menos linhas do que a conversão gravou.").arg(w.Table));
                const auto wall = Clock::now();
                const double cpu = ProcessMemory::CpuSeconds();
                // Each row is executed on its own, reusing the fetched buffer as the INSERT's
                // input message.
                for (long i = 0; i < got; ++i)
                    t.Insert->execute(&status, writing.Handle(), t.Row.Get(), rows.data() + size_t(i) * t.RowLength,
                                      nullptr, nullptr);
                timing.Wall += std::chrono::duration<double>(Clock::now() - wall).count();
                timing.Cpu += ProcessMemory::CpuSeconds() - cpu;
                result.Rows += got;
                left -= got;
            }
        }
        // Cursors and statements are released before either transaction commits.
        for (auto& [name, t] : tables) {
            t.Cursor.Close(status);
            t.Insert.Free(status);
            t.Select.Free(status);
        }
    });
    // The total is the sum over drivers plus the writing commit below.
    for (const auto& [driver, timing] : result.PerDriver) {
        result.Total.Wall += timing.Wall;
        result.Total.Cpu += timing.Cpu;
    }
    const auto wall = Clock::now();
    const double cpu = ProcessMemory::CpuSeconds();
    // The commit is timed because it completes the writes; the reading transaction's commit is not
    // timed.
    writing.Commit();
    result.Total.Wall += std::chrono::duration<double>(Clock::now() - wall).count();
    result.Total.Cpu += ProcessMemory::CpuSeconds() - cpu;
    reading.Commit();
    return result;
}
