// The run object on connections attached as the window attaches them, on real
// databases: a dry run converts a copy, and a report the run needs is made
// before anything is written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "run/ConversionRun.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

namespace {

using TRefusal = TConversionResult::TRefusal;

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three source groups, and a destination that already holds one, both
// attached with their transactions started, as "Abrir" leaves them.
class AttachedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* row : {"('1', 'Bebidas')", "('2', 'Limpeza')", "('3', 'Frios')"})
            TestDatabases::Exec(dbs.Origem,
                                QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ") + QString::fromLatin1(row));
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'ANTIGO')"));
        dbs.Origem.Close();
        dbs.Vantoro.Close();
        before = DumpDatabase(dbs.DestPath);
        dbs.Origem.SetDefaultTransaction(&dbs.TransacaoOrigem);
        dbs.Vantoro.SetDefaultTransaction(&dbs.TransacaoVantoro);
        dbs.Origem.Open();
        dbs.TransacaoOrigem.SetActive(true);
        dbs.Vantoro.Open();
        dbs.TransacaoVantoro.SetActive(true);
    }
    TConversionResult Run(const TConversionRun::TOptions& options)
    {
        TConversionRun run(dbs.Origem, dbs.TransacaoOrigem, dbs.Vantoro, dbs.TransacaoVantoro, options, ui);
        TConversionRun::TNotices notices;
        notices.SafetyCopyStarting = [this] {
            said << QStringLiteral("copia");
            if (onCopy)
                onCopy();
        };
        notices.ConversionStarting = [this] { said << QStringLiteral("converte"); };
        run.SetNotices(notices);
        return run.Execute();
    }
    QStringList Copies() const
    {
        return QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files);
    }
    QString DestinationChange() { return FirstDifference(before, DumpDatabase(dbs.DestPath)); }

    TestDatabases dbs;
    TDatabaseDump before;
    RecordingUi ui;
    QStringList said;              // the notices, in order
    std::function<void()> onCopy;  // when the safety copy starts
    QTemporaryDir reports;
};

}  // namespace

// The window keeps its connections; a dry run converts a copy of the
// destination attached beside them, reports what the destination would
// hold, and leaves the destination (and the window's attachment) as it was.
TEST_F(AttachedRun, ADryRunConvertsACopyAndLeavesTheDestinationAsItWas)
{
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("GRUPOSPRODUTOS")};
    options.DryRun = true;
    options.ReportFolder = reports.filePath(QStringLiteral("simulado"));
    options.CountRows = true;
    const TConversionResult r = Run(options);

    ASSERT_EQ(r.Refused, TRefusal::None) << qPrintable(r.RefusalMessage);
    EXPECT_TRUE(r.Ok) << qPrintable(r.Outcome);
    EXPECT_EQ(r.Outcome, QStringLiteral("Simulação concluída: o destino não foi alterado."));
    EXPECT_TRUE(r.DryRun);
    EXPECT_FALSE(r.Changed);
    EXPECT_FALSE(r.SafetyCopy.has_value());
    EXPECT_EQ(said, QStringList{QStringLiteral("converte")});
    // the destination's "050" would go: said, and the dry run goes on
    ASSERT_EQ(ui.Deletions.size(), 1u);
    EXPECT_TRUE(ui.Deletions[0].DryRun);
    EXPECT_EQ(ui.Journal().DeletedFates(true), QStringList{QStringLiteral("GRUPROD: 1 seria apagada numa conversão de "
                                                                          "verdade")});
    ASSERT_EQ(r.Tables.size(), 1u);
    const TConversionResult::TTable& grupos = r.Tables[0];
    EXPECT_EQ(grupos.Name, QStringLiteral("grupos"));
    EXPECT_TRUE(grupos.Started);
    EXPECT_EQ(grupos.Counts.Read, 3);
    EXPECT_EQ(grupos.Counts.Written, 3);
    EXPECT_EQ(grupos.SourceRows, std::optional<int>(3));
    EXPECT_EQ(grupos.DestinationRows, (std::vector<std::pair<QString, int>>{{QStringLiteral("GRUPROD"), 3}}));

    EXPECT_TRUE(r.Report.Made);
    EXPECT_EQ(r.Report.Folder, options.ReportFolder);
    EXPECT_TRUE(QFile::exists(r.Report.Page));
    ASSERT_FALSE(r.Report.TerminalLines.isEmpty());
    EXPECT_TRUE(r.Report.TerminalLines.first().startsWith(QStringLiteral("Simulação: ")));

    // the window's attachment goes on, and the destination is untouched
    EXPECT_TRUE(dbs.Vantoro.TestConnected());
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD")),
              QStringList{QStringLiteral("050")});
    dbs.TransacaoVantoro.SetActive(false);
    dbs.Vantoro.Close();
    EXPECT_EQ(DestinationChange(), QString());
    EXPECT_TRUE(Copies().isEmpty());
}

