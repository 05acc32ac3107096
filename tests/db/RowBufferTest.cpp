// Results kept partly on disk: what is read must be what a result kept whole
// in memory gives, and the memory must stay within the budget.
#include <QTemporaryDir>
#include <cstring>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "db/AccessSettings.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/RowBuffer.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

namespace {

// A database in dir with the table R (ID, T, N as long text), attached.
void TableR(const QTemporaryDir& dir, TIBDatabase& db)
{
    // The 3 and UTF8 give a dialect-3 database in UTF8, unlike the dialect-1 databases built
    // elsewhere.
    LoginTo(db, CreateEmptyDatabase(dir.path(), QStringLiteral("r.fdb"), 3, QStringLiteral("UTF8")));
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE R (ID INTEGER, T VARCHAR(200), N BLOB SUB_TYPE TEXT)"));
}

}  // namespace

TEST(RowBuffer, RowsBeyondTheMemoryBudgetWaitOnDiskAndReadBackAlike)
{
    QTemporaryDir dir;
    TIBDatabase db;
    TableR(dir, db);
    // 3000 rows, far more than a 16 KiB budget can hold.
    const int rows = 3000;
    {
        // The inserts run in a transaction of their own, committed before any read, so each read's
        // new transaction sees them.
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("INSERT INTO R VALUES (:I, :T, :N)"));
        for (int i = 1; i <= rows; ++i) {
            q.ParamByName(QStringLiteral("I")).SetAsInteger(i);
            // T is "linha i " plus i % 150 x's, so lengths vary from row to row: row 151 gets one
            // x, and row 3000 gets none.
            q.ParamByName(QStringLiteral("T")).SetAsString(QStringLiteral("linha %1 ").arg(i) + QString(i % 150, u'x'));
            // Every seventh row gets a cleared N. Since N is set or cleared on every row, each
            // row's N is its own.
            if (i % 7 == 0)
                q.ParamByName(QStringLiteral("N")).Clear();
            else
                q.ParamByName(QStringLiteral("N")).SetAsString(QStringLiteral("nota %1").arg(i));
            q.ExecSQL();
        }
        t.Commit();
    }

    // Reads the whole result under the given row budget, in a fresh transaction, collecting texts
    // in the order the test compares them.
    auto read = [&](size_t budget) {
        TAccessSettings settings;
        settings.RowMemoryBytes = budget;
        db.SetSettings(settings);
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("SELECT ID, T, N FROM R ORDER BY ID"));
        q.Open();
        QStringList seen;
        seen << q.Fields(1).AsString();  // the first row, before the count
        // Last reads the result to its end, so RecordCount is the full 3000. Row 3000 is not a
        // multiple of 7, so its N is "nota 3000".
        q.Last();
        seen << QString::number(q.RecordCount()) << q.Fields(2).AsString();
        // Walks from the first row over every row; under the small budget, the early rows must
        // come back from disk.
        for (q.First(); !q.Eof(); q.Next())
            seen << q.Fields(0).AsString() + u' ' + q.Fields(1).AsString() + u' ' + q.Fields(2).AsString();
        // Returns to the first row once more, after the walk has passed the last.
        q.First();
        seen << q.Fields(1).AsString();
        t.Commit();
        return seen;
    };
    const QStringList inMemory = read(0);
    // One first-row text, plus the count and the last N, plus 3000 walked rows, plus the final
    // first-row text: 3004 = rows + 4.
    ASSERT_EQ(inMemory.size(), rows + 4);
    EXPECT_EQ(inMemory.at(1), QString::number(rows));
    const quint64 before = AccessCounters().RowsToDisk;
    // The same read under 16 KiB must match entry for entry, and more than half the rows (over
    // 1500) must have gone to disk.
    EXPECT_EQ(read(16 * 1024), inMemory);
    EXPECT_GT(AccessCounters().RowsToDisk - before, quint64(rows / 2));
}

