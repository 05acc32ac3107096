// The program killed (SIGKILL) in the middle of the product table, then run
// again over the same files: the destination ends exactly as after a clean run.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "tools/SampleData.h"

namespace {

constexpr int kScale = 10;
// Products beyond the sample's, so that the product table takes seconds even
// at full speed and the kill lands in the middle of it.
constexpr int kExtraProducts = 40000;

void CreateSample(const QString& folder)
{
    SampleData::TSampleOptions options;
    options.Scale = kScale;
    options.ForcedWrites = false;
    options.Password = kTestPassword;
    SampleData::CreateSample(folder, options);
    TIBDatabase origem;
    origem.SetDatabaseName(folder + QStringLiteral("/ORIGEM.FDB"));
    origem.Params() << QStringLiteral("password=") + kTestPassword;
    TIBTransaction t(&origem);
    TIBQuery q(&origem);
    q.SetTransaction(&t);
    q.SQL().SetText(
        QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, PRECO_VENDA, UNIDADE) "
                       "VALUES (:CODIGO, :DESCRICAO, 1.5, 'UN')"));
    for (int i = 0; i < kExtraProducts; ++i) {
        q.ParamByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("X%1").arg(i, 5, 10, QChar(u'0')));
        q.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Produto extra %1").arg(i));
        q.ExecSQL();
    }
    t.Commit();
    origem.Close();
}

}  // namespace

TEST(KilledMidRun, ASecondRunGivesWhatACleanRunGives)
{
    QTemporaryDir cleanDir, killedDir;
    CreateSample(cleanDir.path());
    ASSERT_TRUE(
        QFile::copy(cleanDir.filePath(QStringLiteral("ORIGEM.FDB")), killedDir.filePath(QStringLiteral("ORIGEM.FDB"))));
    ASSERT_TRUE(
        QFile::copy(cleanDir.filePath(QStringLiteral("VANTORO.FB")), killedDir.filePath(QStringLiteral("VANTORO.FB"))));
    const QString source = killedDir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = killedDir.filePath(QStringLiteral("VANTORO.FB"));

    const TConversorResult clean = RunConversor(
        ConversorArgs(cleanDir.filePath(QStringLiteral("ORIGEM.FDB")), cleanDir.filePath(QStringLiteral("VANTORO.FB"))),
        cleanDir.path());
    ASSERT_EQ(clean.ExitCode, 0) << qPrintable(clean.Err);
    const TDatabaseDump expected = DumpDatabase(cleanDir.filePath(QStringLiteral("VANTORO.FB")));

    // Progress lines go to standard error: kill as soon as the products start.
    QProcess p;
    p.setProcessEnvironment(ConversorEnvironment(killedDir.path()));
    p.start(QStringLiteral(CONVERSOR_EXE), ConversorArgs(source, dest));
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains("Convertendo Produtos - Registro 1 de") && clock.elapsed() < 120000) {
        if (!p.waitForReadyRead(1000) && p.state() != QProcess::Running)
            break;
        err += p.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("Convertendo Produtos - Registro 1 de")) << err.constData();
    ASSERT_EQ(p.state(), QProcess::Running);
    err += p.readAllStandardError();
    ASSERT_FALSE(err.contains("(100%)\nConversão")) << "the products were done before the kill";
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGKILL), 0);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(p.readAllStandardOutput().contains("sucesso"));

    // What the killed run left: what it had committed, products emptied.
    const TDatabaseDump killed = DumpDatabase(dest);
    EXPECT_EQ(killed.at(QStringLiteral("PRODUTO")), QStringList());
    EXPECT_EQ(killed.at(QStringLiteral("CLIENTE")), expected.at(QStringLiteral("CLIENTE")));
    EXPECT_EQ(killed.at(QStringLiteral("FORNECE")), expected.at(QStringLiteral("FORNECE")));

    const TConversorResult again = RunConversor(ConversorArgs(source, dest), killedDir.path());
    ASSERT_EQ(again.ExitCode, 0) << qPrintable(again.Err);
    const QString difference = FirstDifference(expected, DumpDatabase(dest));
    EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
}
