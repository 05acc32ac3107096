// The run controller with drivers of the tests' own making, on real databases.
#include <gtest/gtest.h>

#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "run/ClassesConversaoController.h"
#include "run/ConversionRun.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/SchemaWidths.h"

namespace {

// Every failure message the controller shows starts with this prefix, so tests check
// startsWith(kErro + reason) and the reason must follow it directly.
const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");

// A driver that empties its table like the real ones do (delete, then
// "Commit;"), reads its source table and writes one row per source row.
TConversionDriver Driver(const QString& param, const QString& sourceTable, const QString& destTable,
                         std::vector<QString>* order = nullptr, bool fail = false)
{
    // The lambda below captures by value a copy of d taken before Run is assigned, so it reads
    // SourceQuery from that copy, and the order pointer is copied, so the vector it points at must
    // outlive the run.
    TConversionDriver d;
    d.Param = param;
    d.Requirements.SourceTable = sourceTable;
    d.Requirements.SourceQuery = QStringLiteral("SELECT CODIGO, DESCRICAO FROM ") + sourceTable;
    d.Requirements.DestinationTables = {TDestinationTable{destTable, {}}};
    // Whatever destTable is, each source row becomes one UNIDADES row keyed by the first three
    // letters of param plus CODIGO. For example, driver "CLIENTES" on source row "A1" writes
    // "CLIA1", so with SetUp's two source rows each finished driver adds two UNIDADES rows.
    d.Run = [=](TIBDatabase& origem, TIBDatabase& destino, ConversionUi& ui, TRunSpeedups&) {
        if (order)
            order->push_back(param);
        // The delete and the "Commit;" after it make durable everything the destination
        // transaction held, including UNIDADES rows written by earlier drivers. The failure test
        // depends on this.
        TIBQuery limpa(&destino);
        limpa.SQL().SetText(QStringLiteral("DELETE FROM ") + destTable);
        limpa.ExecSQL();
        limpa.SQL().SetText(QStringLiteral("Commit;"));
        limpa.ExecSQL();
        TIBQuery busca(&origem);
        busca.SQL().SetText(d.Requirements.SourceQuery);
        busca.Open();
        // Last before First makes RecordCount cover every row fetched, so the gauge maximum equals
        // the number of source rows.
        busca.Last();
        ui.SetGaugeMaxValue(busca.RecordCount());
        busca.First();
        for (; !busca.Eof(); busca.Next()) {
            TIBQuery grava(&destino);
            grava.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES (:U)"));
            grava.ParamByName(QStringLiteral("U"))
                .SetAsString(param.left(3) + busca.FieldByName(QStringLiteral("CODIGO")).AsString());
            grava.ExecSQL();
            ui.AddGaugeProgress(1);
        }
        // The throw comes after every row is written, so only what was written since this driver's
        // own "Commit;" can be undone.
        if (fail)
            throw EDatabaseError(QStringLiteral("falha de teste em ") + param);
    };
    return d;
}

class ControllerTest : public ::testing::Test {
protected:
    // SetUp gives the source two groups, A1 and A2, and gives GRUPROD, CIDADES and PAISES one row
    // each, so an emptied table shows as a count of 0 instead of 1.
    void SetUp() override
    {
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('A1', 'um')"));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('A2', 'dois')"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO) VALUES ('001')"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CIDADES (CODCIDADE) VALUES ('00001')"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO PAISES (CODPAIS) VALUES ('0001')"));
        // Both connections are closed here so the controller has to open what it needs; the first
        // test relies on this when it checks that the source stays closed.
        dbs.Origem.Close();
        dbs.Vantoro.Close();
    }
    bool Run(const TStringList& params, std::vector<TConversionDriver> drivers)
    {
        // The controller takes the drivers by move, so each call to Run needs a freshly built
        // vector.
        TClassesConversaoController controller(std::move(drivers));
        return controller.FEfetuaConversao(params, dbs.Origem, dbs.TransacaoOrigem, dbs.Vantoro, dbs.TransacaoVantoro,
                                           ui);
    }
    // The list is first set up by StartParameterList, then one line such as "CLIENTES=S" is added
    // for each entry given.
    static TStringList Params(std::initializer_list<const char*> lines)
    {
        TStringList l;
        TConversionRun::StartParameterList(l);
        for (const char* s : lines)
            l.Add(QString::fromLatin1(s));
        return l;
    }
    // Rows are always counted in the destination database.
    int Rows(const char* table) { return TestDatabases::Count(dbs.Vantoro, QString::fromLatin1(table)); }

    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

// With no line ticked, no driver runs, but the controller still commits, resets the gauge and
// reports success.
TEST_F(ControllerTest, NoTableTickedStillCommitsAndReportsSuccess)
{
    // Work the window's transaction holds before the run becomes durable with it.
    TIBQuery q(&dbs.Vantoro);
    // This insert is left uncommitted on purpose; finding it counted at the end proves the
    // controller's commit covered it.
    q.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    q.ExecSQL();
    // The gauge is set to a nonzero value so the reset to 0 can be seen afterwards.
    ui.SetGaugeProgress(40);
    EXPECT_TRUE(Run(Params({}), {Driver(QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("GRUPO_PRODUTOS"),
                                        QStringLiteral("GRUPROD"))}));
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    EXPECT_EQ(Rows("UNIDADES"), 1);
    // GRUPROD keeps SetUp's single row because its driver was never run.
    EXPECT_EQ(Rows("GRUPROD"), 1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Conversão concluída com sucesso!"));
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_FALSE(dbs.Origem.Connected());  // nothing ticked: the source is not needed
}

// Only the exact value "S" ticks a table: "s", " S" and "S " all leave it unticked.
TEST_F(ControllerTest, OnlyAnUpperCaseSSelectsATable)
{
    std::vector<QString> order;
    // The drivers are built in a lambda because Run consumes them and the test calls Run twice.
    auto drivers = [&] {
        return std::vector<TConversionDriver>{
            Driver(QStringLiteral("CLIENTES"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("CIDADES"), &order),
            Driver(QStringLiteral("FORNECEDORES"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("PAISES"), &order),
            Driver(QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
                   &order)};
    };
    // None of these lines selects anything, so no driver records its name and GRUPROD is left
    // alone.
    EXPECT_TRUE(Run(Params({"CLIENTES=s", "FORNECEDORES= S", "GRUPOSPRODUTOS=S "}), drivers()));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(Rows("GRUPROD"), 1);

    // the fixed order holds whatever the order of the lines; the first line of a name counts
    EXPECT_TRUE(Run(Params({"gruposprodutos=S", "CLIENTES=S", "FORNECEDORES=N", "FORNECEDORES=S"}), drivers()));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("CLIENTES"), QStringLiteral("GRUPOSPRODUTOS")}));
}

// All three drivers are ticked, and the third one throws after writing its rows.
TEST_F(ControllerTest, AFailureInALaterDriverKeepsWhatEarlierClearingsCommitted)
{
    ui.SetLabelCaption(QStringLiteral("antes"));
    const bool ok =
        Run(Params({"CLIENTES=S", "FORNECEDORES=S", "GRUPOSPRODUTOS=S"}),
            {Driver(QStringLiteral("CLIENTES"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("CIDADES")),
             Driver(QStringLiteral("FORNECEDORES"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("PAISES")),
             Driver(QStringLiteral("GRUPOSPRODUTOS"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
                    nullptr, true)});
    EXPECT_FALSE(ok);
    // the first two drivers' rows were committed by the third one's clearing
    EXPECT_EQ(Rows("CIDADES"), 0);
    EXPECT_EQ(Rows("PAISES"), 0);
    // GRUPROD is empty even though its driver failed, because that driver's own "Commit;" ran
    // before the throw.
    EXPECT_EQ(Rows("GRUPROD"), 0);
    EXPECT_EQ(Rows("UNIDADES"), 4);  // two per finished driver; the failing one's were rolled back
    ASSERT_EQ(ui.MessagesOf(TMsgDlgType::mtError).size(), 1u);
    // The exception's text comes right after kErro and is followed by a newline, so more text may
    // come after it.
    EXPECT_TRUE(ui.MessagesOf(TMsgDlgType::mtError)[0].startsWith(kErro + QStringLiteral("falha de teste em "
                                                                                         "GRUPOSPRODUTOS\n")));
    EXPECT_TRUE(ui.MessagesOf(TMsgDlgType::mtInformation).empty());
    // After a failure the controller resets both the gauge's progress and its maximum to 0.
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_EQ(ui.Max, 0);
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
}

// Before any table is emptied, both databases are checked; a failed check
// leaves the destination exactly as it was.
TEST(Preflight, AFailedCheckLeavesTheDestinationUntouched)
{
    // Each case changes fresh databases before the run and gives the text the error message must
    // contain.
    struct Case {
        const char* name;
        std::function<void(TestDatabases&)> arrange;
        QString sourceTable;
        QString destTable;
        QString reason;
    } cases[] = {
        {"no source chosen", [](TestDatabases& d) { d.Origem.SetDatabaseName(QString()); },
         QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
         QStringLiteral("Nenhum banco de dados de origem foi escolhido.")},
        {"source file missing",
         [](TestDatabases& d) { d.Origem.SetDatabaseName(d.Folder() + QStringLiteral("/NADA.FDB")); },
         QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
         QStringLiteral("/NADA.FDB\" não existe. Verifique o caminho.\nI/O error during \"open\" operation")},
        {"source table missing", [](TestDatabases&) {}, QStringLiteral("NAO_HA"), QStringLiteral("GRUPROD"),
         QStringLiteral("A tabela NAO_HA não existe no banco de dados de origem")},
        {"source column missing",
         [](TestDatabases& d) {
             // Dropping DESCRICAO breaks the driver's SELECT of CODIGO and DESCRICAO. The
             // connection is closed so the controller opens it again and sees the change.
             TestDatabases::Exec(d.Origem, QStringLiteral("ALTER TABLE GRUPO_PRODUTOS DROP DESCRICAO"));
             d.Origem.Close();
         },
         QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
         QStringLiteral("não tem as colunas que a conversão lê:\nDynamic SQL Error")},
        {"destination table missing", [](TestDatabases&) {}, QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("NAO_HA"),
         QStringLiteral("não tem a tabela NAO_HA.")},
        {"source table named in lower case between quotes",
         [](TestDatabases& d) {
             // A quoted lower-case name is a different identifier from the unquoted
             // GRUPO_PRODUTOS, so the unquoted lookup fails even though a table holding the same
             // data exists.
             TestDatabases::Exec(d.Origem, QStringLiteral("DROP TABLE GRUPO_PRODUTOS"));
             TestDatabases::Exec(d.Origem, QStringLiteral("CREATE TABLE \"grupo_produtos\" (CODIGO VARCHAR(10), "
                                                          "DESCRICAO VARCHAR(50))"));
             d.Origem.Close();
         },
         QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("GRUPROD"),
         QStringLiteral("A tabela GRUPO_PRODUTOS não existe no banco de dados de origem \"")},
    };
    // Each case gets its own databases and UI, so no case can leave state behind for the next.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases dbs;
        RecordingUi ui;
        // These seeded rows are the ones checked at the end: if either count drops to 0, a table
        // was emptied before the checks failed.
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO) VALUES ('001')"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CIDADES (CODCIDADE) VALUES ('00001')"));
        c.arrange(dbs);
        // The first driver is always valid and comes first. A failure caused by the second one
        // therefore shows that every driver is checked before any of them runs.
        TClassesConversaoController controller(
            {Driver(QStringLiteral("CLIENTES"), QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("CIDADES")),
             Driver(QStringLiteral("GRUPOSPRODUTOS"), c.sourceTable, c.destTable)});
        EXPECT_FALSE(controller.FEfetuaConversao(Tick({QStringLiteral("CLIENTES"), QStringLiteral("GRUPOSPRODUTOS")}),
                                                 dbs.Origem, dbs.TransacaoOrigem, dbs.Vantoro, dbs.TransacaoVantoro,
                                                 ui));
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_TRUE(ui.Messages[0].Text.startsWith(kErro)) << qPrintable(ui.Messages[0].Text);
        EXPECT_TRUE(ui.Messages[0].Text.contains(c.reason)) << qPrintable(ui.Messages[0].Text);
        // Only for the lower-case case, the message must also point to the table that exists under
        // the quoted name.
        if (QString::fromLatin1(c.name).contains(QLatin1String("lower case"))) {
            EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("Há uma tabela chamada \"grupo_produtos\"")))
                << qPrintable(ui.Messages[0].Text);
        }
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("CIDADES")), 1);
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 1);
        // An empty UNIDADES proves no driver's Run started, not even the valid first one.
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 0);
    }
}

