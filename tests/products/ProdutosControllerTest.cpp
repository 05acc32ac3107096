// The product driver through the program's real run, its registration, and a
// generated sample converted whole.
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "base/RunJournal.h"
#include "base/RunSpeedups.h"
#include "db/FormatSettings.h"
#include "products/ProdutosController.h"
#include "products/ProdutosFixture.h"
#include "run/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/SchemaWidths.h"
#include "support/SourceCharacterSets.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

// The row counter "n de total" is appended to this prefix for each source row shown in the
// progress label.
const QString kLabel = QStringLiteral("Convertendo Produtos - Registro ");
// The only message a successful run leaves. Tests check that it is the single entry in
// ui.Messages.
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");

class ProdutosTest : public ::testing::Test {
protected:
    // Runs the program's own run path for the PRODUTOS table alone, with the fixture's databases
    // and recording UI.
    bool RunProgram() { return RunTables(dbs, {QStringLiteral("PRODUTOS")}, ui); }
    // Empty when nothing was shown, so the failure message of an assertion stays readable even
    // when a run left no message.
    QString LastMessage() const { return ui.Messages.empty() ? QString() : ui.Messages.back().Text; }
    // The product columns the run fills, ordered by code, each row joined by '|'.
    QStringList Produtos()
    {
        return TestDatabases::Rows(
            dbs.Vantoro, QStringLiteral("SELECT CODPROD, DESCRICAO, REFERENCIA, CODGRUPO, PRINCIPALFORNEC, UNIDADEENT, "
                                        "UNIDADESAIDA, ESTMINIMO, PRECO, CAMPOLIVRE1, ATIVO, CODTIPOPRODUTO, TIPOPROD "
                                        "FROM PRODUTO ORDER BY CODPROD"));
    }
    // The stock columns of COMPPROD, in the same row format and order as the products.
    QStringList Estoques()
    {
        return TestDatabases::Rows(dbs.Vantoro,
                                   QStringLiteral("SELECT CODPROD, CODEMPRESA, CODGRADE, ESTOQUE, ESTOQUEDISPONIVEL, "
                                                  "ESTMINIMO, ESTMAXIMO, PRECOMEDIO, PRECOCUSTO, PRECONF FROM COMPPROD "
                                                  "ORDER BY CODPROD"));
    }

    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

TEST_F(ProdutosTest, EveryRowBecomesAProductAndItsStockByTheProgramsRun)
{
    // The OLD rows must be gone after the run. The group, the unit and the suppliers are already
    // in the destination, where source rows can match them.
    for (const char* sql : {
             "INSERT INTO PRODUTO (CODPROD) VALUES ('OLD')",
             "INSERT INTO COMPPROD (CODPROD) VALUES ('OLD')",
             "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('004', 'BEBIDAS')",
             "INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')",
             // as the supplier conversion writes them: codes of six, names cleaned
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000012', 'DISTRIBUIDORA SAO JOAO DOESTE')",
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000007', 'ATACADAO CENTRAL')",
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000500', '999')",
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000090', 'REPETIDO')",
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000080', 'REPETIDO')",
             "INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000033', "
             "'MATERIAIS DE CONSTRUCAO NOSSA SENHORA APARECIDA LT')",
         })
        TestDatabases::Exec(dbs.Vantoro, QString::fromUtf8(sql));
    // Codes are trimmed and padded to six, and a longer code is cut to its first six. Groups match
    // BEBIDAS regardless of case. "LIMPEZA" is new and gets 005, after the 004 already there. A
    // blank group leaves CODGRUPO empty. Inativo "S" or "s" gives ATIVO N; anything else gives S.
    // The brand is trimmed into CAMPOLIVRE1. Suppliers match by code, or by a name cleaned and cut
    // to 50, as D4 does with the 50-character name ending "LT". A name that matches nothing, as
    // for E5, leaves the supplier empty.
    AddProdutos(dbs.Origem, {
                                {.Codigo = "15",
                                 .Referencia = "REF-1",
                                 .Descricao = "Refrigerante Guaraná 2L",
                                 .Grupo = "Bebidas",
                                 .PrecoCusto = 4.1234,
                                 .PrecoCustoMedio = 4.2,
                                 .PrecoVenda = 8.99,
                                 .EstoqueMinimo = 10,
                                 .Unidade = "un",
                                 .Marca = "  Antarctica  ",
                                 .Inativo = "N",
                                 .Fornecedor = "12"},
                                // a bar code keeps its first six; prices NULL; supplier by its name
                                {.Codigo = "7891234567895",
                                 .Descricao = "Copo D'Água; 200ml",
                                 .Grupo = "bebidas",
                                 .Unidade = "pacote10",
                                 .Inativo = "s",
                                 .Fornecedor = "Distribuidora São João d'Oeste"},
                                // blank group; a number that is no supplier's code is not a name either
                                {.Codigo = " 42 ",
                                 .Descricao = "Inativo",
                                 .Grupo = "  ",
                                 .PrecoCusto = 0,
                                 .PrecoVenda = 0,
                                 .Unidade = "KG",
                                 .Inativo = "S",
                                 .Fornecedor = "999"},
                                {.Codigo = "A1", .Fornecedor = "   "},
                                {.Codigo = "B2",
                                 .Descricao = "Desinfetante",
                                 .Grupo = "Limpeza",
                                 .Unidade = " UN ",
                                 .Inativo = "n",
                                 .Fornecedor = " 7 "},
                                // a name two suppliers share: the lower code
                                {.Codigo = "C3", .Grupo = "LIMPEZA", .Unidade = "UN", .Fornecedor = "repetido"},
                                {.Codigo = "D4",
                                 .Unidade = "UN",
                                 .Fornecedor = "  Materiais de Construção Nossa Senhora Aparecida Ltda ME"},
                                {.Codigo = "E5", .Unidade = "UN", .Fornecedor = "Fornecedor Antigo Ltda"},
                            });

    // The run must succeed; on failure the assertion prints the last message the run showed.
    ASSERT_TRUE(RunProgram()) << LastMessage().toStdString();
    // Units are uppercased and cut to six, so "pacote10" becomes PACOTE. They are not trimmed, so
    // " UN " keeps its blanks. A1 has no unit and no description. Supplier "999" finds no code
    // 000999 and is not matched against the supplier named '999', so it stays empty.
    EXPECT_EQ(Produtos(), (QStringList{
                              "000015|Refrigerante Guaraná 2L|REF-1|004|000012|UN|UN|10|8,99|Antarctica|S|00|R",
                              "000042|Inativo||||KG|KG|0|0||N|00|R",
                              "0000A1|||||||0|0||S|00|R",
                              "0000B2|Desinfetante||005|000007| UN | UN |0|0||S|00|R",
                              "0000C3|||005|000080|UN|UN|0|0||S|00|R",
                              "0000D4||||000033|UN|UN|0|0||S|00|R",
                              "0000E5|||||UN|UN|0|0||S|00|R",
                              "789123|Copo D'Água; 200ml||004|000012|PACOTE|PACOTE|0|0||S|00|R",
                          }));
    // One stock row per product with company 00 and grade 0000. Only 000015 has costs: 4,1234 is
    // kept to four places and the average is 4,2. NULL or zero source prices give 0.
    EXPECT_EQ(Estoques(), (QStringList{
                              "000015|00|0000|0|0|0|0|4,2|4,1234|0",
                              "000042|00|0000|0|0|0|0|0|0|0",
                              "0000A1|00|0000|0|0|0|0|0|0|0",
                              "0000B2|00|0000|0|0|0|0|0|0|0",
                              "0000C3|00|0000|0|0|0|0|0|0|0",
                              "0000D4|00|0000|0|0|0|0|0|0|0",
                              "0000E5|00|0000|0|0|0|0|0|0|0",
                              "789123|00|0000|0|0|0|0|0|0|0",
                          }));
    // The existing BEBIDAS group is reused and only LIMPEZA is added.
    EXPECT_EQ(
        TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO, DESCRICAO FROM GRUPROD ORDER BY CODGRUPO")),
        (QStringList{"004|BEBIDAS", "005|LIMPEZA"}));
    // The brackets make blanks visible. Each distinct unit appears once: the empty one from A1,
    // the blank-padded " UN ", KG, PACOTE, and the UN that was already there.
    EXPECT_EQ(
        TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT '[' || UNIDADE || ']' FROM UNIDADES ORDER BY UNIDADE")),
        (QStringList{"[]", "[ UN ]", "[KG]", "[PACOTE]", "[UN]"}));
    // the side tables are not written by a run
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("RELPRFO")), 0);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("INVENTA")), 0);

    // A successful run shows exactly one message. The journal counts eight rows read and eight
    // written, and the progress label and maximum are reset at the end.
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kSucesso);
    const TRunJournal::TTableCounts counts = ui.Journal().Counts(QStringLiteral("PRODUTOS"));
    EXPECT_EQ(counts.Read, 8);
    EXPECT_EQ(counts.Written, 8);
    EXPECT_EQ(ui.Label, QString());
    EXPECT_EQ(ui.Max, 0);
}

