// The copy of the destination made before a run empties anything: through
// the real command line, on generated sample files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "db/IBDatabase.h"
#include "shell/SafetyCopy.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "tools/SampleData.h"

namespace {

void CreateSample(const QString& folder)
{
    SampleData::TSampleOptions options;
    options.ForcedWrites = false;
    options.Password = kTestPassword;
    SampleData::CreateSample(folder, options);
}

void Exec(const QString& path, const QString& sql)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=") + kTestPassword;
    TestDatabases::Exec(db, sql);
}

int Count(const QString& path, const QString& table)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=") + kTestPassword;
    return TestDatabases::Count(db, table);
}

QStringList CopiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files, QDir::Name);
}

class SafetyCopyCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateSample(dir.path());
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    }
    TConversorResult Convert(const QStringList& args) { return RunConversor(args, dir.path()); }

    QTemporaryDir dir;
    QString source;
    QString dest;
};

}  // namespace

TEST_F(SafetyCopyCli, ARunThatFailsHalfWayIsUndoneFromTheCopy)
{
    // A group the destination refuses (a rule of its own): the group
    // conversion fails after clients and suppliers were committed and its own
    // table was emptied.
    Exec(dest, QStringLiteral("ALTER TABLE GRUPROD ADD CONSTRAINT CK_GRUPROD_TESTE CHECK (DESCRICAO IS DISTINCT FROM "
                              "'Recusado')"));
    Exec(source, QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES ('Z99', 'Recusado')"));
    const TDatabaseDump before = DumpDatabase(dest);
    const TConversorResult r = Convert(ConversorArgs(source, dest));
    ASSERT_EQ(r.ExitCode, 1) << qPrintable(r.Err);

    const QStringList copies = CopiesIn(dir.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VANTORO\\.FB\\.antes-\\d{8}-\\d{6}$")).match(copies[0]).hasMatch())
        << qPrintable(copies[0]);
    const QString copy = dir.filePath(copies[0]);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Cópia de segurança do destino, feita antes da conversão: \"%1\".\n")
                                   .arg(QDir::toNativeSeparators(copy))))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("copie \"%1\" sobre \"%2\".").arg(copy, dest))) << qPrintable(r.Out);
    // the copy is no easier to read than the database
    EXPECT_EQ(QFileInfo(copy).permissions(), QFileInfo(dest).permissions());

    // what the failed run left: clients in, groups emptied
    EXPECT_GT(Count(dest, QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(Count(dest, QStringLiteral("GRUPROD")), 0);
    EXPECT_FALSE(FirstDifference(before, DumpDatabase(dest)).isEmpty());

    // the copy gives back the destination as it was before the run
    ASSERT_TRUE(QFile::remove(dest));
    ASSERT_TRUE(QFile::copy(copy, dest));
    const QString difference = FirstDifference(before, DumpDatabase(dest));
    EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
}

TEST_F(SafetyCopyCli, SemCopiaMakesNone)
{
    const TConversorResult r =
        Convert(ConversorArgs(source, dest, QStringLiteral("grupos")) << QStringLiteral("--sem-copia"));
    EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    EXPECT_TRUE(CopiesIn(dir.path()).isEmpty());
    EXPECT_FALSE(r.Err.contains(QStringLiteral("Cópia de segurança")));

    // two runs in the same second keep both copies
    EXPECT_EQ(Convert(ConversorArgs(source, dest, QStringLiteral("grupos"))).ExitCode, 0);
    EXPECT_EQ(Convert(ConversorArgs(source, dest, QStringLiteral("grupos"))).ExitCode, 0);
    EXPECT_EQ(CopiesIn(dir.path()).size(), 2);

    const TConversorResult help = Convert({QStringLiteral("--help")});
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--sem-copia"))) << qPrintable(help.Out);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("VANTORO.FB.antes-AAAAMMDD-HHMMSS"))) << qPrintable(help.Out);
}

// The same file as source and destination, however its name is written, is
// refused before anything is opened; a name in other letters is another
// file here.
TEST_F(SafetyCopyCli, TheSameFileUnderAnotherNameIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = dir.filePath(QStringLiteral("ATALHO.FDB"));
    ASSERT_TRUE(QFile::link(dest, link));
    const QString hardLink = dir.filePath(QStringLiteral("OUTRO_NOME.FDB"));
    ASSERT_EQ(::link(QFile::encodeName(dest).constData(), QFile::encodeName(hardLink).constData()), 0);
    const TDatabaseDump before = DumpDatabase(dest);
    const QString spellings[] = {
        link,
        hardLink,
        dir.path() + QStringLiteral("/./VANTORO.FB"),
        dir.path() + QStringLiteral("/sub/../VANTORO.FB"),
        dir.path() + QStringLiteral("//VANTORO.FB"),
    };
    for (const QString& name : spellings) {
        SCOPED_TRACE(name.toStdString());
        const TConversorResult r = Convert(ConversorArgs(name, dest));
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("a origem e o destino são o mesmo arquivo"))) << qPrintable(r.Err);
    }
    EXPECT_TRUE(CopiesIn(dir.path()).isEmpty());
    EXPECT_TRUE(FirstDifference(before, DumpDatabase(dest)).isEmpty());

    const TConversorResult other = Convert(ConversorArgs(source, dir.filePath(QStringLiteral("vantoro.fb"))));
    EXPECT_EQ(other.ExitCode, 2);
    EXPECT_TRUE(other.Err.contains(QStringLiteral("vantoro.fb\" não existe"))) << qPrintable(other.Err);
}

