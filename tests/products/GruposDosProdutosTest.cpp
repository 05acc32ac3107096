// The groups products name, through the program's real run: a product finds
// the group the group conversion wrote whatever the letter case and the
// accents it was typed with, a name longer than the destination's column
// finds one row, and a new group gets a code the product keeps whole, also
// beside codes of letters.
#include <gtest/gtest.h>

#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"

namespace {

class GruposDosProdutosTest : public ::testing::Test {
protected:
    void Grupos(std::initializer_list<std::pair<const char*, const char*>> linhas)
    {
        for (const auto& [codigo, descricao] : linhas)
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES "
                                                           "('%1', '%2')")
                                                .arg(QString::fromUtf8(codigo), QString::fromUtf8(descricao)));
    }
    void Produtos(std::initializer_list<std::pair<const char*, const char*>> linhas)
    {
        for (const auto& [codigo, grupo] : linhas)
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, GRUPO) VALUES ('%1', '%2')")
                                                .arg(QString::fromUtf8(codigo), QString::fromUtf8(grupo)));
    }
    bool Converte(const QStringList& tabelas)
    {
        ui.Journal().SetSink([this](const TRunJournal::TEvent& e) {
            if (e.Kind == TRunJournal::TEventKind::Warning)
                avisos << e.DestinationTable + u' ' + QString::number(e.Row) + u' ' + e.Reason;
        });
        return RunTables(dbs, tabelas, ui);
    }
    QString Mensagem() const { return ui.Messages.empty() ? QString() : ui.Messages.back().Text; }
    // Each product with its group's code and the description of the group that code names.
    QStringList ProdutosEGrupos()
    {
        return TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT P.CODPROD || '|' || P.CODGRUPO || '|' || "
                                                                 "COALESCE(G.DESCRICAO, '<nenhum>') FROM PRODUTO P "
                                                                 "LEFT JOIN GRUPROD G ON G.CODGRUPO = P.CODGRUPO "
                                                                 "ORDER BY P.CODPROD"));
    }
    QStringList GruposGravados()
    {
        return TestDatabases::Column(
            dbs.Vantoro, QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO FROM GRUPROD ORDER BY CODGRUPO"));
    }

    TestDatabases dbs;
    RecordingUi ui;
    QStringList avisos;  // the report's warnings: destination table, source row, text
};

}  // namespace

// Shops keep a catch-all group 999. A group the products add after it takes
// the lowest free code, which the product keeps whole, whether the
// destination's code column holds three characters or more.
TEST_F(GruposDosProdutosTest, AfterGroup999NewGroupsTakeTheLowestFreeCode)
{
    for (const char* coluna : {"VARCHAR(3)", "VARCHAR(10)"}) {
        SCOPED_TRACE(coluna);
        dbs.Vantoro.Close();
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE GRUPROD"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TABLE GRUPROD (CODGRUPO %1 NOT NULL PRIMARY KEY, "
                                                        "DESCRICAO VARCHAR(60), DIASESTMAXIMO INTEGER, "
                                                        "DIASESTMINIMO INTEGER)")
                                             .arg(QLatin1String(coluna)));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("DELETE FROM GRUPO_PRODUTOS"));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("DELETE FROM PRODUTOS"));
        Grupos({{"1", "BEBIDAS"}, {"3", "LIMPEZA"}, {"999", "DIVERSOS"}});
        Produtos({{"1", "Bebidas"}, {"2", "Novidades"}, {"3", "Promocoes"}, {"4", "novidades"}, {"5", "Diversos"}});
        avisos.clear();

        ASSERT_TRUE(Converte({QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("PRODUTOS")})) << qPrintable(Mensagem());
        EXPECT_EQ(ProdutosEGrupos(), (QStringList{"000001|001|BEBIDAS", "000002|002|NOVIDADES", "000003|004|PROMOCOES",
                                                  "000004|002|NOVIDADES", "000005|999|DIVERSOS"}));
        EXPECT_EQ(GruposGravados(),
                  (QStringList{"001|BEBIDAS", "002|NOVIDADES", "003|LIMPEZA", "004|PROMOCOES", "999|DIVERSOS"}));
        EXPECT_EQ(avisos, (QStringList{
                              "GRUPROD 2 Grupo \"NOVIDADES\" cadastrado com o código 002, o menor livre: o código "
                              "seguinte ao maior, 1000, não caberia nos 3 caracteres que o produto guarda.",
                              "GRUPROD 3 Grupo \"PROMOCOES\" cadastrado com o código 004, o menor livre: o código "
                              "seguinte ao maior, 1000, não caberia nos 3 caracteres que o produto guarda.",
                          }));
    }
}

