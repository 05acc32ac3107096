// Connections, transactions and queries released in any order, and results
// that outlive the transaction they were read in.
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

#include "db/DatabaseError.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

namespace {

const QString kEnded = QStringLiteral("A transação terminou antes de todas as linhas da consulta serem lidas.");

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = CreateEmptyDatabase(dir.path(), QStringLiteral("t.fb"), 1, QStringLiteral("ISO8859_1"));
        TIBDatabase db;
        Login(db);
        TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (ID INTEGER, B BLOB SUB_TYPE TEXT)"));
        for (int id = 1; id <= 5; ++id)
            TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, B) VALUES (%1, 'nota %1')").arg(id));
    }
    void Login(TIBDatabase& db) const { LoginTo(db, path); }
    // Rows as seen from a connection of its own.
    int CommittedRows() const
    {
        TIBDatabase db;
        Login(db);
        return TestDatabases::Count(db, QStringLiteral("T"));
    }
    // Attachments and transactions other than the asking connection's own,
    // as the engine sees them.
    int OthersStillOpen() const
    {
        TIBDatabase db;
        Login(db);
        return TestDatabases::Scalar(
                   db, QStringLiteral("SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                      "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION) + "
                                      "(SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID <> "
                                      "CURRENT_CONNECTION) FROM RDB$DATABASE"))
            .toInt();
    }
    // Every further read of a result cut short raises the layer's message.
    static void ExpectEnded(TIBQuery& q)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                q.Next();
                ADD_FAILURE() << "Next() read on after the transaction ended";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Message(), kEnded);
            }
            for (const char* column : {"ID", "B"}) {
                SCOPED_TRACE(column);
                const TField& field = q.FieldByName(QString::fromLatin1(column));
                EXPECT_THROW(field.AsString(), EDatabaseError);
                EXPECT_THROW(field.IsNull(), EDatabaseError);
                EXPECT_THROW(field.AsInteger(), EDatabaseError);
            }
            EXPECT_FALSE(q.Eof()) << "a loop over the rows must not end as if it had read them all";
            EXPECT_FALSE(q.IsEmpty());
        }
    }

    QTemporaryDir dir;
    QString path;
};

}  // namespace

// With a cursor open and an insert not committed, every order of destruction
// rolls the insert back and releases everything (the sanitizer build checks the leaks).
TEST_F(Lifetime, EveryOrderOfDestructionRollsBackAndReleases)
{
    std::array<int, 3> order = {0, 1, 2};  // 0 connection, 1 transaction, 2 query
    do {
        SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]);
        auto db = std::make_unique<TIBDatabase>();
        Login(*db);
        auto tr = std::make_unique<TIBTransaction>(db.get());
        auto q = std::make_unique<TIBQuery>(db.get());
        q->SQL().SetText(QStringLiteral("INSERT INTO T (ID, B) VALUES (99, 'não gravar')"));
        q->ExecSQL();
        q->SQL().SetText(QStringLiteral("SELECT ID, B FROM T ORDER BY ID"));
        q->Open();
        ASSERT_EQ(q->FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("nota 1"));
        ASSERT_TRUE(tr->InTransaction());
        for (int which : order) {
            if (which == 0)
                db.reset();
            else if (which == 1)
                tr.reset();
            else
                q.reset();
        }
        EXPECT_EQ(CommittedRows(), 5);
        EXPECT_EQ(OthersStillOpen(), 0);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The transaction of an open result ends, by a "Commit;" that another query
// runs or by TIBTransaction::Commit: the result is closed, and reading on
// raises a clear message instead of rows of a dead cursor.
TEST_F(Lifetime, AResultCutShortByTheEndOfItsTransactionRaisesOnEveryRead)
{
    for (const bool byStatement : {true, false}) {
        SCOPED_TRACE(byStatement ? "Commit; statement" : "TIBTransaction::Commit");
        TIBDatabase db;
        Login(db);
        TIBTransaction tr(&db);
        TIBQuery q(&db);
        q.SQL().SetText(QStringLiteral("SELECT ID, B FROM T ORDER BY ID"));
        q.Open();
        ASSERT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
        q.Next();
        ASSERT_EQ(q.FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("nota 2"));

        TIBQuery other(&db);
        other.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (6)"));
        other.ExecSQL();
        if (byStatement) {
            other.SQL().SetText(QStringLiteral("Commit;"));
            other.ExecSQL();
        } else {
            tr.Commit();
        }
        EXPECT_FALSE(tr.InTransaction());
        ExpectEnded(q);

        // a result read to its end before the commit keeps its rows
        q.Close();
        q.Open();
        q.Last();
        EXPECT_EQ(q.RecordCount(), 6);
        other.SQL().SetText(QStringLiteral("COMMIT"));
        other.ExecSQL();
        q.First();
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 1);

        // opened again, the query reads in a new transaction
        q.Open();
        EXPECT_TRUE(tr.InTransaction());
        int rows = 0;
        for (; !q.Eof(); q.Next())
            ++rows;
        EXPECT_EQ(rows, 6);
        q.Close();
        TestDatabases::Exec(db, QStringLiteral("DELETE FROM T WHERE ID = 6"));
    }
}

// Detaching the connection of an open result is the same: the rest of the rows are gone.
TEST_F(Lifetime, AResultWhoseConnectionDetachesRaisesOnEveryRead)
{
    TIBDatabase db;
    Login(db);
    TIBTransaction tr(&db);
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT ID, B FROM T ORDER BY ID"));
    q.Open();
    db.Close();
    EXPECT_FALSE(tr.InTransaction());
    ExpectEnded(q);
    q.Open();  // attaches again by itself
    EXPECT_EQ(q.FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("nota 1"));
}