// The texts of a product as wide as their columns arrive whole, one
// character more is cut to the column; the last character is an accented one,
// which is one character, not two.
TEST_F(ProdutosTest, TextsAsWideAsTheirColumnsArriveWholeOneMoreIsCut)
{
    // 49 + 1 = 50 characters for the description, and 19 + 1 = 20 for the reference and the brand,
    // each ending in an accented letter.
    const QString descricao = QString(49, u'D') + u'ç', referencia = QString(19, u'R') + u'é',
                  marca = QString(19, u'M') + u'ã';
    // Row 2 adds an 'x', making 51 and 21 characters. The cut must drop only the 'x' and keep the
    // accented letter before it.
    AddProdutos(
        dbs.Origem,
        {{.Codigo = "1", .Referencia = referencia, .Descricao = descricao, .Marca = marca},
         {.Codigo = "2", .Referencia = referencia + u'x', .Descricao = descricao + u'x', .Marca = marca + u'x'}});

    ASSERT_TRUE(RunProgram()) << LastMessage().toStdString();
    // Both rows expect the same texts, so row 2's extra character is the only one removed.
    const QString inteiros = descricao + u'|' + referencia + u'|' + marca;
    EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT CODPROD, DESCRICAO, REFERENCIA, CAMPOLIVRE1 "
                                                              "FROM PRODUTO ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000001|") + inteiros, QStringLiteral("000002|") + inteiros}));
}