// A result read to its end and taken from its query is what a later open of
// the same statement in the same transaction reads, rows on disk and long
// texts included; in another transaction, or for another statement, the
// database is read again.
TEST(RowBuffer, ATakenResultIsReadAgainInItsTransactionOnly)
{
    QTemporaryDir dir;
    TIBDatabase db;
    TableR(dir, db);
    TAccessSettings settings;
    // A 16 KiB budget, so the rows inserted below spill to disk.
    settings.RowMemoryBytes = 16 * 1024;
    db.SetSettings(settings);
    // Every query here shares this one transaction; its inserts stay uncommitted until the end, so
    // only it sees them.
    TIBTransaction t(&db);
    auto exec = [&](const QString& sql) {
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(sql);
        q.ExecSQL();
    };
    // Inserts up to 2000 rows from a cross join of system tables: IDs repeat, each T is 150 x's
    // and each N is "nota".
    exec(
        QStringLiteral("INSERT INTO R SELECT FIRST 2000 RDB$RELATION_ID, LPAD('', 150, 'x'), 'nota' FROM RDB$FIELDS "
                       "CROSS JOIN RDB$RELATIONS"));
    const QString select = QStringLiteral("SELECT ID, T, N FROM R");
    auto query = [&](const QString& sql) {
        auto q = std::make_unique<TIBQuery>(&db);
        q->SetTransaction(&t);
        q->SQL().SetText(sql);
        return q;
    };
    // Reads a query to its end with Last, then takes its result out and drops the query.
    auto read = [&] {
        std::unique_ptr<TIBQuery> q = query(select);
        q->Open();
        q->Last();
        return q->TakeResult();
    };
    std::unique_ptr<TIBQuery> fetching = query(select);
    fetching->Open();
    // A result still being fetched is not given up, and its query stays open.
    EXPECT_FALSE(fetching->TakeResult().has_value());  // not read to its end
    EXPECT_TRUE(fetching->Active());

    std::optional<TReadResult> first = read();
    ASSERT_TRUE(first.has_value());
    const int rows = int(first->Rows.Count());
    ASSERT_GT(rows, 1000);
    // After this insert the table holds rows + 1 rows, so a count of rows later shows that the
    // taken result was used rather than a new read.
    exec(QStringLiteral("INSERT INTO R VALUES (-1, 'mais uma', 'nota')"));

    std::unique_ptr<TIBQuery> kept = query(select);
    // Opened with a taken result of the same statement in the same transaction, the query gives
    // that result's rows.
    kept->Open(std::move(*first));
    EXPECT_EQ(kept->RecordCount(), rows);
    int seen = 0;
    for (kept->First(); !kept->Eof(); kept->Next()) {
        ++seen;
        EXPECT_EQ(kept->Fields(2).AsString(), QStringLiteral("nota"));
    }
    EXPECT_EQ(seen, rows);

    // The statement text differs, so the rows + 1 result from read() is not used; a fresh read
    // without ID −1 gives rows.
    std::unique_ptr<TIBQuery> other = query(select + QStringLiteral(" WHERE ID <> -1"));
    other->Open(*read());
    other->Last();
    EXPECT_EQ(other->RecordCount(), rows);  // its own statement's rows

    // Taken while row −1 exists, so this result holds rows + 1 rows.
    std::optional<TReadResult> stale = read();
    exec(QStringLiteral("DELETE FROM R WHERE ID = -1"));
    // Commit and restart, so stale belongs to an ended transaction. later must read the table
    // again and finds rows after the delete.
    t.Commit();
    t.StartTransaction();
    std::unique_ptr<TIBQuery> later = query(select);
    later->Open(std::move(*stale));
    later->Last();
    EXPECT_EQ(later->RecordCount(), rows);
    t.Commit();
}

#ifdef __GLIBC__
// How much the heap holds is glibc's to tell.
TEST(RowBuffer, MemoryStaysWithinTheBudgetWhateverTheRowCount)
{
    TColumnDesc text;
    text.Type = SQL_VARYING;
    text.Length = 200;
    text.Offset = 0;
    // A VARCHAR(200) sits in the message as a 2-byte length and up to 200 bytes, with the null
    // flag at 204; the 208-byte buffer covers it all.
    text.NullOffset = 204;
    // The buffer is zero-filled, and bytes from 204 on are never rewritten, so every row's null
    // flag stays 0.
    std::vector<unsigned char> message(208, 0);
    // The row number is padded on the left with x to 190 bytes, so each row differs: row 17 is 188
    // x's followed by 17.
    auto value = [](long row) { return QByteArray::number(qlonglong(row)).rightJustified(190, 'x'); };

    TRowBuffer rows;
    // A 64 KiB budget against about 7.6 MB of rows (40000 × 190).
    rows.Start({text}, 64 * 1024);
    // uordblks is glibc's count of bytes in allocated blocks; its growth is what the budget must
    // bound.
    const size_t before = mallinfo2().uordblks;
    const long count = 40000;  // 8 MB of text
    for (long r = 0; r < count; ++r) {
        const QByteArray v = value(r);
        const unsigned short size = static_cast<unsigned short>(v.size());
        // A VARCHAR value is its length as a 2-byte number, followed by its bytes.
        std::memcpy(message.data(), &size, sizeof size);
        std::memcpy(message.data() + sizeof size, v.constData(), size_t(size));
        // The same message buffer is reused for every row, so the read-back below shows that
        // Append kept each row's own bytes.
        rows.Append(message.data());
    }
    // Less than 1 MiB of heap growth for 7.6 MB appended.
    EXPECT_LT(mallinfo2().uordblks - before, size_t(1) << 20);
    // The memory held may exceed the budget by at most 8 KiB.
    EXPECT_LE(rows.BytesInMemory(), size_t(64 * 1024 + 8 * 1024));
    // Selects the first row, the last, neighbours and steps back, so rows are fetched out of
    // order.
    for (long r : {0L, count - 1, 17L, 20000L, 20001L, 3L}) {
        rows.Select(r);
        const TColumnValue v = rows.Value(0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v.Data), int(v.Size)), value(r)) << r;
    }
    // Reading rows back must not grow the heap past the same bound.
    EXPECT_LT(mallinfo2().uordblks - before, size_t(1) << 20);
}
#endif
