// Every row read is accounted for in the command line's summary, and a second
// run over the same files changes nothing: no duplicated cities, groups or
// units; after a failed run, the report counts what the destination holds.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SmallRun.h"
#include "db/IBDatabase.h"
#include "run/ClassesConversaoController.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"

TEST(Reconciliation, RowsReadAreRowsWrittenPlusRowsSkippedAndASecondRunChangesNothing)
{
    QTemporaryDir dir;
    CreateTestSample(dir.path());
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));

    TDatabaseDump first;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const TConversorResult r = RunConversor(ConversorArgs(source, dest), dir.path());
        ASSERT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
        int skippedSomewhere = 0;
        const auto& drivers = TClassesConversaoController::DriversDoPrograma();
        for (const TConversionDriver& d : drivers) {
            SCOPED_TRACE(d.Name.toStdString());
            const QString& table = d.Requirements.SourceTable;
            const QRegularExpression summary(
                QStringLiteral("^%1: (\\d+) linhas lidas de %2\\b.*\\n(?:  .*\\n)*?  conferência: (\\d+) lidas = "
                               "(\\d+) gravadas \\+ (\\d+) não gravadas\\.$")
                    .arg(d.Name, table),
                QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = summary.match(r.Out);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(r.Out);
            const int inSource = CountIn(source, table);
            const int read = m.captured(2).toInt(), written = m.captured(3).toInt(), skipped = m.captured(4).toInt();
            EXPECT_EQ(m.captured(1).toInt(), inSource);
            EXPECT_EQ(read, inSource);
            EXPECT_EQ(read, written + skipped);
            skippedSomewhere += skipped;
            // A conversion's own table holds one row per row it wrote, and
            // more only when a later conversion adds rows to it (groups that
            // only the products name).
            const QString own = d.Requirements.DestinationTables.front().Name;
            bool laterWrites = false;
            for (const TConversionDriver* later = &d + 1; later != drivers.data() + drivers.size(); ++later)
                for (const TDestinationTable& t : later->Requirements.DestinationTables)
                    laterWrites = laterWrites || t.Name.compare(own, Qt::CaseInsensitive) == 0;
            if (laterWrites) {
                EXPECT_GE(CountIn(dest, own), written);
            } else {
                EXPECT_EQ(CountIn(dest, own), written);
            }
        }
        EXPECT_GT(skippedSomewhere, 0) << "the sample has nameless rows";

        const TDatabaseDump now = DumpDatabase(dest);
        if (run == 1) {
            first = now;
            continue;
        }
        const QString difference = FirstDifference(first, now);
        EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
    }
}

// A run that fails at the last product, after the products had created
// groups and units that the rollback takes away again: the report counts what
// the destination holds afterwards, in the summary, the terminal's lines and
// the spreadsheets alike.
TEST(Reconciliation, AfterAFailedRunTheReportCountsWhatTheDestinationHolds)
{
    QTemporaryDir dir;
    CreateTestSample(dir.path());
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    ExecIn(dest, QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT CK_PRODUTO_TESTE CHECK (DESCRICAO IS DISTINCT FROM "
                                "'Recusado')"));
    ExecIn(source,
           QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, PRECO_VENDA, UNIDADE, GRUPO) VALUES ('ZZ999', "
                          "'Recusado', 1, 'XYZ', 'GRUPO SO DO TESTE')"));
    const QStringList references = {QStringLiteral("CIDADES"), QStringLiteral("UNIDADES")};
    std::map<QString, int> before;
    for (const QString& t : references)
        before[t] = CountIn(dest, t);
    const QString report = dir.filePath(QStringLiteral("relatorio"));

    const TConversorResult r =
        RunConversor(ConversorArgs(source, dest) << QStringLiteral("--relatorio") << report, dir.path());
    ASSERT_EQ(r.ExitCode, 1) << qPrintable(r.Err);
    ASSERT_TRUE(r.Err.contains(QStringLiteral("CK_PRODUTO_TESTE"))) << qPrintable(r.Err);
    const QString summary = QString::fromUtf8(FileBytes(report + QStringLiteral("/resumo.txt")));

    // the products the rollback took away are counted as undone
    const QRegularExpression produtos(
        QStringLiteral("  PRODUTOS: (\\d+) lidas = 0 gravadas \\+ 0 não gravadas \\+ (\\d+) desfeitas \\+ 1 com erro"));
    const QRegularExpressionMatch p = produtos.match(summary);
    ASSERT_TRUE(p.hasMatch()) << qPrintable(summary);
    EXPECT_EQ(p.captured(1).toInt(), CountIn(source, QStringLiteral("PRODUTOS")));
    EXPECT_EQ(CountIn(dest, QStringLiteral("PRODUTO")), 0);

    // every reference row counted is in the destination, and no other
    const QRegularExpression created(
        QStringLiteral("^Cadastros de apoio criados \\(cadastros-criados\\.csv\\): (\\d+)\\r?$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch c = created.match(summary);
    ASSERT_TRUE(c.hasMatch()) << qPrintable(summary);
    int added = 0;
    for (const QString& t : references) {
        const QRegularExpression line(QStringLiteral("^  %1: (\\d+)\\r?$").arg(t), QRegularExpression::MultilineOption);
        const int counted = line.match(summary).captured(1).toInt();
        EXPECT_EQ(CountIn(dest, t) - before[t], counted) << qPrintable(t);
        added += counted;
    }
    EXPECT_FALSE(summary.contains(QStringLiteral("  GRUPROD: "))) << "groups the products created were rolled back";
    EXPECT_EQ(c.captured(1).toInt(), added);
    const QByteArray csv = FileBytes(report + QStringLiteral("/cadastros-criados.csv"));
    EXPECT_EQ(csv.count("\r\n") - 1, added);
    EXPECT_FALSE(csv.contains("GRUPO SO DO TESTE"));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\nCadastros de apoio criados: CIDADES %1\n").arg(added)))
        << qPrintable(r.Out);
    // and the codes listed are those of rows the destination holds
    const QByteArray codes = FileBytes(report + QStringLiteral("/mapa-de-codigos.csv"));
    EXPECT_EQ(codes.count("\r\n") - 1, CountIn(dest, QStringLiteral("CLIENTE")) +
                                           CountIn(dest, QStringLiteral("FORNECE")) +
                                           CountIn(dest, QStringLiteral("GRUPROD")));
}