// The same conversion under every regional setting the program meets: the
// values reach the destination as numbers, never as regional text.
TEST_F(ProdutosTest, PricesWithCentsUnderEveryNumberSetting)
{
    // 12.5, 0.125 and 2.75 have fractions, so a misread decimal separator would change the stored
    // values.
    AddProdutos(
        dbs.Origem,
        {{.Codigo = "1", .PrecoCusto = 12.5, .PrecoCustoMedio = 0.125, .PrecoVenda = 12.5, .EstoqueMinimo = 2.75}});
    struct Case {
        const char* Name;
        QChar Decimal;
        // Each case sets the program's decimal separator and may also switch the C library's
        // locale for the run.
        const char* Locale;  // nullptr: the C library's locale as it is
    } cases[] = {
        {"decimal comma", u',', nullptr}, {"decimal point", u'.', nullptr}, {"LANG=pt_BR.UTF-8", u',', "pt_BR.UTF-8"}};
    // The separator is shared program state, so it is saved here and put back after each run.
    const QChar anterior = FormatSettings().DecimalSeparator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool ok = false;
        {
            // The locale switch lasts only for this block, and it is undone when the optional is
            // destroyed at the block's end.
            std::optional<ScopedLocale> locale;
            if (c.Locale) {
                locale.emplace(c.Locale);
                // The test stops here when the system lacks this locale, rather than passing
                // without trying it.
                ASSERT_TRUE(locale->Ativo()) << "the locale " << c.Locale << " is missing: generate it with locale-gen";
            }
            // The separator is restored inside the block, before the locale goes back, so the
            // checks below run under the usual settings.
            FormatSettings().DecimalSeparator = c.Decimal;
            ok = RunProgram();
            FormatSettings().DecimalSeparator = anterior;
        }
        EXPECT_TRUE(ok) << LastMessage().toStdString();
        // Each run empties the tables first, so every case reads exactly one row. The comma in the
        // expected values comes from how Rows prints numbers, not from the case's separator.
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT PRECO, ESTMINIMO FROM PRODUTO")),
                  QStringList{"12,5|2,75"});
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT PRECOCUSTO, PRECOMEDIO FROM COMPPROD")),
                  QStringList{"12,5|0,125"});
        // Cleared so that LastMessage in the next case shows only that case's message.
        ui.Messages.clear();
    }
}

