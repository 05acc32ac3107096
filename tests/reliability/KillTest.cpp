// The program killed (SIGKILL) in the middle of the product table, then run
// again over the same files: the destination ends exactly as after a clean
// run. And stopped with Ctrl+C or SIGTERM at several moments: the run ends at
// its next row, rolls back and says what each table holds, which is so.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "SmallRun.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

namespace {

constexpr int kScale = 10;
// Products beyond the sample's, so that the product table takes seconds even
// at full speed and the kill lands in the middle of it.
constexpr int kExtraProducts = 40000;

void CreateSample(const QString& folder)
{
    CreateTestSample(folder, kScale);
    TIBDatabase origem;
    LoginTo(origem, folder + QStringLiteral("/ORIGEM.FDB"));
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
    QByteArray err;
    ASSERT_TRUE(StartUntil(p, ConversorArgs(source, dest), ConversorEnvironment(killedDir.path()),
                           "Convertendo Produtos - Registro 1 de", err))
        << err.constData();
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

// Ctrl+C (SIGINT) or SIGTERM at several moments of a run: when the safety
// copy is made (before anything is emptied), among the clients and among the
// products. Each time the run stops at its next row with status 1, says that
// the user stopped it, what each table holds (checked against the
// destination) and how to put the copy back; the report says the same.
TEST(StoppedMidRun, CtrlCOrSigtermEndsTheRunAtTheNextRowAndSaysWhatEachTableHolds)
{
    QTemporaryDir sample;
    CreateSample(sample.path());
    const TDatabaseDump before = DumpDatabase(sample.filePath(QStringLiteral("VANTORO.FB")));
    // Each conversion's own table; products may add groups to GRUPROD.
    const std::map<QString, QString> tableOf = {{QStringLiteral("clientes"), QStringLiteral("CLIENTE")},
                                                {QStringLiteral("fornecedores"), QStringLiteral("FORNECE")},
                                                {QStringLiteral("grupos"), QStringLiteral("GRUPROD")},
                                                {QStringLiteral("produtos"), QStringLiteral("PRODUTO")}};
    struct Moment {
        int Signal;
        const char* Line;  // sent as soon as the program wrote it
        const char* Cause;
    } moments[] = {
        {SIGINT, "Cópia de segurança do destino, feita antes da conversão", "(Ctrl+C)"},
        {SIGINT, "Convertendo Clientes - Registro 1 de", "(Ctrl+C)"},
        {SIGTERM, "Convertendo Produtos - Registro 1 de", "(sinal SIGTERM)"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.Line);
        QTemporaryDir dir;
        for (const char* name : {"ORIGEM.FDB", "VANTORO.FB"})
            ASSERT_TRUE(
                QFile::copy(sample.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name))));
        const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
        const QString report = dir.filePath(QStringLiteral("relatorio"));
        QProcess p;
        QByteArray err;
        ASSERT_TRUE(StartUntil(p,
                               ConversorArgs(dir.filePath(QStringLiteral("ORIGEM.FDB")), dest)
                                   << QStringLiteral("--relatorio") << report,
                               ConversorEnvironment(dir.path()), m.Line, err))
            << err.constData();
        ASSERT_EQ(::kill(pid_t(p.processId()), m.Signal), 0);
        ASSERT_TRUE(p.waitForFinished(60000));
        err += p.readAllStandardError();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString said = QString::fromUtf8(err);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1) << qPrintable(said);
        EXPECT_FALSE(out.contains(QStringLiteral("sucesso"))) << qPrintable(out);
        EXPECT_TRUE(said.contains(QStringLiteral("A conversão foi interrompida a pedido do usuário")) &&
                    said.contains(QString::fromLatin1(m.Cause)))
            << qPrintable(said);
        const QString copy = QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.antes-*")}).value(0);
        ASSERT_FALSE(copy.isEmpty());
        const QString summary = QString::fromUtf8(FileBytes(report + QStringLiteral("/resumo.txt")));
        EXPECT_TRUE(summary.contains(QStringLiteral("A conversão foi interrompida a pedido do usuário")))
            << qPrintable(summary);

        // Stopped before the first clearing: nothing to say of the tables.
        if (said.contains(QStringLiteral("Nada foi alterado"))) {
            EXPECT_EQ(FirstDifference(before, DumpDatabase(dest)), QString());
            continue;
        }
        EXPECT_TRUE(said.contains(QStringLiteral("copie \"%1\" sobre \"%2\"").arg(dir.filePath(copy), dest)))
            << qPrintable(said);
        // What the message says of each table is what the destination holds.
        static const QRegularExpression line(QStringLiteral("^- (\\w+): (.*)$"), QRegularExpression::MultilineOption);
        int tables = 0;
        for (auto it = line.globalMatch(said); it.hasNext(); ++tables) {
            const QRegularExpressionMatch t = it.next();
            const QString table = tableOf.at(t.captured(1)), state = t.captured(2);
            SCOPED_TRACE(qPrintable(t.captured(0)));
            const int rows = CountIn(dest, table);
            // counts with a point between thousands ("1.380")
            static const QRegularExpression converted(
                QStringLiteral("^convertida \\(linhas gravadas: ([\\d.]+)\\)\\.$"));
            static const QRegularExpression kept(QStringLiteral("ficaram ([\\d.]+) e [\\d.]+ foram desfeitas\\.$"));
            if (state == QStringLiteral("não foi convertida; está como estava."))
                EXPECT_EQ(rows, before.at(table).size());
            else if (const auto c = converted.match(state); c.hasMatch())
                EXPECT_TRUE(table == QStringLiteral("GRUPROD") ? rows >= c.captured(1).remove(u'.').toInt()
                                                               : rows == c.captured(1).remove(u'.').toInt())
                    << rows;
            else if (const auto k = kept.match(state); k.hasMatch())
                EXPECT_EQ(rows, k.captured(1).remove(u'.').toInt());
            else
                EXPECT_TRUE(state.startsWith(QStringLiteral("esvaziada pela conversão")) && rows == 0)
                    << rows << " rows";
        }
        EXPECT_EQ(tables, 4);
    }
}
