#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>

#include "support/Fixtures.h"

void LoginTo(TIBDatabase& db, const QString& path)
{
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=") + kTestPassword;
}

void ExecIn(const QString& path, const QString& sql)
{
    TIBDatabase db;
    LoginTo(db, path);
    TestDatabases::Exec(db, sql);
}

int CountIn(const QString& path, const QString& table)
{
    TIBDatabase db;
    LoginTo(db, path);
    return TestDatabases::Count(db, table);
}

QByteArray Sha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

SampleData::TSampleCounts CreateTestSample(const QString& folder, int scale)
{
    SampleData::TSampleOptions options;
    options.Scale = scale;
    options.ForcedWrites = false;
    options.Password = kTestPassword;
    return SampleData::CreateSample(folder, options);
}

void AddRefusedProducts(TestDatabases& dbs)
{
    const char* produtos[] = {
        "('100', 'Refrigerante 2L', 'Bebidas', 3.1, 6.99, 'UN')",
        "('101', 'Queijo prato', 'Frios', -1, 39.9, 'KG')",  // its stock row is refused
        "('102', 'Detergente', 'Limpeza', 1, -2.49, 'UN')",  // its product row is refused
        "('103', 'Vassoura', NULL, 4, 9.9, 'UN')",           // no group: none of the refused row's
        "('104', 'Presunto', 'Frios', 20, 35, 'KG')",        // the group the refused row created
    };
    for (const char* p : produtos)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, PRECO_CUSTO, "
                                                       "PRECO_VENDA, UNIDADE) VALUES ") +
                                            QString::fromUtf8(p));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE COMPPROD ADD CONSTRAINT CK_COMPPROD_CUSTO CHECK "
                                                    "(PRECOCUSTO >= 0)"));
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT CK_PRODUTO_PRECO CHECK (PRECO >= 0)"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();
}