TEST_F(ProdutosTest, ProgressNamesEachRow)
{
    AddProdutos(dbs.Origem, {{.Codigo = "1"}, {.Codigo = "2"}, {.Codigo = "3"}});
    std::vector<int> progressSeen;
    // Records the progress value each time the driver lets the UI process messages, once per
    // source row.
    ui.OnProcessMessages = [&] { progressSeen.push_back(ui.Progress); };

    TRunSpeedups aceleracoes;
    // Calls the product driver directly, without the program's run wrapper, so only its own label,
    // progress and maximum calls are recorded.
    TProdutosController().PreencheDadosProdutos(dbs.Origem, dbs.Vantoro, ui, aceleracoes);

    // One label per row, "n de 3", and then an empty label once the rows are done.
    EXPECT_EQ(ui.Labels, (std::vector<QString>{kLabel + "1 de 3", kLabel + "2 de 3", kLabel + "3 de 3", QString()}));
    // The progress seen at each row is 0, 1 and 2: the UI processes messages before the counter
    // moves past that row.
    EXPECT_EQ(progressSeen, (std::vector<int>{0, 1, 2}));
    // The maximum is set to the row count, then back to 0 at the end, when the progress also
    // returns to 0.
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{3, 0}));
    EXPECT_EQ(ui.Progress, 0);
}

TEST_F(ProdutosTest, EmptySourceStillEmptiesAndCommits)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO PRODUTO (CODPROD) VALUES ('000001')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO COMPPROD (CODPROD) VALUES ('000001')"));
    // With no source rows, the run still succeeds and still empties both destination tables.
    EXPECT_TRUE(RunProgram()) << LastMessage().toStdString();

    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("PRODUTO")), 0);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("COMPPROD")), 0);
    // No row labels, only the final clear. The maximum is set to 0 twice, and the UI is never
    // asked to process messages.
    EXPECT_EQ(ui.Labels, (std::vector<QString>{QString()}));
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{0, 0}));
    EXPECT_EQ(ui.ProcessCount, 0);
}

TEST(ProdutosSupplierSearch, BlankSearchesNothingNumbersAreCodesOnly)
{
    // The name is trimmed and uppercased, accents are dropped, the apostrophe is removed and ':'
    // becomes '.'.
    EXPECT_EQ(TProdutosController::NomeFornecedor(QStringLiteral("  Açougue D'Ávila: Carnes ")),
              QStringLiteral("ACOUGUE DAVILA. CARNES"));
    // 60 letters are uppercased and cut to 50.
    EXPECT_EQ(TProdutosController::NomeFornecedor(QString(60, u'a')), QString(50, u'A'));

    TestDatabases dbs;
    // A supplier with an empty name, so an empty search has a row it could wrongly match.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000001', '')"));
    TIBQuery q(&dbs.Vantoro);
    // An empty or all-blank search leaves the query closed, and finds no supplier, not even the
    // one with an empty name.
    for (const char* vazio : {"", "   "}) {
        TProdutosController::BuscaFornecedor(q, QLatin1String(vazio));
        EXPECT_FALSE(q.Active());
        EXPECT_EQ(TProdutosController::FornecedorEncontrado(q), QString());
    }
    // "1" is padded to the stored code 000001 before it is compared.
    TProdutosController::BuscaFornecedor(q, QStringLiteral("1"));
    EXPECT_EQ(TProdutosController::FornecedorEncontrado(q), QStringLiteral("000001"));
}

