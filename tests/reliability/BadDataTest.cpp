// Bad data through the program's real run: a value the destination refuses
// ends the run in the error branch with the server's message followed by the
// source table, the row's number and its key; a value the program can make
// fit is converted, and what arrives is checked.
#include <gtest/gtest.h>

#include "shell/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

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
        dbs.Origem.Close();
        dbs.Vantoro.Close();
        RecordingUi ui;
        TStringList params;
        params.Add(QString::fromLatin1(c.param) + QStringLiteral("=S"));
        const bool ok = TClassesConversaoController().FEfetuaConversao(params, dbs.Origem, dbs.TransacaoOrigem,
                                                                       dbs.Vantoro, dbs.TransacaoVantoro, ui);
        ASSERT_EQ(ui.Messages.size(), 1u);
        if (*c.query == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
            EXPECT_EQ(ui.Messages[0].Text, c.expected.front());
            continue;
        }
        EXPECT_TRUE(ok) << qPrintable(ui.Messages[0].Text);
        QStringList rows;
        for (const QString& row : TestDatabases::Column(dbs.Vantoro, QString::fromUtf8(c.query)))
            rows << Visible(row);
        EXPECT_EQ(rows, c.expected);
    }
}
