// The suppliers' names read once: every answer is the database's answer to
// the search by name, and where it could differ the database is asked.
#include <gtest/gtest.h>

#include "base/NomesFornecedores.h"
#include "base/RunSpeedups.h"
#include "base/classConversao.h"
#include "products/ProdutosController.h"
#include "products/ProdutosFixture.h"
#include "support/Fixtures.h"

namespace {

class NomesFornecedoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* linha : {"'000007', 'ACME LTDA'", "'000003', 'ACME LTDA'", "'000010', 'BETA   '",
                                  "'000011', 'beta'", "'000012', ''", "'000013', NULL", "'000014', 'ÇÃO'"})
            TestDatabases::Exec(
                dbs.Vantoro,
                QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES (%1)").arg(QString::fromUtf8(linha)));
    }

    // What the database answers to the search by name, or by code.
    QString PeloBanco(const QString& nome)
    {
        return Busca(TProdutosController::SqlFornecedorPorNome, QStringLiteral("NOME"), nome);
    }
    QString PeloBancoPorCodigo(const QString& codigo)
    {
        return Busca(TProdutosController::SqlFornecedorPorCodigo, QStringLiteral("CODFORNEC"), codigo);
    }
    QString Busca(const QString& sql, const QString& parametro, const QString& valor)
    {
        TIBQuery q(&dbs.Vantoro);
        q.SQL().SetText(sql);
        q.ParamByName(parametro).SetAsString(valor);
        q.Open();
        return TProdutosController::FornecedorEncontrado(q);
    }

    TestDatabases dbs;
};

}  // namespace

TEST_F(NomesFornecedoresTest, AnswersAsTheDatabaseDoes)
{
    TNomesFornecedores nomes;
    nomes.Carrega(dbs.Vantoro, {});
    for (const char* nome : {"ACME LTDA", "BETA", "BETA  ", "beta", "Beta", "", "ÇÃO", "CAO", "NINGUEM"}) {
        const QString n = QString::fromUtf8(nome);
        const std::optional<QString> resposta = nomes.Codigo(n);
        ASSERT_TRUE(resposta.has_value()) << nome;
        EXPECT_EQ(*resposta, PeloBanco(n)) << nome;
    }
    EXPECT_EQ(nomes.Codigo(QStringLiteral("ACME LTDA")), QStringLiteral("000003"));
    // Longer than the column, or a character ISO8859_1 lacks: the database answers (or refuses).
    EXPECT_FALSE(nomes.Codigo(QString(51, u'A')).has_value());
    EXPECT_FALSE(nomes.Codigo(QStringLiteral("€")).has_value());

    // The codes, read in the same pass, answer the search by code.
    for (const char* codigo : {"000007", "000013", "000099", "00007", "ACME"}) {
        const QString c = QString::fromUtf8(codigo);
        const std::optional<QString> resposta = nomes.PorCodigo(c);
        ASSERT_TRUE(resposta.has_value()) << codigo;
        EXPECT_EQ(*resposta, PeloBancoPorCodigo(c)) << codigo;
    }
    EXPECT_EQ(nomes.PorCodigo(QStringLiteral("000013")), QStringLiteral("000013"));
    EXPECT_FALSE(nomes.PorCodigo(QString(11, u'0')).has_value());
}