// A product names its supplier by the code the shop knows (1234567), which
// the supplier conversion stores cut to six characters (123456): the value is
// compared in that form, whether the suppliers read once answer or the
// database does. A number that is no supplier's code is not taken for a name.
TEST(ProdutosSupplierSearch, ASupplierGivenByItsLongCodeIsFound)
{
    // The same conversion runs twice: once with the suppliers read once by the run, once looked up
    // in the database. Both must give the same codes.
    for (const bool copia : {true, false}) {
        SCOPED_TRACE(copia ? "with the suppliers read once" : "by the database");
        TestDatabases dbs;
        TSpeedupSettings settings;
        settings.ReferenceCopies = copia;
        // The source suppliers 1234567, 42 and 98765432, converted in the same run before the
        // products.
        for (const char* fornecedor :
             {"1234567, 'Laticínios Serra Azul'", "42, 'Distribuidora Central'", "98765432, 'Atacado Norte'"})
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (%1)")
                                                .arg(QString::fromUtf8(fornecedor)));
        // "1234567" is cut to 123456. " 98765432 " is trimmed, then cut to 987654. "1234999"
        // becomes 123499, which is no supplier's code, so it stays empty. "42" is padded to
        // 000042. "Atacado Norte" is found by its name, 987654. A lone quote matches nothing.
        AddProdutos(dbs.Origem, {{.Codigo = "1", .Fornecedor = "1234567"},
                                 {.Codigo = "2", .Fornecedor = " 98765432 "},
                                 {.Codigo = "3", .Fornecedor = "1234999"},
                                 {.Codigo = "4", .Fornecedor = "42"},
                                 {.Codigo = "5", .Fornecedor = "Atacado Norte"},
                                 {.Codigo = "6", .Fornecedor = "'"}});
        RecordingUi ui;
        ASSERT_TRUE(RunTables(dbs, {QStringLiteral("FORNECEDORES"), QStringLiteral("PRODUTOS")}, ui, settings))
            << ui.Messages.back().Text.toStdString();
        EXPECT_EQ(
            TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODPROD || '|' || PRINCIPALFORNEC FROM "
                                                              "PRODUTO ORDER BY CODPROD")),
            (QStringList{"000001|123456", "000002|987654", "000003|", "000004|000042", "000005|987654", "000006|"}));
    }
}

// Before anything is emptied, the run checks what the products need.
TEST(ProdutosPreflight, MissingTablesStopTheRunBeforeAnythingIsEmptied)
{
    struct Case {
        const char* Name;
        bool Origem;
        QString Drop;
        QString Names;
    } cases[] = {
        {"no PRODUTOS in the source", true, "DROP TABLE PRODUTOS", "PRODUTOS"},
        {"no FORNECE in the destination", false, "DROP TABLE FORNECE", "FORNECE"},
        {"no COMPPROD in the destination", false, "DROP TABLE COMPPROD", "COMPPROD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestDatabases dbs;
        // A product row that must still be there after the failed run, showing that nothing was
        // emptied.
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO PRODUTO (CODPROD) VALUES ('000001')"));
        TestDatabases::Exec(c.Origem ? dbs.Origem : dbs.Vantoro, c.Drop);
        RecordingUi ui;
        // The run fails, shows one message naming the missing table, and leaves PRODUTO untouched.
        EXPECT_FALSE(RunTables(dbs, {QStringLiteral("PRODUTOS")}, ui));
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_TRUE(ui.Messages[0].Text.contains(c.Names)) << ui.Messages[0].Text.toStdString();
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("PRODUTO")), 1);
    }
}

TEST(ProdutosRegistration, OneEntryAfterTheGroups)
{
    // The drivers in the order the program runs them. Positions are compared as iterators into
    // this list.
    const auto& drivers = TClassesConversaoController::DriversDoPrograma();
    const auto produtos = std::find_if(drivers.begin(), drivers.end(),
                                       [](const TConversionDriver& d) { return d.Param == QLatin1String("PRODUTOS"); });
    const auto grupos = std::find_if(drivers.begin(), drivers.end(), [](const TConversionDriver& d) {
        return d.Param == QLatin1String("GRUPOSPRODUTOS");
    });
    ASSERT_NE(produtos, drivers.end());
    ASSERT_NE(grupos, drivers.end());
    EXPECT_LT(grupos, produtos);  // the groups a product names are converted first
    EXPECT_EQ(produtos->Name, QStringLiteral("produtos"));
    EXPECT_EQ(produtos->CheckBox, QStringLiteral("chkProdutos"));
    EXPECT_EQ(produtos->Requirements.SourceTable, QStringLiteral("PRODUTOS"));
    // The driver is registered and marked to run.
    EXPECT_TRUE(produtos->Run);
}

// Every text a registered conversion writes fits its destination column: the
// widths its setters can leave against the destination's schema.
TEST(RegisteredConversions, TextWidthsFitTheDestination)
{
    TestDatabases dbs;
    // Checks every destination table of every registered driver against the destination's schema.
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        for (const TDestinationTable& t : d.Requirements.DestinationTables)
            ExpectFitsTheDestinationSchema(dbs.Vantoro, t);
}

