// What someone may leave where the program reads and writes, through the
// real command line: links planted at the names of the report's files and of
// the safety copy (the program never writes through them), pipes and devices
// given as a database (refused at once, never waited on), and a local path
// with a colon in it (a local file, never a server).
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SmallRun.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"

namespace {

class OddFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTestSample(dir.path());
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    }
    // A file of someone else's that a planted link points at.
    QString Victim(const QString& name)
    {
        const QString path = dir.filePath(QStringLiteral("alheio-") + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é do conversor: " + name.toUtf8());
        return path;
    }

    QTemporaryDir dir;
    QString source;
    QString dest;
};

void MakeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

}  // namespace

// Every file of the report planted as a link to a file of someone else's
// (one a second hard name of it, one a link to nowhere, one a pipe), and
// links at the safety copy's names for the next minute: the run writes new
// files under those names and changes nothing else.
TEST_F(OddFiles, TheReportAndTheSafetyCopyNeverWriteThroughALink)
{
    const QString report = dir.filePath(QStringLiteral("relatorio"));
    ASSERT_TRUE(QDir().mkdir(report));
    const QStringList names = {QStringLiteral("resumo.txt"),
                               QStringLiteral("relatorio.html"),
                               QStringLiteral("linhas-nao-gravadas.csv"),
                               QStringLiteral("mapa-de-codigos.csv"),
                               QStringLiteral("documentos.csv"),
                               QStringLiteral("valores-ajustados.csv"),
                               QStringLiteral("cadastros-criados.csv"),
                               QStringLiteral("apagadas.csv"),
                               QStringLiteral("conferencia.csv")};
    std::map<QString, QByteArray> victims;
    for (const QString& name : names) {
        const QString victim = Victim(name);
        victims[victim] = FileBytes(victim);
        ASSERT_TRUE(QFile::link(victim, report + u'/' + name));
    }
    const QString hard = Victim(QStringLiteral("avisos.csv"));
    victims[hard] = FileBytes(hard);
    ASSERT_EQ(::link(QFile::encodeName(hard).constData(), QFile::encodeName(report + "/avisos.csv").constData()), 0);
    const QString nowhere = dir.filePath(QStringLiteral("criado-pelo-link"));
    ASSERT_TRUE(QFile::link(nowhere, report + QStringLiteral("/colisoes.csv")));
    const QString copyVictim = Victim(QStringLiteral("copia"));
    victims[copyVictim] = FileBytes(copyVictim);
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 60; ++s)
        ASSERT_TRUE(QFile::link(
            copyVictim, dest + QStringLiteral(".antes-") + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"))));

    const TConversorResult r = RunConversor(
        ConversorArgs(source, dest, QStringLiteral("grupos")) << QStringLiteral("--relatorio") << report, dir.path());
    EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    for (const auto& [victim, bytes] : victims)
        EXPECT_EQ(FileBytes(victim), bytes) << qPrintable(victim);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    for (const QString& name : QDir(report).entryList(QDir::Files | QDir::System)) {
        const QFileInfo written(report + u'/' + name);
        EXPECT_TRUE(written.isFile() && !written.isSymLink()) << qPrintable(name);
    }
    EXPECT_EQ(QDir(report).entryList(QDir::Files | QDir::System).size(), names.size() + 2);
    EXPECT_TRUE(FileBytes(report + QStringLiteral("/resumo.txt")).contains("Conversão concluída com sucesso!"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(hard).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u) << "the report's file is still a name of someone else's file";
    // the copy went beside the links, under a name of its own
    const QStringList copies =
        QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files | QDir::NoSymLinks);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].endsWith(QStringLiteral("-2"))) << qPrintable(copies[0]);
}

// A pipe, a link to one, or a device given as a database is refused at once
// with a message that says what it is (without the check the engine waits in
// open() for someone to write to the pipe, deaf to Ctrl+C). The time limit is
// a safety net only.
TEST_F(OddFiles, PipesAndDevicesAreRefusedAtOnce)
{
    const QString fifo = dir.filePath(QStringLiteral("CANO.FB"));
    MakeFifo(fifo);
    const QString link = dir.filePath(QStringLiteral("ATALHO.FB"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const TDatabaseDump before = DumpDatabase(dest);
    struct Case {
        const char* name;
        QStringList args;
        QString bad;
    } cases[] = {
        {"a pipe as the source", ConversorArgs(fifo, dest), fifo},
        {"a pipe as the destination", ConversorArgs(source, fifo), fifo},
        {"a link to a pipe as the destination", ConversorArgs(source, link), link},
        {"a pipe as the destination of a dry run", ConversorArgs(source, fifo) << QStringLiteral("--simular"), fifo},
        {"a device as the source", ConversorArgs(QStringLiteral("/dev/zero"), dest), QStringLiteral("/dev/zero")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConversorResult r = RunProgram(QString(), c.args, ConversorEnvironment(dir.path()), 30000);
        EXPECT_EQ(r.ExitCode, 2) << qPrintable(r.Err);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("\"%1\" não é um arquivo de banco de dados: é um arquivo especial do "
                                                  "sistema (um pipe, um dispositivo ou um soquete)")
                                       .arg(c.bad)))
            << qPrintable(r.Err);
    }
    EXPECT_EQ(FirstDifference(before, DumpDatabase(dest)), QString());
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

// "loja:2024/ORIGEM.FDB" from the folder that holds loja:2024 is a local
// file, not the file 2024/ORIGEM.FDB of a server called loja. The Firebird
// engine opens no file whose whole path has a colon, so the message says so
// and what to do; nothing is changed.
TEST_F(OddFiles, ALocalPathWithAColonIsALocalFile)
{
    const QString folder = dir.filePath(QStringLiteral("loja:2024"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::rename(source, folder + QStringLiteral("/ORIGEM.FDB")));
    QProcess p;
    p.setProcessEnvironment(ConversorEnvironment(dir.path()));
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(CONVERSOR_EXE), ConversorArgs(QStringLiteral("loja:2024/ORIGEM.FDB"), dest));
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 2) << qPrintable(err);
    EXPECT_TRUE(
        err.contains(QStringLiteral("O Firebird não abre o arquivo \"loja:2024/ORIGEM.FDB\": o caminho completo "
                                    "dele (\"%1/ORIGEM.FDB\") tem dois-pontos (:)")
                         .arg(folder)))
        << qPrintable(err);
    EXPECT_FALSE(err.contains(QStringLiteral("servidor \"loja\""))) << qPrintable(err);
}