// When every code of three digits is taken, the run ends naming the group.
TEST_F(GruposDosProdutosTest, WithNoFreeCodeTheRunEndsNamingTheGroup)
{
    {
        TIBTransaction t(&dbs.Origem);
        TIBQuery q(&dbs.Origem);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES (:C, :D)"));
        for (int i = 1; i <= 999; ++i) {
            q.ParamByName(QStringLiteral("C")).SetAsString(QString::number(i));
            q.ParamByName(QStringLiteral("D")).SetAsString(QStringLiteral("G%1").arg(i));
            q.ExecSQL();
        }
        t.Commit();
    }
    Produtos({{"1", "G7"}, {"2", "Novidades"}});

    EXPECT_FALSE(Converte({QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("PRODUTOS")}));
    EXPECT_TRUE(Mensagem().startsWith(
        QStringLiteral("Ocorreu um erro durante a conversão! Motivo: O grupo \"NOVIDADES\" não pôde ser cadastrado: o "
                       "código seguinte ao maior, 1000, não caberia nos 3 caracteres que o produto guarda, e todos os "
                       "códigos de 001 a 999 estão em uso.\nNa tabela de origem PRODUTOS, registro 2 de 2 (CODIGO = "
                       "2).\n")))
        << qPrintable(Mensagem());
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 999);
}

// A shop's group code of letters (CONG, which the group conversion keeps as
// ONG) takes no part in the next code: the numbering goes on from the
// largest code that is a number.
TEST_F(GruposDosProdutosTest, ACodeOfLettersDoesNotStopTheNumbering)
{
    Grupos({{"CONG", "Congelados"}, {"1", "Bebidas"}, {"20", "Frios"}});
    Produtos({{"1", "CONGELADOS"}, {"2", "Novidades"}, {"3", "Bebidas"}, {"4", "Promoções"}});

    ASSERT_TRUE(Converte({QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("PRODUTOS")})) << qPrintable(Mensagem());
    EXPECT_EQ(ProdutosEGrupos(), (QStringList{"000001|ONG|Congelados", "000002|021|NOVIDADES", "000003|001|Bebidas",
                                              "000004|022|PROMOçõES"}));
    EXPECT_EQ(GruposGravados(),
              (QStringList{"001|Bebidas", "020|Frios", "021|NOVIDADES", "022|PROMOçõES", "ONG|Congelados"}));
}

// A name longer than the destination's column is looked up and stored cut
// to it: every product of that group finds the one row.
TEST_F(GruposDosProdutosTest, AGroupNameLongerThanItsColumnIsCutToIt)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE GRUPROD DROP DESCRICAO"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE GRUPROD ADD DESCRICAO VARCHAR(20)"));
    Produtos({{"1", "Utensílios de cozinha industrial"},
              {"2", "Utensílios de cozinha e bar"},
              {"3", "Bebidas"},
              {"4", "UTENSÍLIOS DE COZINHA"}});

    ASSERT_TRUE(Converte({QStringLiteral("PRODUTOS")})) << qPrintable(Mensagem());
    EXPECT_EQ(ProdutosEGrupos(), (QStringList{"000001|001|UTENSíLIOS DE COZINH", "000002|001|UTENSíLIOS DE COZINH",
                                              "000003|002|BEBIDAS", "000004|001|UTENSíLIOS DE COZINH"}));
    EXPECT_EQ(GruposGravados(), (QStringList{"001|UTENSíLIOS DE COZINH", "002|BEBIDAS"}));
}