// The program's own conversions, checked against a destination that lacks a
// column they write or cannot take what they send: nothing is emptied, and
// the message names the cause.
TEST(Preflight, TheProgramsConversionsCheckEveryColumnAndStatementFirst)
{
    // Each case runs its DDL on the destination and gives the text that must follow kErro, with %1
    // standing for the destination path.
    struct Case {
        const char* name;
        QString ddl;
        QString reason;
    } cases[] = {
        {"column missing", QStringLiteral("ALTER TABLE GRUPROD DROP DIASESTMINIMO"),
         QStringLiteral("A tabela GRUPROD do banco de dados de destino \"%1\" não tem a coluna DIASESTMINIMO, que a "
                        "conversão grava. Nada foi alterado.")},
        // the column is there, but it is computed: only preparing the insert tells
        {"column read-only",
         QStringLiteral("ALTER TABLE GRUPROD DROP DIASESTMINIMO; ALTER TABLE GRUPROD ADD DIASESTMINIMO COMPUTED BY "
                        "(DIASESTMAXIMO)"),
         QStringLiteral("O banco de dados de destino não aceita o que a conversão grava:\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases dbs;
        RecordingUi ui;
        // The destination row "050" is the marker: if it is still the only GRUPROD row at the end,
        // nothing was emptied.
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Um')"));
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
        // The DDL is split on "; " so each ALTER is run as its own statement.
        for (const QString& ddl : c.ddl.split(QStringLiteral("; ")))
            TestDatabases::Exec(dbs.Vantoro, ddl);
        EXPECT_FALSE(RunTables(dbs, {QStringLiteral("GRUPOSPRODUTOS")}, ui));
        ASSERT_EQ(ui.Messages.size(), 1u);
        // arg replaces %1 with the destination path, which the message quotes.
        EXPECT_TRUE(ui.Messages[0].Text.startsWith(kErro + c.reason.arg(dbs.DestPath)))
            << qPrintable(ui.Messages[0].Text);
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD")),
                  QStringList{QStringLiteral("050")});
    }
}

// The check requires exactly the columns a run may name: a column an insert
// names only for values no driver ever sets (the products' four optional
// dates, the clients' date of the last sale and of validity) may be missing,
// while one the run names for some rows only (a client's birth date) may not.
TEST(Preflight, RequiresExactlyTheColumnsTheRunMayWrite)
{
    // Each case drops destination columns, then either the whole run converts or it is refused
    // with an exact message.
    struct Case {
        const char* name;
        QStringList ddl;
        QString refusal;  // empty: the run converts
    } cases[] = {
        {"columns no driver sets",
         {QStringLiteral("ALTER TRIGGER PRODUTO_BI0 AS BEGIN END"),
          QStringLiteral("ALTER TABLE PRODUTO DROP DT_CADASTRO"),
          QStringLiteral("ALTER TABLE PRODUTO DROP DATA_ULT_ENT1"),
          QStringLiteral("ALTER TABLE PRODUTO DROP DATA_ULT_REAJUSTE"),
          QStringLiteral("ALTER TABLE PRODUTO DROP DATA_ULT_ALTERACAO"),
          QStringLiteral("ALTER TABLE CLIENTE DROP DT_ULTVENDA"), QStringLiteral("ALTER TABLE CLIENTE DROP DT_VALCAD")},
         {}},
        {"a date the run writes when the source has one",
         {QStringLiteral("ALTER TABLE CLIENTE DROP DT_NASCIMENTO")},
         QStringLiteral("A tabela CLIENTE do banco de dados de destino \"%1\" não tem a coluna DT_NASCIMENTO, que a "
                        "conversão grava. Nada foi alterado.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases dbs;
        RecordingUi ui;
        // Client 1 has a birth date and client 2 does not, so DT_NASCIMENTO is written for some
        // rows only.
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_NASCIMENTO) VALUES "
                                                       "(1, 'Ana', '10/03/1985')"));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (2, 'Bia')"));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, PRECO_VENDA, UNIDADE) "
                                                       "VALUES ('100', 'Refrigerante 2L', 6.99, 'UN')"));
        // These old destination rows vanish when the run converts and remain when it is refused.
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000099', 'ANTIGO')"));
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000099', 'ANTIGO')"));
        for (const QString& ddl : c.ddl)
            TestDatabases::Exec(dbs.Vantoro, ddl);
        // Every available table is run, so the check covers every driver of the program.
        const bool ok = RunTables(dbs, TClassesConversaoController::TabelasDisponiveis(), ui);
        ASSERT_EQ(ui.Messages.size(), 1u);
        const QStringList clientes = TestDatabases::Column(
            dbs.Vantoro, QStringLiteral("SELECT CODCLIENTE || ' ' || NOME FROM CLIENTE ORDER BY CODCLIENTE"));
        const QStringList produtos =
            TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODPROD || ' ' || DESCRICAO FROM PRODUTO"));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ok) << qPrintable(ui.Messages[0].Text);
            // Codes are padded to eight digits and names upper-cased, so source row (1, 'Ana')
            // becomes "00000001 ANA".
            EXPECT_EQ(clientes, (QStringList{QStringLiteral("00000001 ANA"), QStringLiteral("00000002 BIA")}));
            EXPECT_EQ(TestDatabases::Column(dbs.Vantoro,
                                            QStringLiteral("SELECT DT_NASCIMENTO FROM CLIENTE WHERE CODCLIENTE = "
                                                           "'00000001'")),
                      QStringList{QStringLiteral("10/03/1985")});
            // The product code 100 becomes "000100", while the description keeps its case.
            EXPECT_EQ(produtos, QStringList{QStringLiteral("000100 Refrigerante 2L")});
        } else {
            EXPECT_FALSE(ok);
            // The refusal is the whole message, with nothing after the reason.
            EXPECT_EQ(ui.Messages[0].Text, kErro + c.refusal.arg(dbs.DestPath));
            EXPECT_EQ(clientes, QStringList{QStringLiteral("00000099 ANTIGO")});
            EXPECT_EQ(produtos, QStringList{QStringLiteral("000099 ANTIGO")});
        }
    }
}

