// Files that are no usable database, given as source or destination to the
// real command line: each is refused with a message that names the file and
// the cause, before anything is emptied, and neither file is changed.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "SmallRun.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"

namespace {

// Used both as user id and group id: given to chown for the files and the folder, and to setpriv's
// --reuid and --regid.
constexpr int kNobody = 65534;

// Opening with WriteOnly creates the file or empties it, so an empty array leaves a file of zero
// bytes. A failed open returns from this helper only. The file is closed when f leaves scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The first two thirds of a real database's pages: a copy cut short.
QByteArray Truncated(const QString& database)
{
    // Takes whole 8192-byte pages and drops any partial tail. The product is formed before the
    // division, so 30 pages keep 20 (163840 bytes) and 10 pages keep 6 (49152 bytes).
    const QByteArray all = FileBytes(database);
    const qsizetype pages = all.size() / 8192;
    return all.left(pages * 2 / 3 * 8192);
}

// A real database whose header says another on-disk structure: 11 is what a
// Firebird 2.5 database says.
QByteArray Structure(const QString& database, int major)
{
    // Every byte outside offsets 18 and 19 stays as in the real database, so only those header
    // bytes tell this file apart.
    QByteArray all = FileBytes(database);
    all[18] = char(major);
    all[19] = char(0x80);
    return all;
}

QByteArray RandomBytes()
{
    // The buffer can be left uninitialized because the loop writes every byte.
    QByteArray bytes(100000, Qt::Uninitialized);
    // A fixed seed gives the same 100000 bytes on every run. Each byte is the top 8 bits of the
    // linear congruential state.
    quint32 x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

// One kind of bad file.
struct BadFile {
    const char* name;
    // Builds the bad file at path. The second argument is the real database of the same role,
    // which the truncated and structure kinds copy from. The missing kind leaves path absent.
    std::function<void(const QString& path, const QString& realDatabase)> make;
    QString cause;  // what the message says after naming the file
};

// An entry's index names its file (RUIM-<index>), so the older-structure entry must stay at index
// 5 for the check after the loop.
const BadFile kBadFiles[] = {
    {"missing", [](const QString&, const QString&) {}, QStringLiteral("\" não existe. Verifique o caminho.")},
    {"zero bytes", [](const QString& p, const QString&) { Write(p, {}); },
     QStringLiteral("\" está vazio (0 bytes): não é um banco de dados.")},
    {"random bytes", [](const QString& p, const QString&) { Write(p, RandomBytes()); },
     QStringLiteral("\" não é um banco de dados do Firebird.")},
    {"a text file", [](const QString& p, const QString&) { Write(p, "CODIGO;NOME\n1;Maria\n"); },
     QStringLiteral("\" não é um banco de dados do Firebird, ou está incompleto")},
    {"a truncated copy", [](const QString& p, const QString& real) { Write(p, Truncated(real)); },
     QStringLiteral("\" está incompleto")},
    {"an older on-disk structure", [](const QString& p, const QString& real) { Write(p, Structure(real, 11)); },
     QStringLiteral("\" é um banco de dados de uma versão antiga do Firebird (estrutura 11.0")},
    {"a newer on-disk structure", [](const QString& p, const QString& real) { Write(p, Structure(real, 13)); },
     QStringLiteral("\" foi gravado por uma versão do Firebird mais nova do que a deste programa (estrutura 13.0")},
    {"a directory", [](const QString& p, const QString&) { QDir().mkdir(p); },
     QStringLiteral("\" é uma pasta, não um arquivo de banco de dados.")},
};

class BadFiles : public ::testing::Test {
protected:
    // CreateTestSample puts ORIGEM.FDB and VANTORO.FB in the fresh folder. Their dumps, taken
    // before any run, are the baseline that ExpectUntouched compares against.
    void SetUp() override
    {
        CreateTestSample(dir.path());
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir.filePath(QStringLiteral("VANTORO.FB"));
        sourceBefore = DumpDatabase(source);
        destBefore = DumpDatabase(dest);
    }
    void ExpectUntouched()
    {
        // FirstDifference gives an empty string when the two dumps match.
        EXPECT_EQ(FirstDifference(sourceBefore, DumpDatabase(source)), QString());
        EXPECT_EQ(FirstDifference(destBefore, DumpDatabase(dest)), QString());
        // Files matching *.antes-* are the safety copies, so none may appear: refusal has to come
        // before any copy is made.
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.antes-*")}).isEmpty()) << "a copy was made";
    }

    QTemporaryDir dir;
    QString source;
    QString dest;
    TDatabaseDump sourceBefore;
    TDatabaseDump destBefore;
};

}  // namespace

TEST_F(BadFiles, AsSourceOrDestinationEachIsNamedWithItsCause)
{
    // All 16 runs (8 kinds, 2 roles) share one folder and one good pair, so each ExpectUntouched
    // also covers every earlier run.
    for (const BadFile& bad : kBadFiles) {
        for (const bool asSource : {true, false}) {
            SCOPED_TRACE(std::string(bad.name) + (asSource ? " as source" : " as destination"));
            // The index comes from pointer arithmetic and the extension from the role. For
            // example, the directory kind used as destination is RUIM-7.FB.
            const QString path =
                dir.filePath(QStringLiteral("RUIM-%1.%2").arg(&bad - kBadFiles).arg(asSource ? "FDB" : "FB"));
            bad.make(path, asSource ? source : dest);
            // Taken before the run, to prove the bad file itself is not written to.
            const QByteArray bytes = FileBytes(path);

            // The bad file takes one role and the good file of the other role stays, so only the
            // bad file can be refused.
            const TConversorResult r =
                RunConversor(asSource ? ConversorArgs(path, dest) : ConversorArgs(source, path), dir.path());
            // Status 2 means the run refused a file. Standard output stays empty because nothing
            // was converted.
            EXPECT_EQ(r.ExitCode, 2);
            EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
            const QString named = QStringLiteral("\"") + path + bad.cause;
            // A source refusal opens with its own line naming the path. After it comes "O arquivo
            // " plus the cause, except for the directory kind, whose cause contains "pasta".
            if (asSource) {
                EXPECT_TRUE(r.Err.contains(
                    QStringLiteral("não foi possível abrir o banco de dados de origem \"%1\":\n").arg(path) +
                    (bad.cause.contains(QStringLiteral("pasta")) ? QString() : QStringLiteral("O arquivo ")) + named))
                    << qPrintable(r.Err);
            } else {
                EXPECT_TRUE(r.Err.contains(named)) << qPrintable(r.Err);
                // A destination refusal also ends with the generic connection message, including
                // its space before the newline.
                EXPECT_TRUE(
                    r.Err.contains(QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua "
                                                  "conexão ou se o arquivo selecionado é válido! \n")))
                    << qPrintable(r.Err);
            }
            EXPECT_EQ(FileBytes(path), bytes) << "the bad file was changed";
            ExpectUntouched();
        }
    }
    // The message of an older database says how to bring it to this version.
    const TConversorResult old =
        RunConversor(ConversorArgs(source, dir.filePath(QStringLiteral("RUIM-5.FB"))), dir.path());
    // RUIM-5.FB is the older-structure destination that the loop left in the folder.
    EXPECT_TRUE(old.Err.contains(QStringLiteral("Faça uma cópia de segurança dele com o gbak da versão antiga")))
        << qPrintable(old.Err);
    EXPECT_TRUE(old.Err.contains(QStringLiteral("restaure-a com o gbak do Firebird 3"))) << qPrintable(old.Err);
}

