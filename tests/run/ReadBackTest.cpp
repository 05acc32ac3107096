// Reading back what a run wrote: the real run on generated samples, plain and
// messy, real and dry, with refused rows left out, and a destination whose
// trigger changes what it is given.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "run/ClassesConversaoController.h"
#include "run/ConversionRun.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

void Exec(const QString& path, const QStringList& statements)
{
    for (const QString& sql : statements)
        ExecIn(path, sql);
}

QString FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QStringList kMessy = MessySourceValues();

class ReadBack : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new sample in a folder of its own.
    void Fresh()
    {
        dir = std::make_unique<QTemporaryDir>();
        SampleData::TSampleOptions options;
        options.ForcedWrites = false;
        options.Password = kTestPassword;
        SampleData::CreateSample(dir->path(), options);
        source = dir->filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir->filePath(QStringLiteral("VANTORO.FB"));
    }
    TConversionResult Run(TConversionRun::TOptions options)
    {
        if (options.Tables.isEmpty())
            options.Tables = TClassesConversaoController::TabelasDisponiveis();
        options.SafetyCopy = false;
        options.ReportFolder = dir->filePath(QStringLiteral("relatorio-%1").arg(++runs));
        ui.Messages.clear();
        TConversionRun run(source, dest, options, ui);
        return run.Execute();
    }
    QString Csv(const TConversionResult& r) const
    {
        return FileText(QDir(r.Report.Folder).filePath(QStringLiteral("conferencia.csv")));
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString source, dest;
    RecordingUi ui;
    int runs = 0;
};

}  // namespace

// Every row written and every reference row created is read back and found
// as it was bound, in the generated sample and in a messy one, in a real run
// and in a dry run's copy, and with a refused row left out (its writes
// undone by the savepoint must not count as missing).
TEST_F(ReadBack, ACleanRunReadsBackEveryRowWithNoDifference)
{
    struct TCase {
        const char* Name;
        QStringList Source;
        QStringList Destination;
        bool DryRun;
        bool SkipRejected;
    };
    const TCase cases[] = {
        {"sample", {}, {}, false, false},
        {"messy", kMessy, {}, false, false},
        {"dry run", kMessy, {}, true, false},
        {"refused row left out",
         {},
         {QStringLiteral("ALTER TABLE CLIENTE ADD CONSTRAINT SEM_O_3 CHECK (CODCLIENTE <> '00000003')")},
         false,
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Exec(source, c.Source);
        Exec(dest, c.Destination);
        TConversionRun::TOptions options;
        options.DryRun = c.DryRun;
        options.SkipRejected = c.SkipRejected;
        const TConversionResult r = Run(options);
        ASSERT_TRUE(r.Ok) << qPrintable(r.Outcome);
        EXPECT_EQ(r.Rejected, c.SkipRejected ? 1 : 0);
        const TReadBackResult& b = r.ReadBack;
        ASSERT_TRUE(b.Done) << qPrintable(b.Failure);
        EXPECT_EQ(b.Differences, 0) << qPrintable(b.DifferenceLines().join(u'\n'));
        EXPECT_TRUE(r.ReadBackClean());
        // every row of the converted tables, and the reference rows created
        int created = 0;
        for (const auto& [table, n] : ui.Journal().CreatedReferences())
            if (table != QLatin1String("GRUPROD"))
                created += n;
        if (!c.DryRun) {
            qint64 rows = created;
            for (const char* t : {"CLIENTE", "FORNECE", "GRUPROD", "PRODUTO", "COMPPROD"})
                rows += CountIn(dest, QString::fromLatin1(t));
            EXPECT_EQ(b.RowsRead, rows);
        }
        // the run's message as always; the summary says what the read-back found
        const QString line = QStringLiteral("Conferência: %1 linhas relidas, nenhuma diferença.").arg(b.RowsRead);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtInformation);
        EXPECT_FALSE(ui.Messages[0].Text.contains(QStringLiteral("Conferência"))) << qPrintable(ui.Messages[0].Text);
        const QString resumo = FileText(QDir(r.Report.Folder).filePath(QStringLiteral("resumo.txt")));
        EXPECT_TRUE(resumo.contains(line)) << qPrintable(resumo);
        // what the destination fills by itself, named once
        EXPECT_EQ(resumo.count(QStringLiteral("PRODUTO.DATA_ULT_ALTERACAO")), 1) << qPrintable(resumo);
        EXPECT_TRUE(b.NotCompared.contains(QStringLiteral("PRODUTO.DATA_ULT_ALTERACAO")));
        EXPECT_TRUE(Csv(r).endsWith(QStringLiteral("tabela;chave;coluna;valor gravado;valor no destino;motivo\r\n")));
        EXPECT_EQ(Csv(r).count(u'\n'), 1) << qPrintable(Csv(r));
    }
}