// The group conversion keeps names as typed; products name them in any
// letter case, with or without their accents, with blanks doubled. Of two
// rows that differ only in letter case the lower code is taken.
TEST_F(GruposDosProdutosTest, ProductsFindTheirGroupWhateverItsLetterCaseAndAccents)
{
    Grupos({{"1", "Bebidas"}, {"2", "Laticínios"}, {"3", "Açougue"}, {"7", "Frios"}, {"5", "frios"}});
    Produtos({{"1", "BEBIDAS"},
              {"2", " bebidas "},
              {"3", "LATICÍNIOS"},
              {"4", "laticínios"},
              {"5", "ACOUGUE"},
              {"6", "acougue"},
              {"7", "Frios"},
              {"8", "bebidas"},
              {"9", "Laticinios"},
              {"10", "Frutas  e verduras"},
              {"11", " frutas e VERDURAS"}});

    ASSERT_TRUE(Converte({QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("PRODUTOS")})) << qPrintable(Mensagem());
    EXPECT_EQ(ProdutosEGrupos(),
              (QStringList{"000001|001|Bebidas", "000002|001|Bebidas", "000003|002|Laticínios", "000004|002|Laticínios",
                           "000005|003|Açougue", "000006|003|Açougue", "000007|005|frios", "000008|001|Bebidas",
                           "000009|002|Laticínios", "000010|008|FRUTAS  E VERDURAS", "000011|008|FRUTAS  E VERDURAS"}));
    EXPECT_EQ(GruposGravados(), (QStringList{"001|Bebidas", "002|Laticínios", "003|Açougue", "005|frios", "007|Frios",
                                             "008|FRUTAS  E VERDURAS"}));
    // once for each name as the products wrote it
    EXPECT_EQ(avisos, (QStringList{
                          "GRUPROD 1 Grupo \"BEBIDAS\" encontrado como \"Bebidas\" (código 001), sem diferenciar "
                          "maiúsculas de minúsculas nem brancos nas pontas.",
                          "GRUPROD 2 Grupo \" BEBIDAS \" encontrado como \"Bebidas\" (código 001), sem diferenciar "
                          "maiúsculas de minúsculas nem brancos nas pontas.",
                          "GRUPROD 3 Grupo \"LATICÍNIOS\" encontrado como \"Laticínios\" (código 002), sem "
                          "diferenciar maiúsculas de minúsculas nem brancos nas pontas.",
                          "GRUPROD 4 Grupo \"LATICíNIOS\" encontrado como \"Laticínios\" (código 002), sem "
                          "diferenciar maiúsculas de minúsculas nem brancos nas pontas.",
                          "GRUPROD 5 Grupo \"ACOUGUE\" encontrado como \"Açougue\" (código 003), sem diferenciar "
                          "maiúsculas de minúsculas, acentos nem brancos.",
                          "GRUPROD 7 Grupo \"FRIOS\" encontrado como \"frios\" (código 005), sem diferenciar "
                          "maiúsculas de minúsculas nem brancos nas pontas.",
                          "GRUPROD 9 Grupo \"LATICINIOS\" encontrado como \"Laticínios\" (código 002), sem "
                          "diferenciar maiúsculas de minúsculas, acentos nem brancos.",
                          "GRUPROD 11 Grupo \" FRUTAS E VERDURAS\" encontrado como \"FRUTAS  E VERDURAS\" (código "
                          "008), sem diferenciar maiúsculas de minúsculas, acentos nem brancos.",
                      }));
    EXPECT_EQ(ui.Journal().RespelledTotal(QStringLiteral("GRUPROD")), 8);
}