// Another program holding the destination open (here isql, attached through
// the embedded engine as the business system would be).
TEST_F(BadFiles, ADestinationHeldOpenByAnotherProgram)
{
    QTemporaryDir locks;
    QProcessEnvironment env = ConversorEnvironment(dir.path());
    // Pointing the holder and the run at one lock folder lets the run see the holder's attachment.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());  // one engine's locks for both programs
    QProcess holder;
    holder.setProcessEnvironment(env);
    holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                                             QStringLiteral("-p"), kTestPassword, dest});
    // A failure to start means the isql binary is absent, so the test is skipped rather than
    // failed.
    if (!holder.waitForStarted(10000))
        GTEST_SKIP() << "isql-fb (firebird3.0-utils) is not installed";
    holder.write("SELECT 'aberto' FROM RDB$DATABASE;\n");
    QByteArray seen;
    // Reads output until the query's answer shows up, which proves the holder is attached before
    // the run starts. Each wait gives up after 20 s without output.
    while (!seen.contains("aberto") && holder.waitForReadyRead(20000))
        seen += holder.readAllStandardOutput();
    ASSERT_TRUE(seen.contains("aberto")) << seen.constData() << holder.readAllStandardError().constData();

    // The run is given the same environment, and so the same lock folder.
    const TConversorResult r = RunProgram(QString(), ConversorArgs(source, dest), env);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(
        r.Err.contains(QStringLiteral("O arquivo \"%1\" está aberto por outro programa (o sistema Vantoro ou um "
                                      "servidor Firebird). Feche esse programa e tente de novo.")
                           .arg(dest)))
        << qPrintable(r.Err);
    // isql is sent QUIT and ended before the files are compared.
    holder.write("QUIT;\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    ExpectUntouched();
}

