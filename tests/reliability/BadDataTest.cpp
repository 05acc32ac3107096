// Bad data through the program's real run: a value the destination refuses
// ends the run in the error branch with the server's message followed by the
// source table, the row's number and its key; a value the program can make
// fit is converted, and what arrives is checked.
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/Conversor.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/TestFiles.h"

namespace {

const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");

struct Case {
    const char* name;
    const char* charset;      // of the source
    QStringList source;       // rows of the source
    QStringList destination;  // changes to the destination before the run
    const char* param;        // the table converted
    // Converted: a query on the destination and its rows; refused: empty
    // query and the whole message box.
    const char* query;
    QStringList expected;
};

QString Visible(QString s)
{
    return s.replace(QChar(0), QStringLiteral("<NUL>"));
}

}  // namespace

TEST(BadData, RefusedRowsAreNamedAndFittingValuesArrive)
{
    const Case cases[] = {
        // Codes that collide once cut and padded are refused before anything is
        // emptied (see the report's tests); a key of the destination's own, here
        // a unique description, can still refuse a row half-way.
        {"a duplicate key",
         "WIN1252",
         {"INSERT INTO GRUPO_PRODUTOS VALUES ('7', 'Bebidas')", "INSERT INTO GRUPO_PRODUTOS VALUES ('8', 'Bebidas')"},
         {"ALTER TABLE GRUPROD ADD CONSTRAINT UQ_GRUPROD_DESCRICAO UNIQUE (DESCRICAO)"},
         "GRUPOSPRODUTOS",
         "",
         {kErro + QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UQ_GRUPROD_DESCRICAO\" on table "
                                 "\"GRUPROD\"\n"
                                 "-Problematic key value is (\"DESCRICAO\" = 'Bebidas')\n"
                                 "Na tabela de origem GRUPO_PRODUTOS, registro 2 de 2 (CODIGO = 8).")}},
        {"a value wider than the destination's column",
         "WIN1252",
         {"INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Bebidas')",
          "INSERT INTO GRUPO_PRODUTOS VALUES ('2', 'Ferragens e parafusos')"},
         {"ALTER TABLE GRUPROD DROP DESCRICAO", "ALTER TABLE GRUPROD ADD DESCRICAO VARCHAR(10)"},
         "GRUPOSPRODUTOS",
         "",
         {kErro +
          QStringLiteral("Dynamic SQL Error\n-SQL error code = -303\n-arithmetic exception, numeric overflow, or "
                         "string truncation\n-string right truncation\n-expected length 10, actual 21\n"
                         "Na tabela de origem GRUPO_PRODUTOS, registro 2 de 2 (CODIGO = 2).")}},
        // Eight characters take 32 bytes in the connection's UTF-8: the first
        // value fits the column as it is described, the second is refused in
        // the same words as above.
        {"a value wider than a column of eight, after one that fits",
         "WIN1252",
         {"INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Bebidas')",
          "INSERT INTO GRUPO_PRODUTOS VALUES ('2', 'Ferragens e parafusos')"},
         {"ALTER TABLE GRUPROD DROP DESCRICAO", "ALTER TABLE GRUPROD ADD DESCRICAO VARCHAR(8)"},
         "GRUPOSPRODUTOS",
         "",
         {kErro +
          QStringLiteral("Dynamic SQL Error\n-SQL error code = -303\n-arithmetic exception, numeric overflow, or "
                         "string truncation\n-string right truncation\n-expected length 8, actual 21\n"
                         "Na tabela de origem GRUPO_PRODUTOS, registro 2 de 2 (CODIGO = 2).")}},
        {"characters the destination's character set cannot hold",
         "UTF8",
         {"INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Café “Bom” – 10€ 😀')"},
         {},
         "GRUPOSPRODUTOS",
         "SELECT DESCRICAO FROM GRUPROD",
         {QStringLiteral("Café \"Bom\" - 10EUR ?")}},
        {"a source column of charset NONE holding Windows-1252 bytes",
         "NONE",
         {"INSERT INTO GRUPO_PRODUTOS VALUES ('1', x'41E7FA63617220' || x'93' || 'Bom' || x'94')"},
         {},
         "GRUPOSPRODUTOS",
         "SELECT DESCRICAO FROM GRUPROD",
         {QStringLiteral("Açúcar \"Bom\"")}},
        {"a NUL inside a text",
         "WIN1252",
         {"INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1, 'Ana' || ASCII_CHAR(0) || 'Maria')"},
         {},
         "CLIENTES",
         "SELECT NOME || '|' || CHAR_LENGTH(NOME) FROM CLIENTE",
         {QStringLiteral("ANA<NUL>MARIA|9")}},
        {"dates of the years 0001 and 9999",
         "WIN1252",
         {"INSERT INTO CLIENTES (CODIGO, NOME, DATA_CADASTRO, DATA_NASCIMENTO) VALUES (1, 'Ana', '0001-01-01', "
          "'01/01/0001')",
          "INSERT INTO CLIENTES (CODIGO, NOME, DATA_CADASTRO, DATA_NASCIMENTO) VALUES (2, 'Bia', '9999-12-31 "
          "23:59:59', "
          "'31/12/9999')"},
         {},
         "CLIENTES",
         "SELECT NOME || '|' || DT_CADASTRO || '|' || DT_NASCIMENTO FROM CLIENTE ORDER BY NOME",
         {QStringLiteral("ANA|01-JAN-0001|01-JAN-0001"), QStringLiteral("BIA|31-DEC-9999 23:59:59.0000|31-DEC-9999")}},
        // The destination keeps numbers as double precision: written with 15
        // significant digits, the most every double keeps exactly.
        {"numbers beyond 15 digits",
         "WIN1252",
         {"INSERT INTO CLIENTES (CODIGO, NOME, LIMITE_CREDITO) VALUES (1, 'Ana', 12345678901234567.89)",
          "INSERT INTO CLIENTES (CODIGO, NOME, LIMITE_CREDITO) VALUES (2, 'Bia', 1234567890123.45)"},
         {},
         "CLIENTES",
         "SELECT NOME || '|' || LIMITECREDITO FROM CLIENTE ORDER BY NOME",
         {QStringLiteral("ANA|1.234567890123460e+16"), QStringLiteral("BIA|1234567890123.450")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases dbs(QString::fromLatin1(c.charset));
        for (const QString& sql : c.source)
            TestDatabases::Exec(dbs.Origem, sql);
        for (const QString& sql : c.destination)
            TestDatabases::Exec(dbs.Vantoro, sql);
        RecordingUi ui;
        const bool ok = RunTables(dbs, {QString::fromLatin1(c.param)}, ui);
        ASSERT_EQ(ui.Messages.size(), 1u);
        if (*c.query == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
            // the failure's words first; what each table holds now after them
            EXPECT_TRUE(ui.Messages[0].Text.startsWith(c.expected.front())) << qPrintable(ui.Messages[0].Text);
            continue;
        }
        EXPECT_TRUE(ok) << qPrintable(ui.Messages[0].Text);
        QStringList rows;
        for (const QString& row : TestDatabases::Column(dbs.Vantoro, QString::fromUtf8(c.query)))
            rows << Visible(row);
        EXPECT_EQ(rows, c.expected);
    }
}

// With --pular-rejeitados, a row the destination refuses is left out and the
// run goes on: none of the row's writes stay (a product whose stock row is
// refused loses its product row too), the reference rows its lookups created
// stay, the next row starts from a clean record, and the row is listed with
// the server's message and counted as not written. Without the option the
// first refusal ends the run; with it, a lookup's refusal still does.
TEST(BadData, PularRejeitadosLeavesOutTheRowsTheDestinationRefuses)
{
    TestDatabases dbs;
    AddRefusedProducts(dbs);
    const QString relatorio = dbs.Folder() + QStringLiteral("/relatorio");
    auto converte = [&](const QStringList& opcoes) {
        const TConversorResult r =
            RunConversor(ConversorArgs(dbs.SourcePath, dbs.DestPath, QStringLiteral("produtos"))
                             << QStringLiteral("--sem-copia") << QStringLiteral("--relatorio") << relatorio << opcoes,
                         dbs.Folder());
        dbs.Origem.Close();
        return r;
    };
    const QString coluna = QStringLiteral("SELECT CODPROD || '|' || CODGRUPO FROM PRODUTO ORDER BY CODPROD");

    const TConversorResult sem = converte({});
    EXPECT_EQ(sem.ExitCode, 1) << qPrintable(sem.Err);
    EXPECT_TRUE(sem.Err.contains(QStringLiteral("Operation violates CHECK constraint CK_COMPPROD_CUSTO")))
        << qPrintable(sem.Err);
    EXPECT_TRUE(sem.Err.contains(QStringLiteral("Na tabela de origem PRODUTOS, registro 2 de 5 (CODIGO = 101).")))
        << qPrintable(sem.Err);

    const TConversorResult r = converte({QStringLiteral("--pular-rejeitados")});
    ASSERT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral(
        "Conversão concluída com sucesso!\n2 linhas que o banco de dados de destino recusou não foram gravadas: "
        "elas estão no relatório da conversão (linhas-nao-gravadas.csv), com a mensagem do destino.\n")))
        << qPrintable(r.Out);
    EXPECT_TRUE(
        r.Out.contains(QStringLiteral("produtos: 5 linhas lidas de PRODUTOS (2 não gravadas, 2 recusadas pelo "
                                      "destino); PRODUTO tem agora 3 linhas; COMPPROD tem agora 3 linhas")))
        << qPrintable(r.Out);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("  conferência: 5 lidas = 3 gravadas + 2 não gravadas.\n")))
        << qPrintable(r.Out);
    EXPECT_TRUE(r.Out.contains(
        QStringLiteral("Linhas recusadas pelo destino e deixadas de fora: 2 (veja linhas-nao-gravadas.csv)\n")))
        << qPrintable(r.Out);

    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, coluna),
              (QStringList{QStringLiteral("000100|001"), QStringLiteral("000103|"), QStringLiteral("000104|002")}));
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODPROD FROM COMPPROD ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000100"), QStringLiteral("000103"), QStringLiteral("000104")}));
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro,
                                    QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO FROM GRUPROD ORDER BY 1")),
              (QStringList{QStringLiteral("001|BEBIDAS"), QStringLiteral("002|FRIOS"), QStringLiteral("003|LIMPEZA")}));
    dbs.Vantoro.Close();

    const QDir pasta(relatorio);
    // The server names the check's trigger by its number in the database.
    QString naoGravadas = QString::fromUtf8(FileBytes(pasta.filePath(QStringLiteral("linhas-nao-gravadas.csv"))));
    naoGravadas.replace(QRegularExpression(QStringLiteral("CHECK_\\d+")), QStringLiteral("CHECK_n"));
    EXPECT_EQ(naoGravadas, QStringLiteral("Tabela de origem;Registro;Código na origem;Motivo\r\n"
                                          "PRODUTOS;2;101;\"recusada pelo destino: Operation violates CHECK constraint "
                                          "CK_COMPPROD_CUSTO on view or table COMPPROD\n-At trigger 'CHECK_n'\"\r\n"
                                          "PRODUTOS;3;102;\"recusada pelo destino: Operation violates CHECK constraint "
                                          "CK_PRODUTO_PRECO on view or table PRODUTO\n-At trigger 'CHECK_n'\"\r\n"));
    const QString codigos = QString::fromUtf8(FileBytes(pasta.filePath(QStringLiteral("mapa-de-codigos.csv"))));
    EXPECT_EQ(codigos.count(QStringLiteral("\r\nPRODUTOS;")), 3) << qPrintable(codigos);
    EXPECT_FALSE(codigos.contains(QStringLiteral(";101;"))) << qPrintable(codigos);
    const QString resumo = QString::fromUtf8(FileBytes(pasta.filePath(QStringLiteral("resumo.txt"))));
    EXPECT_TRUE(resumo.contains(
        QStringLiteral("  PRODUTOS: 5 lidas = 3 gravadas + 2 não gravadas (2 recusadas pelo destino)\r\n")))
        << qPrintable(resumo);
    EXPECT_TRUE(resumo.contains(
        QStringLiteral("Linhas recusadas pelo destino e deixadas de fora (linhas-nao-gravadas.csv): 2")))
        << qPrintable(resumo);

    // A lookup the destination refuses is no row of its own: the run ends.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE GRUPROD ADD CONSTRAINT CK_GRUPROD_NOVO CHECK "
                                                    "(DESCRICAO <> 'PROIBIDO')"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO) VALUES ('105', "
                                                   "'Balde', 'Proibido')"));
    dbs.Vantoro.Close();
    dbs.Origem.Close();
    const TConversorResult busca = converte({QStringLiteral("--pular-rejeitados")});
    EXPECT_EQ(busca.ExitCode, 1) << qPrintable(busca.Out);
    EXPECT_TRUE(busca.Err.contains(QStringLiteral("CK_GRUPROD_NOVO"))) << qPrintable(busca.Err);
    EXPECT_TRUE(busca.Err.contains(QStringLiteral("Na tabela de origem PRODUTOS, registro 6 de 6 (CODIGO = 105).")))
        << qPrintable(busca.Err);
}
