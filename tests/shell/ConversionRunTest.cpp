// The run object on connections attached as the window attaches them, on real
// databases: a dry run converts a copy, and a report the run needs is made
// before anything is written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/ConversionRun.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

namespace {

using TRefusal = TConversionResult::TRefusal;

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
        notices.SafetyCopyStarting = [this] { said << QStringLiteral("copia"); };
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
    QStringList said;  // the notices, in order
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