// A trigger of the destination that rewrites one client's name on insert:
// the run's message is a warning with both values, and the report lists it.
// Switched off, the read-back says so.
TEST_F(ReadBack, ATriggerThatChangesATextIsListedWithBothValues)
{
    Exec(dest, {QStringLiteral("CREATE TRIGGER MUDA_NOME FOR CLIENTE ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                               "IF (NEW.CODCLIENTE = '00000002') THEN NEW.NOME = 'MUDADO PELO GATILHO'; END")});
    TConversionRun::TOptions options;
    options.Tables = {QStringLiteral("CLIENTES")};
    const TConversionResult r = Run(options);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Outcome);
    EXPECT_FALSE(r.ReadBackClean());
    const TReadBackResult& b = r.ReadBack;
    ASSERT_EQ(b.Differences, 1) << qPrintable(b.DifferenceLines().join(u'\n'));
    EXPECT_EQ(b.Changed, 1);
    const TReadBackDifference& d = b.First.at(0);
    EXPECT_EQ(d.Table, QStringLiteral("CLIENTE"));
    EXPECT_EQ(d.Key, QStringLiteral("00000002"));
    EXPECT_EQ(d.Column, QStringLiteral("NOME"));
    EXPECT_EQ(d.Stored, QStringLiteral("MUDADO PELO GATILHO"));
    EXPECT_FALSE(d.Written.isEmpty());
    EXPECT_EQ(d.Reason, QStringLiteral("alterado pelo destino"));
    EXPECT_TRUE(Csv(r).contains(
        QStringLiteral("CLIENTE;00000002;NOME;%1;MUDADO PELO GATILHO;alterado pelo destino\r\n").arg(d.Written)))
        << qPrintable(Csv(r));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(
        ui.Messages[0].Text.contains(QStringLiteral("relidas, 1 diferença (1 alterado pelo destino; veja "
                                                    "conferencia.csv).")))
        << qPrintable(ui.Messages[0].Text);
    const QString page = FileText(r.Report.Page);
    EXPECT_TRUE(page.contains(QStringLiteral("<td>MUDADO PELO GATILHO</td>"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("resultado atencao")));

    options.ReadBack = false;
    const TConversionResult off = Run(options);
    EXPECT_TRUE(off.ReadBack.Off);
    EXPECT_TRUE(off.ReadBackClean());
    EXPECT_TRUE(FileText(QDir(off.Report.Folder).filePath(QStringLiteral("resumo.txt")))
                    .contains(QStringLiteral("Conferência desligada: as linhas gravadas não foram relidas.")));
}

// Texts beyond ASCII read back alike whatever character set the destination
// declares (the rows are read in it, or in UTF8, or in the code page of a
// destination that declares none): fitted or not, each is found as written,
// and a trigger's accented text is shown as the destination holds it.
TEST(ReadBackCharacterSets, AccentedTextsAreFoundAsWrittenInEveryCharacterSet)
{
    for (const char* charset : {"ISO8859_1", "WIN1252", "UTF8", "NONE"}) {
        SCOPED_TRACE(charset);
        TestDatabases dbs(QStringLiteral("WIN1252"), QString::fromLatin1(charset));
        for (const char* values : {"(1, 'Conceição € “aspas”', 'São Paulo', 'SP')", "(2, 'Ñandú Ÿ', 'Cambuí', 'MG')",
                                   "(3, 'ZOË', 'São Paulo', 'SP')"})
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF) VALUES ") +
                                                QString::fromUtf8(values));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TRIGGER MUDA_NOME FOR CLIENTE ACTIVE BEFORE INSERT "
                                                        "POSITION 5 AS BEGIN IF (NEW.CODCLIENTE = '00000003') THEN "
                                                        "NEW.NOME = 'JOSÉ ÇÃO'; END"));
        dbs.Origem.Close();
        dbs.Vantoro.Close();
        RecordingUi ui;
        TConversionRun::TOptions options;
        options.Tables = {QStringLiteral("CLIENTES")};
        options.SafetyCopy = false;
        options.ReportFolder = dbs.Folder() + QStringLiteral("/relatorio");
        const TConversionResult r = TConversionRun(dbs.SourcePath, dbs.DestPath, options, ui).Execute();
        ASSERT_TRUE(r.Ok) << qPrintable(r.Outcome);
        const TReadBackResult& b = r.ReadBack;
        ASSERT_TRUE(b.Done) << qPrintable(b.Failure);
        // three clients and the two cities their lookups created
        EXPECT_EQ(b.RowsRead, 5);
        ASSERT_EQ(b.Differences, 1) << qPrintable(b.DifferenceLines().join(u'\n'));
        EXPECT_EQ(b.First.at(0).Key, QStringLiteral("00000003"));
        EXPECT_EQ(b.First.at(0).Written, QStringLiteral("ZOË"));
        EXPECT_EQ(b.First.at(0).Stored, QStringLiteral("JOSÉ ÇÃO"));
    }
}
