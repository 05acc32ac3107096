// The run's speedups: the source rows a pass read are what the driver's own
// query reads, once, in the same transaction only, and not at all when the
// speedup is off.
#include <gtest/gtest.h>

#include "base/RunSpeedups.h"
#include "support/Fixtures.h"

namespace {

const QString kBusca = QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPO_PRODUTOS");

// A row added in the source's own transaction, which its later reads see.
void AddGroup(TestDatabases& dbs, const QString& codigo)
{
    TIBQuery q(&dbs.Origem);
    q.SQL().SetText(QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES (:C, 'Grupo')"));
    q.ParamByName(QStringLiteral("C")).SetAsString(codigo);
    q.ExecSQL();
}

// The rows a query of the run reads of the statement.
int RowsRead(TRunSpeedups& aceleracoes, TIBDatabase& origem)
{
    TIBQuery q(&origem);
    aceleracoes.OpenSource(q, kBusca);
    q.Last();
    return q.RecordCount();
}

// A pass that reads the statement to its end and leaves its rows to the run.
int Pass(TRunSpeedups& aceleracoes, TIBDatabase& origem)
{
    TIBQuery q(&origem);
    aceleracoes.OpenSource(q, kBusca);
    q.Last();
    const int rows = q.RecordCount();
    aceleracoes.KeepSource(q);
    return rows;
}

}  // namespace

TEST(RunSpeedups, TheRowsAPassReadAreReadOnceMoreInTheirTransactionOnly)
{
    TestDatabases dbs;
    for (const char* codigo : {"1", "2", "3"})
        AddGroup(dbs, QString::fromLatin1(codigo));
    TRunSpeedups aceleracoes;

    ASSERT_EQ(Pass(aceleracoes, dbs.Origem), 3);
    AddGroup(dbs, QStringLiteral("4"));
    EXPECT_EQ(RowsRead(aceleracoes, dbs.Origem), 3);  // the rows kept
    EXPECT_EQ(RowsRead(aceleracoes, dbs.Origem), 4);  // taken once

    // A pass takes what the one before it kept and keeps it again; after a
    // commit the rows kept are the database's to give again.
    ASSERT_EQ(Pass(aceleracoes, dbs.Origem), 4);
    ASSERT_EQ(Pass(aceleracoes, dbs.Origem), 4);
    AddGroup(dbs, QStringLiteral("5"));
    dbs.TransacaoOrigem.Commit();
    EXPECT_EQ(RowsRead(aceleracoes, dbs.Origem), 5);

    // Switched off, every read is the database's.
    TSpeedupSettings off;
    off.ReadSourceOnce = false;
    TRunSpeedups semLeituraUnica(off);
    ASSERT_EQ(Pass(semLeituraUnica, dbs.Origem), 5);
    AddGroup(dbs, QStringLiteral("6"));
    EXPECT_EQ(RowsRead(semLeituraUnica, dbs.Origem), 6);
}
