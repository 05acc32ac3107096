// Product groups: the record's cleaning, the insert and the driver, on real databases.
#include <gtest/gtest.h>

#include "base/RunSpeedups.h"
#include "groups/GrupoProduto.h"
#include "groups/GruposProdutosController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/SourceCharacterSets.h"

namespace {

const QString kLabel = QStringLiteral("Convertendo Grupos de produtos - Registro ");

class GruposTest : public ::testing::Test {
protected:
    void AddSource(const QString& codigo, const QString& descricao, bool descricaoNula = false)
    {
        TIBTransaction t(&dbs.Origem);
        TIBQuery q(&dbs.Origem);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES (:C, :D)"));
        q.ParamByName(QStringLiteral("C")).SetAsString(codigo);
        if (descricaoNula)
            q.ParamByName(QStringLiteral("D")).Clear();
        else
            q.ParamByName(QStringLiteral("D")).SetAsString(descricao);
        q.ExecSQL();
        t.Commit();
    }
    // Every GRUPROD row as "code|description|max|min", ordered by code.
    QStringList Destination()
    {
        return TestDatabases::Column(dbs.Vantoro,
                                     QStringLiteral("SELECT CODGRUPO || '|' || COALESCE(DESCRICAO, '<null>') || '|' || "
                                                    "COALESCE(DIASESTMAXIMO, -1) || '|' || COALESCE(DIASESTMINIMO, -1) "
                                                    "FROM GRUPROD ORDER BY CODGRUPO"));
    }
    bool RunProgram() { return RunTables(dbs, {QStringLiteral("GRUPOSPRODUTOS")}, ui); }

    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

TEST_F(GruposTest, EveryRowIsCleanedAndWrittenByTheProgramsRun)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('OLD', 'x')"));
    const QString longa = QStringLiteral("Ferragens, parafusos e fixadores diversos");  // 41 characters
    AddSource(QStringLiteral("7"), QStringLiteral("Bebidas"));
    AddSource(QStringLiteral("ABCDE"), QStringLiteral("  ") + longa);
    AddSource(QStringLiteral("12345"), QStringLiteral("   \t "));
    AddSource(QStringLiteral("42"), QString(), true);
    AddSource(QStringLiteral(" AB"), QStringLiteral("Açúcar D'Ávila\r\n"));
    AddSource(QString(), QStringLiteral("sem código"));

    EXPECT_TRUE(RunProgram());
    EXPECT_EQ(Destination(), (QStringList{
                                 QStringLiteral(" AB|Açúcar D'Ávila|0|0"),
                                 QStringLiteral("000|sem código|0|0"),
                                 QStringLiteral("007|Bebidas|0|0"),
                                 QStringLiteral("042||0|0"),
                                 QStringLiteral("345||0|0"),
                                 QStringLiteral("CDE|") + longa.left(30) + QStringLiteral("|0|0"),
                             }));
    EXPECT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Labels.back(), QString());
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_EQ(ui.Max, 0);
}

TEST_F(GruposTest, RecordDefaultsAndClearing)
{
    TConverteGruposProd grupo(dbs.Vantoro, ui);
    // written right after creation: empty code (not 000), empty description, zero day counts
    EXPECT_TRUE(grupo.ExecutaSql());
    grupo.SetCodigo(QStringLiteral("9"));
    grupo.SetDescricao(QStringLiteral("Com dias"));
    grupo.SetDiasEstoqueMaximo(30);
    grupo.SetDiasEstoqueMinimo(5);
    EXPECT_TRUE(grupo.ExecutaSql());
    EXPECT_EQ(grupo.Codigo(), QString());
    EXPECT_EQ(grupo.DiasEstoqueMaximo(), 0);

    // a rejected row raises and leaves the record as it was
    grupo.SetCodigo(QStringLiteral("1009"));
    grupo.SetDescricao(QStringLiteral("Repetido"));
    EXPECT_THROW(grupo.ExecutaSql(), EDatabaseError);
    EXPECT_EQ(grupo.Codigo(), QStringLiteral("009"));
    EXPECT_EQ(grupo.Descricao(), QStringLiteral("Repetido"));
    dbs.TransacaoVantoro.Commit();

    EXPECT_EQ(Destination(), (QStringList{QStringLiteral("||0|0"), QStringLiteral("009|Com dias|30|5")}));
}