// A report the run cannot go without is made before anything is written, the
// safety copy included: when it cannot be made, nothing is. A report the run
// can go without only says why it is missing.
TEST_F(AttachedRun, AReportThatCannotBeMadeRefusesTheRunOnlyWhenRequired)
{
    QFile file(reports.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("GRUPOSPRODUTOS")};
    options.ReportFolder = file.fileName() + QStringLiteral("/relatorio");

    const TConversionResult refused = Run(options);
    EXPECT_EQ(refused.Refused, TRefusal::Report);
    EXPECT_TRUE(refused.RefusalMessage.contains(QStringLiteral("não pôde ser criada")))
        << qPrintable(refused.RefusalMessage);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(Copies().isEmpty());

    options.ReportRequired = false;
    const TConversionResult ran = Run(options);
    EXPECT_EQ(ran.Refused, TRefusal::None);
    EXPECT_TRUE(ran.Ok);
    EXPECT_FALSE(ran.Report.Made);
    EXPECT_EQ(ran.Report.Error, refused.RefusalMessage);
    // the copy once the checks have passed, right before the first table is emptied
    EXPECT_EQ(said, (QStringList{QStringLiteral("converte"), QStringLiteral("copia")}));
    EXPECT_TRUE(ran.Changed);
    ASSERT_TRUE(ran.SafetyCopy && ran.SafetyCopy->Made);
    EXPECT_EQ(Copies().size(), 1);
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD ORDER BY CODGRUPO")),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
}

// The user's stop as the window asks for it (its stop request, set while the
// window handles its events): asked while the safety copy is made, the copy
// is given up and the run does not begin, as the report says; asked at the
// second row, the run ends there, rolls back, says what the table holds and
// how to get the destination back, and every count is what the destination
// holds.
TEST_F(AttachedRun, AStopAskedThroughTheUiEndsTheRunAtTheNextRow)
{
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("GRUPOSPRODUTOS")};
    options.ReportFolder = reports.filePath(QStringLiteral("parada"));
    const QString summary = options.ReportFolder + QStringLiteral("/resumo.txt");

    onCopy = [this] { ui.Stop().Request(); };
    const TConversionResult early = Run(options);
    EXPECT_EQ(early.Refused, TRefusal::Stopped);
    EXPECT_EQ(early.RefusalMessage,
              QStringLiteral("A conversão foi interrompida a pedido do usuário antes de começar. Nada foi alterado."));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(QDir(dbs.Folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("ORIGEM.FDB"), QStringLiteral("VANTORO.FB")}));
    EXPECT_TRUE(dbs.Vantoro.TestConnected());
    const QString refused = QString::fromUtf8(FileBytes(summary));
    EXPECT_TRUE(refused.contains(QStringLiteral("Resultado: A conversão foi recusada antes de começar: nada foi "
                                                "alterado.\r\n") +
                                 early.RefusalMessage))
        << qPrintable(refused);

    onCopy = nullptr;
    ui.Stop().Clear();
    ui.OnProcessMessages = [this] {
        if (ui.Label.endsWith(QStringLiteral(" 2 de 3")))
            ui.Stop().Request();
    };
    const TConversionResult r = Run(options);
    ASSERT_EQ(r.Refused, TRefusal::None) << qPrintable(r.RefusalMessage);
    EXPECT_FALSE(r.Ok);
    ASSERT_TRUE(r.SafetyCopy && r.SafetyCopy->Made);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(ui.Messages[0].Text,
              QStringLiteral("A conversão foi interrompida a pedido do usuário antes do registro 2 de 3 da tabela de "
                             "origem GRUPO_PRODUTOS.\nO que a conversão gravou depois do último ponto confirmado foi "
                             "desfeito. Como ficou cada tabela:\n- grupos: esvaziada pela conversão; a linha que ela "
                             "gravou foi desfeita.\n") +
                  r.SafetyCopy->RestoreHint());
    EXPECT_EQ(r.Outcome, ui.Messages[0].Text);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 0);
    ASSERT_EQ(r.Tables.size(), 1u);
    EXPECT_EQ(r.Tables[0].Accounting(), QStringLiteral("1 lidas = 0 gravadas + 0 não gravadas + 1 desfeitas"));
    const QString stopped = QString::fromUtf8(FileBytes(summary));
    EXPECT_TRUE(stopped.contains(QStringLiteral("  GRUPO_PRODUTOS: 1 lida = 0 gravadas + 0 não gravadas + 1 desfeita")))
        << qPrintable(stopped);
    EXPECT_EQ(FileBytes(options.ReportFolder + QStringLiteral("/mapa-de-codigos.csv")),
              QByteArrayLiteral("\xEF\xBB\xBFTabela de origem;Registro;Código na origem;Tabela de destino;Código no "
                                "destino\r\n"));
}