TEST_F(NomesFornecedoresTest, LeavesTheSearchToTheDatabaseWhereItsAnswerCouldDiffer)
{
    auto answers = [&] {
        TNomesFornecedores nomes;
        nomes.Carrega(dbs.Vantoro, {});
        return nomes.Codigo(QStringLiteral("BETA")).has_value();
    };
    auto answersCodes = [&] {
        TNomesFornecedores nomes;
        nomes.Carrega(dbs.Vantoro, {});
        return nomes.PorCodigo(QStringLiteral("000010")).has_value();
    };
    ASSERT_TRUE(answersCodes());
    ASSERT_TRUE(answers());

    // Switched off with the other speedups.
    TSpeedupSettings off;
    off.ReferenceCopies = false;
    TRunSpeedups semCopias(off);
    EXPECT_FALSE(semCopias.SupplierNames(dbs.Vantoro).Codigo(QStringLiteral("BETA")).has_value());
    EXPECT_FALSE(semCopias.SupplierNames(dbs.Vantoro).PorCodigo(QStringLiteral("000010")).has_value());

    // After a commit other programs' changes show.
    {
        TNomesFornecedores nomes;
        nomes.Carrega(dbs.Vantoro, {});
        dbs.TransacaoVantoro.Commit();
        EXPECT_FALSE(nomes.Codigo(QStringLiteral("BETA")).has_value());
    }

    // A trigger that could change FORNECE while products are written.
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("CREATE TRIGGER T_ANOTA FOR UNIDADES AFTER INSERT AS BEGIN UPDATE FORNECE SET "
                                       "NOME = NEW.UNIDADE WHERE CODFORNEC = '000012'; END"));
    EXPECT_FALSE(answers());
    EXPECT_FALSE(answersCodes());
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TRIGGER T_ANOTA"));
    ASSERT_TRUE(answers());

    // Names compared by a collation of their own (here without regard to case).
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE FORNECE"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TABLE FORNECE (CODFORNEC VARCHAR(10) NOT NULL PRIMARY KEY, "
                                                    "NOME VARCHAR(50) CHARACTER SET ISO8859_1 COLLATE PT_BR)"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES ('000010', 'beta')"));
    EXPECT_EQ(PeloBanco(QStringLiteral("BETA")), QStringLiteral("000010"));
    EXPECT_FALSE(answers());

    // Codes of a collation that ties two of them ('a1' and 'A1'): which one
    // a name finds first is the database's choice.
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE FORNECE"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TABLE FORNECE (CODFORNEC VARCHAR(10) CHARACTER SET "
                                                    "ISO8859_1 NOT NULL COLLATE PT_BR, NOME VARCHAR(50))"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES ('a1', 'BETA')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES ('A1', 'BETA')"));
    EXPECT_FALSE(answers());
    EXPECT_FALSE(answersCodes());

    // Codes that are numbers: the database compares them as numbers.
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE FORNECE"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TABLE FORNECE (CODFORNEC INTEGER, NOME VARCHAR(50))"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES (10, 'BETA')"));
    EXPECT_EQ(PeloBancoPorCodigo(QStringLiteral("000010")), QStringLiteral("10"));
    EXPECT_FALSE(answersCodes());

    // One code held by two suppliers (no key): which one the search gives is the database's choice.
    dbs.Vantoro.Close();
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE FORNECE"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TABLE FORNECE (CODFORNEC VARCHAR(10), NOME VARCHAR(50))"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES ('000010', 'BETA')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE VALUES ('000010 ', 'GAMA')"));
    EXPECT_FALSE(answersCodes());
}

// On a connection that speaks a code page (a destination of no character
// set), a column of another set comes through that code page: names it lacks
// could not even be read, and the database compares in the column's own set.
// The names are read only from a column of the code page itself.
TEST(NomesFornecedoresCodePage, OnlyAColumnOfTheConnectionsCodePageIsReadOnce)
{
    for (const char* conjunto : {"UTF8", "WIN1252"}) {
        SCOPED_TRACE(conjunto);
        TestDatabases dbs(QStringLiteral("WIN1252"), QStringLiteral("NONE"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE FORNECE"));
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("CREATE TABLE FORNECE (CODFORNEC VARCHAR(10) NOT NULL PRIMARY KEY, "
                                           "NOME VARCHAR(50) CHARACTER SET %1)")
                                .arg(QString::fromLatin1(conjunto)));
        dbs.Vantoro.Close();
        TIBDatabase utf8;  // a name Windows-1252 lacks can only be written through UTF8
        utf8.SetDatabaseName(dbs.DestPath);
        TestDatabases::Exec(utf8, QStringLiteral("INSERT INTO FORNECE VALUES ('000001', 'AÇO LTDA')"));
        const bool lidos = QLatin1String(conjunto) == QLatin1String("WIN1252");
        if (!lidos)
            TestDatabases::Exec(utf8, QStringLiteral("INSERT INTO FORNECE VALUES ('000002', '日本')"));
        utf8.Close();

        TNomesFornecedores nomes;
        ASSERT_NO_THROW(nomes.Carrega(dbs.Vantoro, {}));
        EXPECT_EQ(nomes.Codigo(QStringLiteral("AÇO LTDA")),
                  lidos ? std::optional<QString>(QStringLiteral("000001")) : std::nullopt);
    }
}
