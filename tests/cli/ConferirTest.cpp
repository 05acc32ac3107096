// The command line's read-back and --conferir, on the real executable and
// generated samples: the exit statuses, what is listed, and that --conferir
// changes neither file.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/Conversor.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

QString FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class Conferencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTestSample(dir.path());
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    }
    TConversorResult Convert(const QStringList& extra = {})
    {
        return RunConversor(ConversorArgs(source, dest) + QStringList{QStringLiteral("--sem-copia")} + extra,
                            dir.path());
    }
    // --conferir, which must leave both files byte for byte as they were.
    TConversorResult Conferir()
    {
        const QByteArray s = Sha256(source), d = Sha256(dest);
        report = dir.filePath(QStringLiteral("conferir-%1").arg(++checks));
        const TConversorResult r = RunConversor({QStringLiteral("--conferir"), QStringLiteral("--source"), source,
                                                 QStringLiteral("--dest"), dest, QStringLiteral("--relatorio"), report},
                                                dir.path());
        EXPECT_EQ(Sha256(source), s) << "the source changed";
        EXPECT_EQ(Sha256(dest), d) << "the destination changed";
        return r;
    }
    QString Csv() const { return FileText(report + QStringLiteral("/conferencia.csv")); }

    QTemporaryDir dir;
    QString source, dest, report;
    int checks = 0;
};

}  // namespace

// A trigger that rewrites a client's name: the run succeeds but exits with 3
// and says why; without the read-back it exits with 0 and says it was off.
TEST_F(Conferencia, ARunWhoseReadBackFindsADifferenceExitsWithThree)
{
    ExecIn(dest, QStringLiteral("CREATE TRIGGER MUDA_NOME FOR CLIENTE ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                                "IF (NEW.CODCLIENTE = '00000002') THEN NEW.NOME = 'MUDADO'; END"));
    const TConversorResult r = Convert();
    EXPECT_EQ(r.ExitCode, 3) << qPrintable(r.Out + r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("1 diferença (1 alterado pelo destino; veja conferencia.csv)")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("  CLIENTE 00000002 NOME: alterado pelo destino (gravado \"")))
        << qPrintable(r.Out);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("no destino \"MUDADO\")\n"))) << qPrintable(r.Out);

    const TConversorResult off = Convert({QStringLiteral("--sem-conferencia")});
    EXPECT_EQ(off.ExitCode, 0) << qPrintable(off.Out + off.Err);
    EXPECT_TRUE(off.Out.contains(QStringLiteral("Conferência desligada: as linhas gravadas não foram relidas.")))
        << qPrintable(off.Out);
}

// Right after a run the destination holds what the conversion writes (0);
// a client renamed in the destination is listed by key and column (1); a
// client new in the source is a row the destination lacks (1).
TEST_F(Conferencia, ConferirComparesTheDestinationWithItsSourceChangingNeither)
{
    const TConversorResult run = Convert();
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Out + run.Err);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("linhas relidas, nenhuma diferença."))) << qPrintable(run.Out);

    const TConversorResult same = Conferir();
    EXPECT_EQ(same.ExitCode, 0) << qPrintable(same.Out + same.Err);
    EXPECT_TRUE((same.Out + same.Err).contains(QStringLiteral("linhas relidas, nenhuma diferença.")))
        << qPrintable(same.Out + same.Err);

    ExecIn(dest, QStringLiteral("UPDATE CLIENTE SET NOME = 'NOME TROCADO' WHERE CODCLIENTE = '00000003'"));
    const TConversorResult renamed = Conferir();
    EXPECT_EQ(renamed.ExitCode, 1) << qPrintable(renamed.Out + renamed.Err);
    EXPECT_TRUE(renamed.Out.contains(QStringLiteral("  CLIENTE 00000003 NOME: alterado pelo destino")))
        << qPrintable(renamed.Out);
    EXPECT_TRUE(Csv().contains(QStringLiteral(";NOME TROCADO;alterado pelo destino\r\n"))) << qPrintable(Csv());
    EXPECT_EQ(Csv().count(QStringLiteral("\r\n")), 2) << qPrintable(Csv());

    ExecIn(source, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (99999, 'CLIENTE NOVO NA ORIGEM')"));
    const TConversorResult added = Conferir();
    EXPECT_EQ(added.ExitCode, 1) << qPrintable(added.Out + added.Err);
    EXPECT_TRUE(added.Out.contains(QStringLiteral("  CLIENTE 00099999: linha ausente"))) << qPrintable(added.Out);
    EXPECT_TRUE(Csv().contains(QStringLiteral("CLIENTE;00099999;;;;linha ausente\r\n"))) << qPrintable(Csv());

    // what it cannot do: another option that would change a file
    const TConversorResult refused = RunConversor({QStringLiteral("--conferir"), QStringLiteral("--source"), source,
                                                   QStringLiteral("--dest"), dest, QStringLiteral("--sem-copia")},
                                                  dir.path());
    EXPECT_EQ(refused.ExitCode, 2);
}
