/*
 * Reaches database files through short-lived connections, hashes files, builds the sample, and
 * seeds unusual or refused source data. ExecIn and CountIn each make a local TIBDatabase, name the
 * file with LoginTo, and hand it to TestDatabases' static helpers, which open their own
 * transaction. MessySourceValues only returns statements, and the caller runs them.
 * AddRefusedProducts writes to both databases of a pair.
 */
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>

#include "support/Fixtures.h"

void LoginTo(TIBDatabase& db, const QString& path)
{
    db.SetDatabaseName(path);
    // Unlike the fixtures' Login, this sets no user name and does not clear the existing
    // parameters.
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
    // An unreadable file gives an empty array, which is never equal to a 32-byte digest.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the device to its end.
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

QStringList MessySourceValues()
{
    // Order matters: the DOUBLE column is dropped and added again before it is filled, and the
    // "%6" and "%7" updates overwrite the general one for codes ending in those digits.
    return {
        QStringLiteral("UPDATE CLIENTES SET DATA_NASCIMENTO = '5/3/85' WHERE MOD(CODIGO, 5) = 1"),
        QStringLiteral("UPDATE CLIENTES SET DATA_NASCIMENTO = '31.12.49' WHERE MOD(CODIGO, 5) = 2"),
        QStringLiteral("UPDATE CLIENTES SET LIMITE_CREDITO = 1234567890123.45 WHERE MOD(CODIGO, 7) = 3"),
        QStringLiteral("UPDATE CLIENTES SET NOME = 'D''AVILA ' || NOME WHERE MOD(CODIGO, 6) = 4"),
        QStringLiteral("UPDATE PRODUTOS SET PRECO_CUSTO = 0.0001 WHERE CODIGO LIKE '%3'"),
        QStringLiteral("UPDATE PRODUTOS SET PRECO_VENDA = 9876543210.99 WHERE CODIGO LIKE '%4'"),
        QStringLiteral("UPDATE PRODUTOS SET PRECO_VENDA = 0.01, PRECO_CUSTO = 2.675 WHERE CODIGO LIKE '%5'"),
        // A minimum stock kept as a double: numbers of every digit and magnitude.
        QStringLiteral("ALTER TABLE PRODUTOS DROP ESTOQUE_MINIMO"),
        QStringLiteral("ALTER TABLE PRODUTOS ADD ESTOQUE_MINIMO DOUBLE PRECISION"),
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_MINIMO = CHAR_LENGTH(DESCRICAO) / 7e0"),
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_MINIMO = CHAR_LENGTH(DESCRICAO) / 3e8 WHERE CODIGO LIKE '%6'"),
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_MINIMO = CHAR_LENGTH(DESCRICAO) * 1e20 / 3 WHERE CODIGO LIKE '%7'"),
    };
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
    // Each tuple is appended to the same column list, so each tuple gives its values in that
    // order.
    for (const char* p : produtos)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, PRECO_CUSTO, "
                                                       "PRECO_VENDA, UNIDADE) VALUES ") +
                                            QString::fromUtf8(p));
    // The checks go only on the destination, so the source rows insert cleanly and are refused
    // only when a run writes them.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE COMPPROD ADD CONSTRAINT CK_COMPPROD_CUSTO CHECK "
                                                    "(PRECOCUSTO >= 0)"));
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT CK_PRODUTO_PRECO CHECK (PRECO >= 0)"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();
}