// Every column the program's conversions write exists in the Vantoro schema
// and is wide enough for the most characters its setter leaves.
TEST(Preflight, EveryWrittenColumnFitsTheDestinationSchema)
{
    // Every destination table of every program driver is checked against the real Vantoro schema.
    TestDatabases dbs;
    int checked = 0;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        for (const TDestinationTable& t : d.Requirements.DestinationTables)
            checked += ExpectFitsTheDestinationSchema(dbs.Vantoro, t);
    // Requiring a nonzero count keeps the test from passing when no columns were checked at all.
    EXPECT_GT(checked, 0);
}

// Each source column a conversion fits to its destination columns is one its
// query reads, and each of those columns one of the Vantoro schema.
TEST(Preflight, TextsGoToColumnsOfTheDestinationSchema)
{
    TestDatabases dbs;
    // The system table's names are fixed-width and padded, so TRIM is needed to get entries such
    // as "GRUPROD.DESCRICAO".
    const QStringList esquema = TestDatabases::Column(
        dbs.Vantoro, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
                                    "FROM RDB$RELATION_FIELDS"));
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        QStringList lidas;
        // The columns read are the comma-separated text between SELECT and FROM. For example,
        // "SELECT CODIGO, DESCRICAO FROM X" gives CODIGO and DESCRICAO.
        for (const QString& coluna : d.Requirements.SourceQuery.section(QStringLiteral("SELECT"), 1)
                                         .section(QStringLiteral("FROM"), 0, 0)
                                         .split(u','))
            lidas << coluna.trimmed();
        // Every program driver must declare at least one text destination, so the loop below is
        // never empty.
        EXPECT_FALSE(d.Requirements.TextDestinations.empty()) << qPrintable(d.Name);
        for (const TTextDestination& texto : d.Requirements.TextDestinations) {
            SCOPED_TRACE((d.Name + u' ' + texto.SourceColumn).toStdString());
            // Each mapped source column must appear, as written, among the columns the query
            // reads.
            EXPECT_TRUE(lidas.contains(texto.SourceColumn));
            EXPECT_FALSE(texto.DestinationColumns.isEmpty());
            // Destination columns are matched against "TABLE.COLUMN" entries, so they must be
            // written in that form.
            for (const QString& coluna : texto.DestinationColumns)
                EXPECT_TRUE(esquema.contains(coluna)) << qPrintable(coluna);
        }
    }
}