// The destination's own rows the run would delete are put to the UI once the
// checks have passed and before the safety copy: "no", or the option to
// refuse such a run, leaves everything as it was and makes no copy; "yes"
// goes on, and the copy keeps them. A run over what it wrote finds none.
TEST_F(AttachedRun, TheDestinationsOwnRowsAreAskedAboutBeforeTheCopyAndANoChangesNothing)
{
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("GRUPOSPRODUTOS")};
    options.ReportFolder = reports.filePath(QStringLiteral("relatorio"));
    const QString recusa = QStringLiteral(
        "A conversão não foi feita: o destino tem 1 grupo de produtos que não vem da origem e seria apagado. Nada foi "
        "alterado.");

    ui.DeletionAnswer = false;
    const TConversionResult no = Run(options);
    EXPECT_EQ(no.Refused, TRefusal::Deletions);
    EXPECT_EQ(no.RefusalMessage, recusa);
    EXPECT_FALSE(no.Ok);
    ASSERT_EQ(ui.Deletions.size(), 1u);
    EXPECT_FALSE(ui.Deletions[0].DryRun);
    ASSERT_EQ(ui.Deletions[0].Rows.Tables.size(), 1u);
    const TRowsToDelete::TTable& grupos = ui.Deletions[0].Rows.Tables[0];
    EXPECT_EQ(grupos.DestinationTable, QStringLiteral("GRUPROD"));
    EXPECT_EQ(grupos.Count, 1);
    ASSERT_EQ(grupos.First.size(), 1u);
    EXPECT_EQ(grupos.First[0].Key, QStringLiteral("050"));
    EXPECT_EQ(grupos.First[0].Name, QStringLiteral("ANTIGO"));
    EXPECT_EQ(said, QStringList{QStringLiteral("converte")});  // no copy
    EXPECT_TRUE(ui.Messages.empty());                          // the front end says it
    EXPECT_TRUE(ui.Journal().Refused());
    EXPECT_EQ(ui.Journal().Outcome(), recusa);

    // refused without asking
    said.clear();
    ui.DeletionAnswer = true;
    options.RefuseDeletions = true;
    const TConversionResult refused = Run(options);
    EXPECT_EQ(refused.Refused, TRefusal::Deletions);
    EXPECT_EQ(ui.Deletions.size(), 1u);
    EXPECT_EQ(said, QStringList{QStringLiteral("converte")});
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD")),
              QStringList{QStringLiteral("050")});

    // "yes": the copy, then the run
    said.clear();
    options.RefuseDeletions = false;
    const TConversionResult yes = Run(options);
    EXPECT_EQ(yes.Refused, TRefusal::None);
    EXPECT_TRUE(yes.Ok) << qPrintable(yes.Outcome);
    EXPECT_EQ(ui.Deletions.size(), 2u);
    EXPECT_EQ(said, (QStringList{QStringLiteral("converte"), QStringLiteral("copia")}));
    EXPECT_EQ(ui.Journal().DeletedFates(false), QStringList{QStringLiteral("GRUPROD: 1 apagada")});
    const QStringList copies = Copies();
    ASSERT_EQ(copies.size(), 1);
    TIBDatabase copia;
    copia.SetDatabaseName(dbs.Folder() + u'/' + copies[0]);
    EXPECT_EQ(TestDatabases::Column(copia, QStringLiteral("SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = '050'")),
              QStringList{QStringLiteral("ANTIGO")});
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD ORDER BY CODGRUPO")),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));

    const TConversionResult again = Run(options);
    EXPECT_TRUE(again.Ok);
    EXPECT_EQ(ui.Deletions.size(), 2u);  // nothing to ask
    EXPECT_EQ(ui.Journal().DeletedTotal(), 0);
}