TEST_F(GruposTest, EmptySourceStillEmptiesAndCommits)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO) VALUES ('001')"));
    dbs.TransacaoVantoro.StartTransaction();
    TRunSpeedups aceleracoes;
    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(dbs.Origem, dbs.Vantoro, ui, aceleracoes);
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // the clearing committed and ended it

    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 0);
    EXPECT_EQ(ui.Labels, (std::vector<QString>{QString()}));
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{0, 0}));
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_EQ(ui.ProcessCount, 0);
}

TEST_F(GruposTest, ProgressNamesEachRow)
{
    AddSource(QStringLiteral("1"), QStringLiteral("Um"));
    AddSource(QStringLiteral("2"), QStringLiteral("Dois"));
    AddSource(QStringLiteral("3"), QStringLiteral("Três"));
    std::vector<int> progressSeen;
    ui.OnProcessMessages = [&] { progressSeen.push_back(ui.Progress); };

    TRunSpeedups aceleracoes;
    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(dbs.Origem, dbs.Vantoro, ui, aceleracoes);

    EXPECT_EQ(ui.Labels, (std::vector<QString>{kLabel + QStringLiteral("1 de 3"), kLabel + QStringLiteral("2 de 3"),
                                               kLabel + QStringLiteral("3 de 3"), QString()}));
    EXPECT_EQ(progressSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{3, 0}));
    EXPECT_EQ(ui.Progress, 0);
}

TEST_F(GruposTest, ARejectedRowEndsTheRunInTheErrorBranchNamingIt)
{
    // Colliding codes are refused before the run; a rule of the shop's own
    // destination (one description per group) is found only on writing.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO) VALUES ('OLD')"));
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("ALTER TABLE GRUPROD ADD CONSTRAINT UQ_DESCRICAO UNIQUE (DESCRICAO)"));
    AddSource(QStringLiteral("1000"), QStringLiteral("Repetido"));
    AddSource(QStringLiteral("2001"), QStringLiteral("Repetido"));

    EXPECT_FALSE(RunProgram());
    EXPECT_EQ(ui.Label, kLabel + QStringLiteral("2 de 2"));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
    const QString& text = ui.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: violation of PRIMARY")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("GRUPROD"))) << qPrintable(text);
    // and which source row the user must look at
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nNa tabela de origem GRUPO_PRODUTOS, registro 2 de 2 (CODIGO = 2001).\n")))
        << qPrintable(text);
    // then what the table holds now, its clearing committed and its row undone
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("\n- grupos: esvaziada pela conversão; a linha que ela gravou foi desfeita.")))
        << qPrintable(text);
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_EQ(ui.Max, 0);
    // the clearing was committed; the first row went with the rollback
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 0);
    // the report's figures still add up and say what the destination holds:
    // the row written went with the rollback, the row the run stopped at is counted apart
    const TRunJournal::TTableCounts counts = ui.Journal().Counts(QStringLiteral("GRUPO_PRODUTOS"));
    EXPECT_EQ(counts.Read, 2);
    EXPECT_EQ(counts.Written, 0);
    EXPECT_EQ(counts.Undone, 1);
    EXPECT_EQ(counts.Failed, 1);
    EXPECT_FALSE(ui.Journal().Succeeded());
}

// Text the destination (ISO8859_1) cannot hold is fitted before the setters
// see it, whatever the source's character set; nothing ends the run.
TEST(GruposCharacters, TextIsFittedToTheDestinationFromEverySource)
{
    ExpectFittedFromEverySource(
        QStringLiteral("GRUPOSPRODUTOS"),
        {
            {"WIN1252", QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', '%1')").arg(kWindowsText),
             kWindowsTextFitted.left(30)},
            // Windows-1252 bytes in a column of no character set: 0x93 and 0x94
            // are curly quotes, 0x80 the euro sign, 0x85 an ellipsis
            {"NONE", QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', x'93436166E994208020426F6E8585')"),
             QStringLiteral("\"Café\" EUR Bon......")},
            {"UTF8", QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Café 😀 Łódź ő')"),
             QStringLiteral("Café ? Lódz o")},
        },
        QStringLiteral("SELECT DESCRICAO FROM GRUPROD"), {QStringLiteral("DESCRICAO")});
}