// Texts the ISO8859_1 destination cannot hold are fitted before the setters
// see them, whatever the source's character set; nothing ends the run.
TEST(ProdutosCharacters, TextIsFittedToTheDestinationFromEverySource)
{
    // Each case gives the source character set, an insert into the source and the expected joined
    // row. In the expected rows the group name is uppercased, yet 'é' and 'ç' stay lowercase.
    ExpectFittedFromEverySource(
        QStringLiteral("PRODUTOS"),
        {
            {"WIN1252",
             QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO) VALUES ('1', '%1', 'Café “Gourmet” – Œ™')")
                 .arg(kWindowsText),
             kWindowsTextFitted + QStringLiteral("|CAFé \"GOURMET\" - OETM")},
            // Windows-1252 bytes in columns of no character set: 0x93 and 0x94
            // are curly quotes, 0x80 the euro sign, 0x85 an ellipsis, 0x96 a dash
            {"NONE",
             QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO) VALUES ('1', "
                            "x'93436166E994208020426F6E8585', x'96204361E7')"),
             QStringLiteral("\"Café\" EUR Bon......|- CAç")},
            {"UTF8",
             QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO) VALUES ('1', 'Café 😀 Łódź ő', 'Grupo 😀')"),
             QStringLiteral("Café ? Lódz o|GRUPO ?")},
        },
        QStringLiteral("SELECT P.DESCRICAO, G.DESCRICAO FROM PRODUTO P JOIN GRUPROD G ON G.CODGRUPO = P.CODGRUPO"),
        {QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO")});
}

// Each text is fitted to the character sets of the destination columns it
// feeds, not to the database's default: the group's name goes to GRUPROD
// through the lookup, the description to PRODUTO. A destination of no
// character set is written in Windows-1252, which fits what reaches a column
// of another set too.
TEST(ProdutosCharacters, EachTextIsFittedToTheColumnsItFeeds)
{
    struct Case {
        const char* Name;
        const char* Destination;  // default character set
        QString Column;           // given a set of its own
        QString Set;
        QString Descricao;  // PRODUTO.DESCRICAO
        QString Grupo;      // GRUPROD.DESCRICAO
        // Each pair gives the name of a source column and the count the journal records for it as
        // fitted.
        std::vector<std::pair<QString, int>> Fitted;
    } cases[] = {
        {"UTF8 group in a Latin-1 database",
         "ISO8859_1",
         QStringLiteral("GRUPROD.DESCRICAO"),
         QStringLiteral("UTF8"),
         QStringLiteral("Café 10EUR \"x\""),
         QStringLiteral("BEBIDAS € ✓"),
         {{QStringLiteral("DESCRICAO"), 1}}},
        {"UTF8 group in a database of no set",
         "NONE",
         QStringLiteral("GRUPROD.DESCRICAO"),
         QStringLiteral("UTF8"),
         QStringLiteral("Café 10€ “x”"),
         QStringLiteral("BEBIDAS € ?"),
         {{QStringLiteral("GRUPO"), 1}}},
        {"Latin-1 description in a database of no set",
         "NONE",
         QStringLiteral("PRODUTO.DESCRICAO"),
         QStringLiteral("ISO8859_1"),
         QStringLiteral("Café 10EUR \"x\""),
         QStringLiteral("BEBIDAS € ?"),
         {{QStringLiteral("DESCRICAO"), 1}, {QStringLiteral("GRUPO"), 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The source is UTF8, and the destination takes the case's default character set.
        TestDatabases dbs(QStringLiteral("UTF8"), QString::fromLatin1(c.Destination));
        const QString tabela = c.Column.section(u'.', 0, 0), coluna = c.Column.section(u'.', 1);
        // The column is dropped and added again as VARCHAR(60) with a character set of its own, so
        // it differs from the rest of its table.
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, coluna));
        TestDatabases::Exec(
            dbs.Vantoro,
            QStringLiteral("ALTER TABLE %1 ADD %2 VARCHAR(60) CHARACTER SET %3").arg(tabela, coluna, c.Set));
        // The destination connection is closed before the run.
        dbs.Vantoro.Close();
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO) VALUES ('1', "
                                                       "'Café 10€ “x”', 'Bebidas € ✓')"));
        RecordingUi ui;
        EXPECT_TRUE(RunTables(dbs, {QStringLiteral("PRODUTOS")}, ui))
            << (ui.Messages.empty() ? std::string() : ui.Messages.back().Text.toStdString());
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro,
                                      QStringLiteral("SELECT P.DESCRICAO, G.DESCRICAO FROM PRODUTO P JOIN GRUPROD G "
                                                     "ON G.CODGRUPO = P.CODGRUPO")),
                  QStringList{c.Descricao + u'|' + c.Grupo});
        // In the first case only the description is fitted, into the Latin-1 PRODUTO column, while
        // the group keeps € and ✓ in its UTF8 column. In the second case only the group's ✓ is
        // replaced.
        EXPECT_EQ(ui.Journal().FittedColumns(QStringLiteral("PRODUTOS")), c.Fitted);
    }
}