// The keys a run writes again are those the converters' own setters make of
// the source rows: a client whose code only gains zeros is written again, one
// the run skips (no name) is not. Every other row is listed in the report;
// the question holds the first thousand of a table and counts the rest.
TEST(RowsToDelete, OnlyRowsTheConvertersDoNotWriteAgainAndTheFirstThousandInKeyOrder)
{
    TestDatabases dbs;
    for (const char* row : {"(1, 'Ana')", "(7, NULL)", "(8, 'Bia')"})
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ") + QString::fromLatin1(row));
    for (const char* row : {"('00000001', 'ANA ANTIGA')", "('00000007', 'SEM NOME NA ORIGEM')", "('8', 'BIA')"})
        TestDatabases::Exec(
            dbs.Vantoro, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ") + QString::fromLatin1(row));
    TestDatabases::Exec(
        dbs.Vantoro, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) WITH RECURSIVE N AS "
                                    "(SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT CAST(I + 1 AS INTEGER) FROM N "
                                    "WHERE I < 1000) SELECT 'X' || LPAD(I, 7, '0'), 'NOVO ' || I FROM "
                                    "N"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();
    const TDatabaseDump before = DumpDatabase(dbs.DestPath);

    QTemporaryDir reports;
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("CLIENTES")};
    options.ReportFolder = reports.path();
    RecordingUi ui;
    ui.DeletionAnswer = false;
    const TConversionResult r = TConversionRun(dbs.SourcePath, dbs.DestPath, options, ui).Execute();
    EXPECT_EQ(r.Refused, TRefusal::Deletions);
    ASSERT_EQ(ui.Deletions.size(), 1u);
    const TRowsToDelete& rows = ui.Deletions[0].Rows;
    ASSERT_EQ(rows.Tables.size(), 1u);
    const TRowsToDelete::TTable& clientes = rows.Tables[0];
    EXPECT_EQ(clientes.DestinationTable, QStringLiteral("CLIENTE"));
    EXPECT_EQ(clientes.SourceTable, QStringLiteral("CLIENTES"));
    // "8" is not the "00000008" the run writes
    EXPECT_EQ(clientes.Count, 1003);
    ASSERT_EQ(clientes.First.size(), size_t(TRowsToDelete::kListed));
    EXPECT_EQ(clientes.First[0].Key, QStringLiteral("00000007"));
    EXPECT_EQ(clientes.First[0].Name, QStringLiteral("SEM NOME NA ORIGEM"));
    EXPECT_EQ(clientes.First[1].Key, QStringLiteral("8"));
    EXPECT_EQ(clientes.First[2].Key, QStringLiteral("X0000000"));
    EXPECT_EQ(clientes.First[2].Name, QStringLiteral("NOVO 0"));
    EXPECT_TRUE(rows.List().startsWith(QStringLiteral("CLIENTE (1003 clientes):\n  00000007  SEM NOME NA ORIGEM\n")))
        << qPrintable(rows.List().left(200));
    EXPECT_TRUE(rows.List().endsWith(QStringLiteral("\n  e mais 3, todos em apagadas.csv, no relatório da conversão")))
        << qPrintable(rows.List().right(200));

    QFile csv(reports.filePath(QStringLiteral("apagadas.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1 + 1003);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("CLIENTE;X0001000;NOVO 1000;nenhuma: a conversão não foi feita, a linha "
                                      "continua no destino")));
    EXPECT_EQ(FirstDifference(before, DumpDatabase(dbs.DestPath)), QString());
}

TEST(RowsToDeleteText, SentencesAgreeWithTheirCount)
{
    auto table = [](const char* name, const char* one, const char* many, int count) {
        return TRowsToDelete::TTable{
            QString(), QString::fromLatin1(name), QString::fromUtf8(one), QString::fromUtf8(many), count, {}};
    };
    struct Case {
        std::vector<TRowsToDelete::TTable> Tables;
        const char* Question;
        const char* Refusal;
    } cases[] = {
        {{table("CLIENTE", "cliente", "clientes", 1)},
         "O destino tem 1 cliente que não vem da origem e será apagado. Continuar?",
         "A conversão não foi feita: o destino tem 1 cliente que não vem da origem e seria apagado. Nada foi "
         "alterado."},
        {{table("CLIENTE", "cliente", "clientes", 12)},
         "O destino tem 12 clientes que não vêm da origem e serão apagados. Continuar?",
         "A conversão não foi feita: o destino tem 12 clientes que não vêm da origem e seriam apagados. Nada foi "
         "alterado."},
        {{table("CLIENTE", "cliente", "clientes", 1), table("FORNECE", "fornecedor", "fornecedores", 2),
          table("PRODUTO", "produto", "produtos", 1)},
         "O destino tem 1 cliente, 2 fornecedores e 1 produto que não vêm da origem e serão apagados. Continuar?",
         "A conversão não foi feita: o destino tem 1 cliente, 2 fornecedores e 1 produto que não vêm da origem e "
         "seriam apagados. Nada foi alterado."},
    };
    for (const Case& c : cases) {
        TRowsToDelete rows;
        rows.Tables = c.Tables;
        EXPECT_EQ(rows.Question(), QString::fromUtf8(c.Question));
        EXPECT_EQ(rows.Refusal(), QString::fromUtf8(c.Refusal));
    }
}
