// The copy of the destination made before a run empties anything: through
// the real command line, on generated sample files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "SmallRun.h"
#include "db/IBDatabase.h"
#include "run/SafetyCopy.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"

namespace {

QStringList CopiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files, QDir::Name);
}

class SafetyCopyCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTestSample(dir.path());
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
    ExecIn(dest, QStringLiteral("ALTER TABLE GRUPROD ADD CONSTRAINT CK_GRUPROD_TESTE CHECK (DESCRICAO IS DISTINCT FROM "
                                "'Recusado')"));
    ExecIn(source, QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES ('Z99', 'Recusado')"));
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
    EXPECT_TRUE(
        r.Out.contains(QStringLiteral("copie \"%1\" sobre \"%2\" (conversor --desfazer --dest \"%2\"").arg(copy, dest)))
        << qPrintable(r.Out);
    // the copy is no easier to read than the database
    EXPECT_EQ(QFileInfo(copy).permissions(), QFileInfo(dest).permissions());

    // what the failed run left: clients in, groups emptied
    EXPECT_GT(CountIn(dest, QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(CountIn(dest, QStringLiteral("GRUPROD")), 0);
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

// A small file system of its own (tmpfs) for as long as it lives; mounting
// needs root.
class SmallDisk {
public:
    explicit SmallDisk(const char* size)
    {
        const TConversorResult r =
            RunProgram(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=") + QString::fromLatin1(size), QStringLiteral("tmpfs"), FDir.path()},
                       QProcessEnvironment::systemEnvironment());
        FMounted = r.ExitCode == 0;
        Error = r.Err;
    }
    ~SmallDisk()
    {
        if (FMounted)
            RunProgram(QStringLiteral("umount"), {QStringLiteral("-l"), FDir.path()},
                       QProcessEnvironment::systemEnvironment());
    }
    bool Mounted() const { return FMounted; }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }
    QString Path() const { return FDir.path(); }
    QString Error;

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

#define SKIP_UNLESS_MOUNTED(disk)                                  \
    if (::geteuid() != 0)                                          \
        GTEST_SKIP() << "needs root to mount a small file system"; \
    if (!(disk).Mounted())                                         \
    GTEST_SKIP() << "cannot mount a small file system here: " << qPrintable((disk).Error)

// The report of the run in the folder, its summary and its page.
QString Summary(const QString& reportFolder)
{
    return QString::fromUtf8(FileBytes(reportFolder + QStringLiteral("/resumo.txt")));
}
QString Page(const QString& reportFolder)
{
    return QString::fromUtf8(FileBytes(reportFolder + QStringLiteral("/relatorio.html")));
}
QString OnlyReportIn(const QString& folder)
{
    const QStringList reports = QDir(folder).entryList({QStringLiteral("VANTORO.FB.relatorio-*")}, QDir::Dirs);
    return reports.size() == 1 ? folder + u'/' + reports[0] : QString();
}

// A disk without room for the copy: the run does not start, and its report
// says it was refused.
TEST_F(SafetyCopyCli, NoRoomForTheCopyRefusesToStart)
{
    SmallDisk small("8m");
    SKIP_UNLESS_MOUNTED(small);
    const QString smallSource = small.FilePath(QStringLiteral("ORIGEM.FDB"));
    const QString smallDest = small.FilePath(QStringLiteral("VANTORO.FB"));
    ASSERT_TRUE(QFile::copy(source, smallSource));
    ASSERT_TRUE(QFile::copy(dest, smallDest));
    const TDatabaseDump before = DumpDatabase(smallDest);

    const TConversorResult r = RunConversor(ConversorArgs(smallSource, smallDest), dir.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Não há espaço em disco para esta conversão: ela precisa de ")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("MB para a cópia de segurança do destino"))) << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("A conversão não foi iniciada: nada foi alterado.")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
    const QString difference = FirstDifference(before, DumpDatabase(smallDest));
    EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
    EXPECT_EQ(QDir(small.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("ORIGEM.FDB"), QStringLiteral("VANTORO.FB")}));
    const QString report = OnlyReportIn(small.Path());
    EXPECT_TRUE(Summary(report).contains(
        QStringLiteral("Resultado: A conversão foi recusada antes de começar: nada foi alterado.\r\nNão há espaço")))
        << qPrintable(Summary(report));
}

// A disk with room for the copy and its margin but not for what the run
// writes (the destination grows by some 350 bytes per source row): refused
// before anything is emptied, saying how much is needed, instead of failing
// half-way with tables emptied.
TEST_F(SafetyCopyCli, ARunThatWouldOutgrowTheDiskIsRefusedBeforeAnythingIsEmptied)
{
    SmallDisk small("8m");
    SKIP_UNLESS_MOUNTED(small);
    QTemporaryDir larger;
    const int rows = CreateTestSample(larger.path(), 60).Total();
    const QString smallDest = small.FilePath(QStringLiteral("VANTORO.FB"));
    ASSERT_TRUE(QFile::copy(larger.filePath(QStringLiteral("VANTORO.FB")), smallDest));
    const TDatabaseDump before = DumpDatabase(smallDest);

    const TConversorResult r = RunConversor(ConversorArgs(larger.filePath(QStringLiteral("ORIGEM.FDB")), smallDest)
                                                << QStringLiteral("--sem-copia"),
                                            dir.path());
    EXPECT_EQ(r.ExitCode, 2) << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Não há espaço em disco para esta conversão: ela precisa de ")) &&
                r.Err.contains(QStringLiteral("MB para as %1 linhas da origem que ela converte").arg(rows)))
        << qPrintable(r.Err);
    EXPECT_FALSE(r.Err.contains(QStringLiteral("cópia de segurança"))) << qPrintable(r.Err);
    const QString difference = FirstDifference(before, DumpDatabase(smallDest));
    EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
    const QString report = OnlyReportIn(small.Path());
    EXPECT_TRUE(
        Summary(report).contains(QStringLiteral("A conversão foi recusada antes de começar: nada foi alterado.")))
        << qPrintable(Summary(report));
    EXPECT_TRUE(Page(report).contains(QStringLiteral("A conversão foi recusada antes de começar: nada foi alterado.")));
}

// The disk fills up while the run goes (another program took the room): the
// run fails, and its report, on that same disk, still says how it ended,
// with the figures of what the destination holds after the rollback.
TEST_F(SafetyCopyCli, TheReportOfARunThatFilledTheDiskSaysHowItEnded)
{
    SmallDisk small("40m");
    SKIP_UNLESS_MOUNTED(small);
    QTemporaryDir larger;
    CreateTestSample(larger.path(), 60);
    const QString smallDest = small.FilePath(QStringLiteral("VANTORO.FB"));
    ASSERT_TRUE(QFile::copy(larger.filePath(QStringLiteral("VANTORO.FB")), smallDest));

    QProcess p;
    QByteArray err;
    ASSERT_TRUE(StartUntil(
        p, ConversorArgs(larger.filePath(QStringLiteral("ORIGEM.FDB")), smallDest) << QStringLiteral("--sem-copia"),
        ConversorEnvironment(dir.path()), "Convertendo Clientes - Registro 1 de", err))
        << err.constData();
    {
        QFile filler(small.FilePath(QStringLiteral("outro-programa")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        while (filler.write(block) > 0 && filler.flush()) {
        }
    }
    ASSERT_TRUE(p.waitForFinished(120000));
    err += p.readAllStandardError();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 1) << err.constData();
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")))
        << err.constData();

    const QString report = OnlyReportIn(small.Path());
    const QString summary = Summary(report);
    EXPECT_TRUE(summary.contains(QStringLiteral("Resultado: Ocorreu um erro durante a conversão! Motivo: ")))
        << qPrintable(summary);
    EXPECT_TRUE(summary.contains(QStringLiteral("O destino voltou ao último ponto confirmado")) ||
                summary.contains(QStringLiteral("Nada foi alterado no destino")))
        << qPrintable(summary);
    const QString page = Page(report);
    EXPECT_FALSE(page.contains(QStringLiteral("em andamento"))) << qPrintable(page.left(3000));
    EXPECT_TRUE(page.contains(QStringLiteral("Ocorreu um erro durante a conversão!")));

    // With the room given back, the destination holds what the summary counts.
    ASSERT_TRUE(QFile::remove(small.FilePath(QStringLiteral("outro-programa"))));
    // counts with a point between thousands ("6.051")
    static const QRegularExpression clients(QStringLiteral("  CLIENTES: [\\d.]+ lidas? = ([\\d.]+) gravadas?"));
    const QRegularExpressionMatch m = clients.match(summary);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(summary);
    EXPECT_EQ(CountIn(smallDest, QStringLiteral("CLIENTE")), m.captured(1).remove(u'.').toInt());
    EXPECT_TRUE(out.contains(QStringLiteral("Página do relatório: ")));
}

// A folder the user may not write in: the copy cannot be made there, and the
// message says so, not that the disk is full. As root every folder is
// writable, so the program runs as user nobody.
TEST_F(SafetyCopyCli, ACopyTheFolderWillNotTakeIsRefusedForThatReason)
{
    constexpr int kNobody = 65534;
    const bool root = ::geteuid() == 0;
    QTemporaryDir place(QStringLiteral("/tmp/conversor-pasta-XXXXXX"));
    ASSERT_TRUE(place.isValid());
    const QString exe = place.filePath(QStringLiteral("conversor"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONVERSOR_EXE), exe));
    ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
    const QString report = place.filePath(QStringLiteral("relatorio"));
    ASSERT_TRUE(QDir().mkdir(report));
    const int user = root ? kNobody : int(::geteuid());
    ASSERT_EQ(::chown(QFile::encodeName(report).constData(), user, user), 0);
    QStringList files;
    for (const QString& from : {source, dest}) {
        const QString to = place.filePath(QFileInfo(from).fileName());
        ASSERT_TRUE(QFile::copy(from, to));
        ASSERT_EQ(::chown(QFile::encodeName(to).constData(), user, user), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(to).constData(), 0600), 0);
        files << to;
    }
    // Root keeps the folder (nobody may not write in it); a user takes the right away from himself.
    ASSERT_EQ(::chmod(QFile::encodeName(place.path()).constData(), root ? 0755 : 0555), 0);
    struct Writable {
        QString Path;
        ~Writable() { ::chmod(QFile::encodeName(Path).constData(), 0755); }
    } writable{place.path()};

    QProcessEnvironment env = ConversorEnvironment(report);
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        env.remove(QString::fromLatin1(name));  // their suppression files may lie where nobody cannot read
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const QStringList args = ConversorArgs(files[0], files[1], QStringLiteral("grupos"))
                             << QStringLiteral("--relatorio") << report;
    const TConversorResult r =
        root ? RunProgram(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                      QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"), exe}
                              << args,
                          env)
             : RunProgram(exe, args, env);
    EXPECT_EQ(r.ExitCode, 2) << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("o usuário que executa este programa não pode criar arquivos na pasta "
                                              "\"%1\"")
                                   .arg(place.path())))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("A conversão não foi iniciada: nada foi alterado.")))
        << qPrintable(r.Err);
    EXPECT_FALSE(r.Err.contains(QStringLiteral("Libere espaço"))) << qPrintable(r.Err);
    EXPECT_TRUE(CopiesIn(place.path()).isEmpty());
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