// A generated sample, every table this program converts, in one run: each
// destination table holds what the source gave it.
TEST(SampleConversion, EveryRegisteredTableInOneRun)
{
    // The sample is created in a temporary directory, which QTemporaryDir removes when the test
    // ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CreateTestSample(dir.path());

    TIBDatabase origem;
    TIBTransaction transacaoOrigem(&origem);
    TIBDatabase vantoro;
    TIBTransaction transacaoVantoro(&vantoro);
    LoginTo(origem, dir.filePath(QStringLiteral("ORIGEM.FDB")));
    LoginTo(vantoro, dir.filePath(QStringLiteral("VANTORO.FB")));

    const auto& drivers = TClassesConversaoController::DriversDoPrograma();
    RecordingUi ui;
    // Every available table is ticked, so all the registered drivers run in one controller run.
    ASSERT_TRUE(RunController(origem, transacaoOrigem, vantoro, transacaoVantoro,
                              Tick(TClassesConversaoController::TabelasDisponiveis()), ui))
        << (ui.Messages.empty() ? std::string() : ui.Messages.back().Text.toStdString());

    for (size_t i = 0; i < drivers.size(); ++i) {
        const TConversionDriver& d = drivers[i];
        SCOPED_TRACE(d.Name.toStdString());
        const QString& fonte = d.Requirements.SourceTable;
        // For each driver, the source rows must exist, all be read, and each be either written or
        // skipped.
        const int linhas = TestDatabases::Count(origem, fonte);
        const TRunJournal::TTableCounts counts = ui.Journal().Counts(fonte);
        EXPECT_GT(linhas, 0);
        EXPECT_EQ(counts.Read, linhas);
        EXPECT_EQ(counts.Written + counts.Skipped, linhas);

        // A conversion's own table (listed first) holds one row per source row
        // it wrote; a later conversion that adds reference rows to it (the
        // groups products name) can only add to that.
        const QString& tabela = d.Requirements.DestinationTables.front().Name;
        // True when a later driver also writes this table; the table name is compared without
        // regard to case.
        bool ampliada = false;
        for (size_t j = i + 1; j < drivers.size(); ++j)
            for (const TDestinationTable& t : drivers[j].Requirements.DestinationTables)
                ampliada = ampliada || t.Name.compare(tabela, Qt::CaseInsensitive) == 0;
        const int destino = TestDatabases::Count(vantoro, tabela);
        // A table that a later driver adds to may hold more rows than its own driver wrote, never
        // fewer.
        if (ampliada)
            EXPECT_GE(destino, counts.Written) << tabela.toStdString();
        else
            EXPECT_EQ(destino, counts.Written) << tabela.toStdString();
    }

    // Products: one stock row each, a unit each; some with a main supplier
    // once suppliers are converted in the same run.
    const int produtos = TestDatabases::Count(origem, QStringLiteral("PRODUTOS"));
    EXPECT_EQ(TestDatabases::Count(vantoro, QStringLiteral("PRODUTO")), produtos);
    EXPECT_EQ(TestDatabases::Count(vantoro, QStringLiteral("COMPPROD")), produtos);
    // Every product's entry unit must be present in UNIDADES.
    EXPECT_EQ(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM PRODUTO P WHERE NOT EXISTS "
                                                      "(SELECT 1 FROM UNIDADES U WHERE U.UNIDADE = P.UNIDADEENT)")),
        QStringLiteral("0"));
    const bool fornecedores = std::any_of(drivers.begin(), drivers.end(), [](const TConversionDriver& d) {
        return d.Param == QLatin1String("FORNECEDORES");
    });
    // At least one product must join to a supplier, but only when the suppliers driver is
    // registered and so runs in this same run.
    if (fornecedores) {
        EXPECT_GT(TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM PRODUTO P JOIN FORNECE F "
                                                                "ON F.CODFORNEC = P.PRINCIPALFORNEC"))
                      .toInt(),
                  0);
    }
}