// A disk without room for the copy: the run does not start.
TEST_F(SafetyCopyCli, NoRoomForTheCopyRefusesToStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    QTemporaryDir small;
    const TConversorResult mounted = RunProgram(QStringLiteral("mount"),
                                                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=8m"), QStringLiteral("tmpfs"), small.path()},
                                                QProcessEnvironment::systemEnvironment());
    if (mounted.ExitCode != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << qPrintable(mounted.Err);
    struct Unmount {
        QString Path;
        ~Unmount()
        {
            RunProgram(QStringLiteral("umount"), {QStringLiteral("-l"), Path},
                       QProcessEnvironment::systemEnvironment());
        }
    } unmount{small.path()};

    const QString smallSource = small.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString smallDest = small.filePath(QStringLiteral("VANTORO.FB"));
    ASSERT_TRUE(QFile::copy(source, smallSource));
    ASSERT_TRUE(QFile::copy(dest, smallDest));
    const TDatabaseDump before = DumpDatabase(smallDest);

    const TConversorResult r = RunConversor(ConversorArgs(smallSource, smallDest), dir.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(
        r.Err.contains(QStringLiteral("Não há espaço em disco para a cópia de segurança de \"%1\"").arg(smallDest)))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("A conversão não foi iniciada: nada foi alterado.")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
    const QString difference = FirstDifference(before, DumpDatabase(smallDest));
    EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
    EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("ORIGEM.FDB"), QStringLiteral("VANTORO.FB")}));
}

TEST(SafetyCopyNames, NextToTheFileWithTheRunsDateAndTimeNeverOverAnother)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 2));
    const QString first = dir.filePath(QStringLiteral("VANTORO.FB.antes-20240309-070502"));
    EXPECT_EQ(SafetyCopyName(dest, when), first);
    QFile(first).open(QIODevice::WriteOnly);
    EXPECT_EQ(SafetyCopyName(dest, when), first + QStringLiteral("-2"));
    // nor over a link that points nowhere: the copy would be written where it points
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nada")), first + QStringLiteral("-2")));
    EXPECT_EQ(SafetyCopyName(dest, when), first + QStringLiteral("-3"));

    // a server's database is not copied, and the note says so
    TIBDatabase remote;
    remote.SetDatabaseName(QStringLiteral("servidor:/dados/VANTORO.FB"));
    TIBTransaction t(&remote);
    const TSafetyCopy none = MakeSafetyCopy(remote, t, when);
    EXPECT_FALSE(none.Made);
    EXPECT_EQ(none.Note(),
              QStringLiteral("O destino \"servidor:/dados/VANTORO.FB\" está num servidor: nenhuma cópia de "
                             "segurança foi feita antes da conversão. Se precisar de uma, faça-a no "
                             "servidor (gbak) antes de converter."));
    EXPECT_TRUE(none.RestoreHint().isEmpty());
}
