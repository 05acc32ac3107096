// The run object on connections attached as the window attaches them, on real
// databases: a dry run converts a copy, and a report the run needs is made
// before anything is written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "shell/ConversionRun.h"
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
    EXPECT_EQ(r.Outcome, QStringLiteral("Conversão concluída com sucesso!"));
    EXPECT_TRUE(r.DryRun);
    EXPECT_FALSE(r.SafetyCopy.has_value());
    EXPECT_EQ(said, QStringList{QStringLiteral("converte")});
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
    EXPECT_EQ(said, (QStringList{QStringLiteral("copia"), QStringLiteral("converte")}));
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