// Files this user may not read or write. As root nothing is refused, so the
// program runs as user nobody from a folder of nobody's own.
TEST_F(BadFiles, FilesWithoutReadOrWritePermission)
{
    // An ordinary user owns every file of the suite, so only root can set up files that another
    // user may not open.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user (as an ordinary user, every file of the "
                        "suite is the user's own)";
    QTemporaryDir place(QStringLiteral("/tmp/conversor-perm-XXXXXX"));
    ASSERT_TRUE(place.isValid());
    const QString exe = place.filePath(QStringLiteral("conversor"));
    // The executable is copied into a folder that nobody can enter, since nobody may not reach the
    // build folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONVERSOR_EXE), exe));
    ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(place.path()).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(place.path()).constData(), 0755), 0);

    // Readable and writable by nobody: the good pair.
    auto own = [&](const QString& from, const QString& name, int owner, int mode) {
        const QString path = place.filePath(name);
        EXPECT_TRUE(QFile::copy(from, path));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    };
    const QString goodSource = own(source, QStringLiteral("ORIGEM.FDB"), kNobody, 0600);
    const QString goodDest = own(dest, QStringLiteral("VANTORO.FB"), kNobody, 0600);
    // Owner 0 with 0600 gives nobody no access. Owner nobody with 0400 allows reading but not
    // writing. Each bad file is a copy of the real database for its role.
    struct Case {
        const char* name;
        bool asSource;
        int owner;
        int mode;
    } cases[] = {
        {"source nobody may not read", true, 0, 0600},
        {"source nobody may only read", true, kNobody, 0400},
        {"destination nobody may not read", false, 0, 0600},
        {"destination nobody may only read", false, kNobody, 0400},
    };
    QProcessEnvironment env = ConversorEnvironment(place.path());
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        env.remove(QString::fromLatin1(name));  // their suppression files may lie where nobody cannot read
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name follows the case index. For example, the third case is SEM_PERMISSAO-2.FB.
        const QString bad =
            own(c.asSource ? source : dest,
                QStringLiteral("SEM_PERMISSAO-%1.%2").arg(&c - cases).arg(c.asSource ? "FDB" : "FB"), c.owner, c.mode);
        const QByteArray bytes = FileBytes(bad);
        // --clear-groups drops root's supplementary groups, so nothing but nobody's own ids grants
        // access.
        QStringList args{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                         QStringLiteral("--clear-groups"), exe};
        args << (c.asSource ? ConversorArgs(bad, goodDest) : ConversorArgs(goodSource, bad));
        const TConversorResult r = RunProgram(QStringLiteral("setpriv"), args, env);
        EXPECT_EQ(r.ExitCode, 2) << qPrintable(r.Err);
        EXPECT_TRUE(
            r.Err.contains(QStringLiteral("Sem permissão para abrir o arquivo \"%1\": o usuário que executa este "
                                          "programa precisa poder ler e gravar nele")
                               .arg(bad)))
            << qPrintable(r.Err);
        // A refused file must keep its bytes.
        EXPECT_EQ(FileBytes(bad), bytes);
    }
    // and the good pair converts as nobody (the copy goes next to it)
    const TConversorResult ok =
        RunProgram(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                               QStringLiteral("--clear-groups"), exe}
                       << ConversorArgs(goodSource, goodDest, QStringLiteral("grupos")),
                   env);
    // Success here shows that the refusals above came from owner and mode alone, not from running
    // as nobody in this folder.
    EXPECT_EQ(ok.ExitCode, 0) << qPrintable(ok.Err);
}
