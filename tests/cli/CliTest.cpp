// The command line end to end, the terminal screen, the password setting and
// the sample data the command line is tried on.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#include "base/TextRules.h"
#include "cli/TerminalUi.h"
#include "run/PasswordSetting.h"
#include "run/ProgramVersion.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

// The report folders beside a destination.
QStringList ReportsBeside(const QString& dest)
{
    // Lists only directories next to the destination whose names are the destination's file name
    // followed by ".relatorio-". Tests use it to find the folder a run made when no report folder
    // was named, and to show that none was made.
    const QFileInfo d(dest);
    return d.absoluteDir().entryList({d.fileName() + QStringLiteral(".relatorio-*")}, QDir::Dirs);
}

// Each test gets a fresh temporary folder holding the sample source and destination, which are
// removed with the folder when the fixture is destroyed.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTestSample(dir.path());
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    }
    // Runs the program on the fixture's two databases with the given table list, using the
    // temporary folder as working directory, and returns the exit code and both output streams.
    TConversorResult Convert(const QString& tables) { return RunConversor(Args(source, dest, tables), dir.path()); }
    static QStringList Args(const QString& s, const QString& d, const QString& t) { return ConversorArgs(s, d, t); }

    QTemporaryDir dir;
    QString source;
    QString dest;
};

}  // namespace

TEST_F(CommandLine, ConvertsTheSampleAndReportsEachTable)
{
    // The expected group count comes from the sample's own counts at scale 1, so this test follows
    // any change to the sample data.
    const int groups = SampleData::CountsForScale(1).Grupos;
    const TConversorResult r = Convert(QStringLiteral("GRUPOS"));
    EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Conversão concluída com sucesso!\n"))) << qPrintable(r.Out);
    EXPECT_TRUE(r.Out.contains(
        QStringLiteral("grupos: %1 linhas lidas de GRUPO_PRODUTOS; GRUPROD tem agora %1 linhas").arg(groups)))
        << qPrintable(r.Out);
    // not a terminal: plain lines when the table starts and ends
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Convertendo Grupos de produtos - Registro 1 de %1 (0%)\n").arg(groups)))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Registro %1 de %1 (100%)\n").arg(groups))) << qPrintable(r.Err);
    // Output here is not a terminal, so progress must be whole lines and never a carriage return
    // that redraws a line in place.
    EXPECT_FALSE(r.Err.contains(u'\r'));
    EXPECT_EQ(CountIn(dest, QStringLiteral("GRUPROD")), groups);
    // the report beside the destination, its folder named last
    const QStringList reports = ReportsBeside(dest);
    // Exactly one folder shows that a run with no --relatorio makes its own report folder beside
    // the destination.
    ASSERT_EQ(reports.size(), 1);
    // The standard output must end with these two lines, so the report's folder and page are
    // always the last things printed.
    EXPECT_TRUE(r.Out.endsWith(QStringLiteral("Relatório da conversão: %1\nPágina do relatório: %1/relatorio.html\n")
                                   .arg(dir.filePath(reports[0]))))
        << qPrintable(r.Out);
    EXPECT_TRUE(QFile::exists(dir.filePath(reports[0]) + QStringLiteral("/resumo.txt")));
    EXPECT_TRUE(r.Out.contains(
        QStringLiteral("Texto gravado no destino em ISO8859_1 (o conjunto de caracteres do destino).\n")))
        << qPrintable(r.Out);

    // the parameter list's name works too
    const TConversorResult again = Convert(QStringLiteral("gruposprodutos"));
    // A second run over the same destination leaves the same count, so converting again replaces
    // the groups instead of adding to them.
    EXPECT_EQ(again.ExitCode, 0) << qPrintable(again.Err);
    EXPECT_EQ(CountIn(dest, QStringLiteral("GRUPROD")), groups);
}

// Two source codes that become one destination code: refused before the
// destination is emptied.
TEST_F(CommandLine, ARunThatFailsExitsWithOne)
{
    // The extra source group becomes destination code "007", as the message checked below shows,
    // which another source group already takes.
    ExecIn(source, QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES ('1007', 'Repete o 7')"));
    const TConversorResult r = Convert(QStringLiteral("grupos"));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(
        r.Err.contains(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: Registros diferentes da "
                                      "origem ficariam com o mesmo código no destino")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("GRUPROD.CODGRUPO \"007\""))) << qPrintable(r.Err);
    EXPECT_FALSE(r.Out.contains(QStringLiteral("sucesso")));
    // The destination still reports one row after the refusal, the same single row the destination
    // holds at the end of RefusesBadArgumentsWithExitTwo.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("GRUPROD tem agora 1 linhas"))) << qPrintable(r.Out);
    // the report's page tells the failure too, with the rows that collide
    const QStringList reports = ReportsBeside(dest);
    ASSERT_EQ(reports.size(), 1);
    const QString page = dir.filePath(reports[0]) + QStringLiteral("/relatorio.html");
    EXPECT_TRUE(r.Out.endsWith(QStringLiteral("Página do relatório: ") + page + u'\n')) << qPrintable(r.Out);
    const QString html = QString::fromUtf8(FileBytes(page));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<div class=\"resultado falha\">Ocorreu um erro durante a conversão! "
                                     "Motivo: Registros diferentes da origem")))
        << qPrintable(html);
    // The heading names the colliding code with the number of source rows that share it, and its
    // quotes must come out escaped for HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("<h3>GRUPROD &quot;007&quot; <span class=\"n\">(2)</span></h3>")))
        << qPrintable(html);
}

// A dry run converts a copy: the destination's bytes stay as they were, and
// the report is the one the real run then writes (but for times and the
// notice that it was a simulation).
TEST_F(CommandLine, ADryRunLeavesTheDestinationAsItWasAndReportsLikeTheRealRun)
{
    const QByteArray before = Sha256(dest);
    // Guards against comparing two empty hashes below, which would pass even if the file could not
    // be read.
    ASSERT_FALSE(before.isEmpty());
    const QString simulado = dir.filePath(QStringLiteral("simulado"));
    const TConversorResult dry =
        RunConversor(Args(source, dest, QStringLiteral("all"))
                         << QStringLiteral("--simular") << QStringLiteral("--relatorio") << simulado,
                     dir.path());
    EXPECT_EQ(dry.ExitCode, 0) << qPrintable(dry.Err);
    EXPECT_TRUE(dry.Out.startsWith(QStringLiteral("Simulação concluída: o destino não foi alterado.\n")))
        << qPrintable(dry.Out);
    EXPECT_TRUE(
        dry.Out.contains(QStringLiteral("Simulação: a conversão foi feita numa cópia temporária do destino; o "
                                        "destino não foi alterado.")))
        << qPrintable(dry.Out);
    // A dry run phrases its counts as what the destination would have ("teria") and never states
    // what it now has.
    EXPECT_TRUE(dry.Out.contains(QStringLiteral("; PRODUTO teria ")) && !dry.Out.contains(QStringLiteral("tem agora")))
        << qPrintable(dry.Out);
    EXPECT_EQ(Sha256(dest), before);
    EXPECT_TRUE(ReportsBeside(dest).isEmpty());  // the folder given was used

    const QString real = dir.filePath(QStringLiteral("real"));
    const TConversorResult run =
        RunConversor(Args(source, dest, QStringLiteral("all")) << QStringLiteral("--relatorio") << real, dir.path());
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    // The real run does change the destination, so the unchanged hash after the dry run shows
    // something.
    EXPECT_NE(Sha256(dest), before);

    const QStringList files = QDir(simulado).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QDir(real).entryList(QDir::Files, QDir::Name));
    // Both folders must hold the same eleven files by name before their contents are compared line
    // by line.
    EXPECT_EQ(files.size(), 11);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile a(simulado + u'/' + file), b(real + u'/' + file);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The text files are split on CRLF; lines holding times, the simulation notice or the
        // result are then dropped, since only those may differ between the two runs.
        QStringList linesA = QString::fromUtf8(a.readAll()).split(QStringLiteral("\r\n"));
        QStringList linesB = QString::fromUtf8(b.readAll()).split(QStringLiteral("\r\n"));
        if (file == QLatin1String("resumo.txt")) {
            for (QStringList* lines : {&linesA, &linesB})
                lines->removeIf([](const QString& l) {
                    return l.startsWith(QStringLiteral("Início: ")) || l.startsWith(QStringLiteral("Fim: ")) ||
                           l.startsWith(QStringLiteral("Duração: ")) || l.startsWith(QStringLiteral("Simulação: ")) ||
                           l.startsWith(QStringLiteral("Resultado: "));
                });
        }
        if (file == QLatin1String("relatorio.html")) {
            // The HTML page is reread and split on a bare line feed instead, and its rows of
            // times, its simulation paragraph and its result paragraph are dropped.
            linesA = QString::fromUtf8(FileBytes(simulado + u'/' + file)).split(u'\n');
            linesB = QString::fromUtf8(FileBytes(real + u'/' + file)).split(u'\n');
            for (QStringList* lines : {&linesA, &linesB})
                lines->removeIf([](const QString& l) {
                    return l.startsWith(QStringLiteral("<tr><th>Início</th>")) ||
                           l.startsWith(QStringLiteral("<tr><th>Fim</th>")) ||
                           l.startsWith(QStringLiteral("<tr><th>Duração</th>")) ||
                           l.startsWith(QStringLiteral("<p class=\"simulacao\">")) ||
                           l.startsWith(QStringLiteral("<p class=\"resultado "));
                });
        }
        EXPECT_EQ(linesA, linesB);
        // More than one line means the file held at least one separator, so an empty file or one
        // with other line endings cannot pass as equal.
        EXPECT_GT(linesA.size(), 1);
    }
}

// The destination's own rows (a client typed into Vantoro after a trial
// conversion) that the run deletes: named before anything is emptied, in the
// dry run, the warning, the summary and apagadas.csv, kept by the safety copy;
// the run still goes on, and a second run over what it wrote lists none.
TEST_F(CommandLine, TheDestinationsOwnRowsAreNamedBeforeTheRunDeletesThem)
{
    // A client whose code no source client produces, so the run counts it as the destination's own
    // row and deletes it.
    ExecIn(dest, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('99999999', 'CLIENTE DO VANTORO')"));
    // a client of the source, typed again in Vantoro under its padded code: written again, not listed
    ExecIn(dest, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000001', 'O MESMO')"));
    const QString folder = dir.filePath(QStringLiteral("relatorio"));
    // Drops the file's first three bytes before decoding and splits on CRLF without empty pieces,
    // so a final line break adds no empty row to compare.
    auto apagadas = [&] {
        return QString::fromUtf8(FileBytes(folder + QStringLiteral("/apagadas.csv")).mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    const QStringList header{
        QStringLiteral("Tabela de destino;Código;Nome ou descrição;Cópia de segurança que a guarda")};

    const TConversorResult dry =
        RunConversor(Args(source, dest, QStringLiteral("clientes"))
                         << QStringLiteral("--simular") << QStringLiteral("--relatorio") << folder,
                     dir.path());
    EXPECT_EQ(dry.ExitCode, 0) << qPrintable(dry.Err);
    EXPECT_TRUE(
        dry.Err.contains(QStringLiteral("Simulação: o destino tem 1 cliente que não vem da origem; uma "
                                        "conversão de verdade o apagaria.")))
        << qPrintable(dry.Err);
    EXPECT_TRUE(
        dry.Out.contains(QStringLiteral("Linhas do destino que não vêm da origem: CLIENTE: 1 seria apagada "
                                        "numa conversão de verdade (veja apagadas.csv)\n")))
        << qPrintable(dry.Out);
    // In a dry run the column naming the safety copy says that none was made, because the
    // destination was not changed.
    EXPECT_EQ(apagadas(), header + QStringList{QStringLiteral(
                                       "CLIENTE;99999999;CLIENTE DO VANTORO;nenhuma: simulação, o destino não foi "
                                       "alterado")});

    const TConversorResult run = RunConversor(
        Args(source, dest, QStringLiteral("clientes")) << QStringLiteral("--relatorio") << folder, dir.path());
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    const qsizetype aviso = run.Err.indexOf(
        QStringLiteral("Atenção: o destino tem 1 cliente que não vem da origem; a conversão vai apagá-lo."));
    const qsizetype copia = run.Err.indexOf(QStringLiteral("Cópia de segurança do destino, feita antes da conversão"));
    const qsizetype progresso = run.Err.indexOf(QStringLiteral("Convertendo Clientes"));
    // The warning must come before the safety-copy message, and that before the first progress
    // line, so the rows are named before any table is emptied.
    EXPECT_TRUE(aviso >= 0 && aviso < copia && copia < progresso) << qPrintable(run.Err);
    EXPECT_TRUE(
        run.Out.contains(QStringLiteral("Linhas do destino que não vêm da origem: CLIENTE: 1 apagada (veja "
                                        "apagadas.csv)\n")))
        << qPrintable(run.Out);
    // Only the real run makes a copy, named after the destination with an ".antes-" suffix; the
    // dry run before it made none.
    const QStringList copias = QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    const QString copy = dir.filePath(copias[0]);
    // The last column holds the copy's path in the platform's separators, so the deleted row can
    // be found again there.
    EXPECT_EQ(apagadas(), header + QStringList{QStringLiteral("CLIENTE;99999999;CLIENTE DO VANTORO;") +
                                               QDir::toNativeSeparators(copy)});
    const QString resumo = QString::fromUtf8(FileBytes(folder + QStringLiteral("/resumo.txt")));
    EXPECT_TRUE(
        resumo.contains(QStringLiteral("Linhas do destino que não vêm da origem (apagadas.csv): 1\r\n"
                                       "  CLIENTE: 1 apagada\r\n")))
        << qPrintable(resumo);
    const QString onde = QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CODCLIENTE = '99999999'");
    // The deleted client must still be in the copy (one row) and gone from the destination (none);
    // each database is closed after its count.
    for (const auto& [arquivo, quantos] : {std::pair{copy, "1"}, std::pair{dest, "0"}}) {
        TIBDatabase db;
        db.SetDatabaseName(arquivo);
        EXPECT_EQ(TestDatabases::Scalar(db, onde), QLatin1String(quantos)) << qPrintable(arquivo);
        db.Close();
    }

    // The second run finds no row of the destination's own, and the CSV holds only its header, so
    // the file is rewritten on each run rather than added to.
    const TConversorResult again = RunConversor(
        Args(source, dest, QStringLiteral("clientes")) << QStringLiteral("--relatorio") << folder, dir.path());
    EXPECT_EQ(again.ExitCode, 0) << qPrintable(again.Err);
    EXPECT_FALSE(again.Err.contains(QStringLiteral("não vem da origem"))) << qPrintable(again.Err);
    EXPECT_FALSE(again.Out.contains(QStringLiteral("não vêm da origem"))) << qPrintable(again.Out);
    EXPECT_EQ(apagadas(), header);
}

// --recusar-se-apagar: a run that would delete rows of the destination's own
// is refused with exit status 2, nothing changed and no copy made; the
// report still lists them. Without such rows the option changes nothing.
TEST_F(CommandLine, RecusarSeApagarRefusesARunThatWouldDeleteWithTwo)
{
    ExecIn(dest, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'GRUPO DO VANTORO')"));
    // The dump taken before the refused run is compared with one taken after; an empty first
    // difference means the contents are unchanged.
    const TDatabaseDump before = DumpDatabase(dest);
    const QString folder = dir.filePath(QStringLiteral("relatorio"));
    const TConversorResult r =
        RunConversor(Args(source, dest, QStringLiteral("grupos,produtos"))
                         << QStringLiteral("--recusar-se-apagar") << QStringLiteral("--relatorio") << folder,
                     dir.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(
        r.Err.contains(QStringLiteral("conversor: A conversão não foi feita: o destino tem 1 grupo de "
                                      "produtos que não vem da origem e seria apagado. Nada foi alterado. "
                                      "(--recusar-se-apagar)\n")))
        << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(folder + QStringLiteral("/apagadas.csv"))) << qPrintable(r.Err);
    // No progress line means the refusal came before any table began converting.
    EXPECT_FALSE(r.Err.contains(QStringLiteral("Convertendo"))) << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
    EXPECT_EQ(FirstDifference(before, DumpDatabase(dest)), QString());
    // No file with the safety-copy suffix: a refused run makes no copy.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files).isEmpty());
    const QString csv = QString::fromUtf8(FileBytes(folder + QStringLiteral("/apagadas.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\nGRUPROD;999;GRUPO DO VANTORO;nenhuma: a conversão não foi feita")))
        << qPrintable(csv);
    const QString resumo = QString::fromUtf8(FileBytes(folder + QStringLiteral("/resumo.txt")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("  GRUPROD: 1 não apagada: a conversão não foi feita\r\n")))
        << qPrintable(resumo);
    // No table was emptied, so the summary must not speak of tables already emptied.
    EXPECT_FALSE(resumo.contains(QStringLiteral("as tabelas já esvaziadas"))) << qPrintable(resumo);

    // With the destination's own group gone there is nothing to delete, and the same option lets
    // the run finish with exit 0.
    ExecIn(dest, QStringLiteral("DELETE FROM GRUPROD WHERE CODGRUPO = '999'"));
    const TConversorResult ok =
        RunConversor(Args(source, dest, QStringLiteral("grupos")) << QStringLiteral("--recusar-se-apagar"), dir.path());
    EXPECT_EQ(ok.ExitCode, 0) << qPrintable(ok.Err);
}

// A destination held open by another program cannot be copied safely.
TEST_F(CommandLine, ADryRunRefusesADestinationOpenElsewhere)
{
    // A second connection holds the destination open for the whole run; it is closed only after
    // the checks, and the refusal must leave no report folder.
    TIBDatabase aberto;
    LoginTo(aberto, dest);
    aberto.Open();
    const TConversorResult r =
        RunConversor(Args(source, dest, QStringLiteral("grupos")) << QStringLiteral("--simular"), dir.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("está aberto em outro programa"))) << qPrintable(r.Err);
    EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
    EXPECT_TRUE(ReportsBeside(dest).isEmpty());
    aberto.Close();
}

// Bad arguments and unusable files stop before the destination is touched.
TEST_F(CommandLine, RefusesBadArgumentsWithExitTwo)
{
    // A plain text file serves both as a destination that is not a database and as a parent under
    // which no report folder can be made.
    QFile text(dir.filePath(QStringLiteral("TEXTO.FB")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("isto não é um banco de dados\n");
    text.close();
    const QString missing = dir.filePath(QStringLiteral("NADA.FDB"));

    struct Case {
        const char* name;
        QStringList args;
        QString message;
    } cases[] = {
        {"missing source file", Args(missing, dest, QStringLiteral("grupos")),
         QStringLiteral("não foi possível abrir o banco de dados de origem \"%1\":\nO arquivo \"%1\" não existe.")
             .arg(missing)},
        {"destination not a database", Args(source, text.fileName(), QStringLiteral("grupos")),
         QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo "
                        "selecionado é válido! \n")},
        {"empty destination path", Args(source, QString(), QStringLiteral("grupos")),
         QStringLiteral("O caminho do banco de dados está vazio!\n")},
        {"unknown table", Args(source, dest, QStringLiteral("grupos,estoque")),
         QStringLiteral("tabela desconhecida \"estoque\"")},
        {"no table", Args(source, dest, QStringLiteral(" , ")), QStringLiteral("nenhuma tabela informada")},
        {"same file twice", Args(dest, dest, QStringLiteral("grupos")), QStringLiteral("o mesmo arquivo")},
        {"unknown option", {QStringLiteral("--origem"), source}, QStringLiteral("argumento desconhecido \"--origem\"")},
        {"option without value", {QStringLiteral("--source")}, QStringLiteral("falta o valor da opção --source")},
        {"code page the program cannot write",
         Args(source, dest, QStringLiteral("grupos")) << QStringLiteral("--charset-destino") << QStringLiteral("UTF8"),
         QStringLiteral("conjunto de caracteres \"UTF8\" desconhecido em --charset-destino. Use WIN1252, ISO8859_1 "
                        "ou ASCII.")},
        {"dry run of a server's database",
         Args(source, QStringLiteral("servidor:/dados/VANTORO.FB"), QStringLiteral("grupos"))
             << QStringLiteral("--simular"),
         QStringLiteral("está num servidor: a simulação precisa de um arquivo deste computador")},
        {"report folder that cannot be made",
         Args(source, dest, QStringLiteral("grupos"))
             << QStringLiteral("--relatorio") << text.fileName() + QStringLiteral("/x"),
         QStringLiteral("o relatório da conversão não pôde ser criado")},
        // everything after the first "=" is the option's value
        {"source path holding =",
         {QStringLiteral("--source=") + dir.filePath(QStringLiteral("NADA=1.FDB")), QStringLiteral("--dest=") + dest,
          QStringLiteral("--tables=grupos")},
         QStringLiteral("O arquivo \"%1\" não existe.").arg(dir.filePath(QStringLiteral("NADA=1.FDB")))},
        {"destination path holding =",
         {QStringLiteral("--source=") + source, QStringLiteral("--dest=") + dir.filePath(QStringLiteral("NADA=2.FB")),
          QStringLiteral("--tables=grupos")},
         QStringLiteral("O arquivo \"%1\" não existe.").arg(dir.filePath(QStringLiteral("NADA=2.FB")))},
        {"report folder holding =",
         Args(source, dest, QStringLiteral("grupos"))
             << QStringLiteral("--relatorio=") + text.fileName() + QStringLiteral("/r=1"),
         QStringLiteral("a pasta do relatório \"%1/r=1\" não pôde ser criada.").arg(text.fileName())},
    };
    // Every case must exit 2 with nothing on standard output and its own message somewhere in
    // standard error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConversorResult r = RunConversor(c.args, dir.path());
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Err.contains(c.message)) << qPrintable(r.Err);
        EXPECT_TRUE(r.Out.isEmpty()) << qPrintable(r.Out);
    }
    // After every refused case GRUPROD still holds just its one row, so none of them touched the
    // destination.
    EXPECT_EQ(CountIn(dest, QStringLiteral("GRUPROD")), 1);  // the new installation's own row
}

// A destination that declares no character set, as older shops' databases
// do, receives one byte of a Windows code page per character: a value as wide
// as its column fits (in UTF-8 its accents took two bytes each and the run
// failed with "string right truncation"), and the shop's Windows programs read
// the bytes they expect. Another code page can be named; the summary says
// which one the text was written in.
TEST(CommandLineCharacterSets, ADestinationOfNoCharacterSetGetsOneByteOfItsCodePagePerCharacter)
{
    // The address is longer than 60 characters, as the ASSERT on FirstChars shows; the checks
    // below expect exactly its first 60 characters stored in 60 bytes.
    const QString endereco = QStringLiteral("Rua São João, ação à beira-mar, Três Corações, Conceição, nº 5");
    ASSERT_EQ(FirstChars(endereco, 60).size(), 60);
    const struct {
        const char* CodePage;  // --charset-destino; none given: WIN1252
        QString Note;
        QString Grupo;      // the group's description, as the destination's code page reads it
        const char* Bytes;  // the same, as stored
    } cases[] = {
        {nullptr, QStringLiteral("Texto gravado no destino em WIN1252 (o destino não declara conjunto de caracteres)."),
         QStringLiteral("Café € “x”"), "436166E92080209378 94"},
        {"ISO8859_1",
         QStringLiteral("Texto gravado no destino em ISO8859_1 (o destino não declara conjunto de caracteres)."),
         QStringLiteral("Café EUR \"x\""), "436166E920455552202278 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CodePage ? c.CodePage : "padrão");
        // The source declares WIN1252 and the destination declares no character set, which is the
        // case this test is about.
        TestDatabases dbs(QStringLiteral("WIN1252"), QStringLiteral("NONE"));
        for (int codigo : {1, 2})
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, UF) "
                                                           "VALUES (%1, 'José', '%2', 'São João del-Rei', 'MG')")
                                                .arg(codigo)
                                                .arg(endereco));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Café € “x”')"));
        // Both test connections are closed before the program is run on the two files.
        dbs.Origem.Close();
        dbs.Vantoro.Close();
        QStringList args = ConversorArgs(dbs.SourcePath, dbs.DestPath, QStringLiteral("clientes,grupos"))
                           << QStringLiteral("--sem-copia");
        if (c.CodePage)
            args << QStringLiteral("--charset-destino") << QString::fromLatin1(c.CodePage);
        const TConversorResult r = RunConversor(args, dbs.Folder());
        ASSERT_EQ(r.ExitCode, 0) << qPrintable(r.Err) << qPrintable(r.Out);
        EXPECT_TRUE(r.Out.contains(c.Note + u'\n')) << qPrintable(r.Out);
        const QStringList reports = ReportsBeside(dbs.DestPath);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(
            QString::fromUtf8(FileBytes(QDir(dbs.Folder()).filePath(reports[0]) + QStringLiteral("/resumo.txt")))
                .contains(c.Note + QStringLiteral("\r\n")));

        // What the program reads back (its connection speaks the code page),
        // then the bytes as stored, through a connection of UTF8.
        if (c.CodePage)
            dbs.Vantoro.SetCodePageForNone(QString::fromLatin1(c.CodePage));
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODCLIENTE || '|' || ENDERECO || '|' || "
                                                                    "CODCIDADE FROM CLIENTE ORDER BY CODCLIENTE")),
                  (QStringList{QStringLiteral("00000001|") + FirstChars(endereco, 60) + QStringLiteral("|00001"),
                               QStringLiteral("00000002|") + FirstChars(endereco, 60) + QStringLiteral("|00001")}));
        // Only the unaccented letters of the city come out upper-cased; the accented ones keep
        // their case.
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CIDADE FROM CIDADES")),
                  QStringList{QStringLiteral("SãO JOãO DEL-REI")});
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT DESCRICAO FROM GRUPROD")),
                  QStringList{c.Grupo});
        dbs.Vantoro.Close();
        TIBDatabase utf8;
        utf8.SetDatabaseName(dbs.DestPath);
        // Through a connection with no code page set, the query returns each address's length in
        // bytes, which must be 60, and 1 when the group's description as raw bytes equals the
        // case's hex string with its spaces removed.
        EXPECT_EQ(TestDatabases::Column(
                      utf8, QStringLiteral("SELECT OCTET_LENGTH(ENDERECO) FROM CLIENTE UNION ALL SELECT IIF(CAST("
                                           "DESCRICAO AS VARCHAR(60) CHARACTER SET OCTETS) = x'%1', 1, 0) FROM GRUPROD")
                                .arg(QString::fromLatin1(c.Bytes).remove(u' '))),
                  (QStringList{QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("1")}));
    }
}

TEST(CommandLineHelp, ExplainsEveryOption)
{
    QTemporaryDir home;
    const TConversorResult r = RunConversor({QStringLiteral("--help")}, home.path());
    // Help exits 0 and must name each option, the environment variable and the section on exit
    // codes, while the built-in default password must not appear in it.
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* option :
         {"--source", "--dest", "--tables", "all", "--relatorio", "--simular", "--set-password", "--pular-rejeitados",
          "--charset-destino", "--version", "ISC_PASSWORD", "Código de saída"})
        EXPECT_TRUE(r.Out.contains(QString::fromUtf8(option))) << option;
    EXPECT_FALSE(r.Out.contains(QStringLiteral("plumcider")));
}

TEST(CommandLineVersion, PrintsTheOneVersionAndTheReportsNameIt)
{
    QTemporaryDir home;
    const TConversorResult r = RunConversor({QStringLiteral("--version")}, home.path());
    EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    // The version line is printed exactly, followed by one line feed, and it must begin with the
    // program's name and the version the build defines.
    EXPECT_EQ(r.Out, ProgramNameAndVersion() + u'\n');
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Conversor Lavrantino %1").arg(QStringLiteral(CONVERSOR_VERSION))))
        << qPrintable(r.Out);
    // --version takes no value, so giving it one is a usage error with exit 2.
    EXPECT_EQ(RunConversor({QStringLiteral("--version=1")}, home.path()).ExitCode, 2);

    // the report of a run names the version that wrote it
    CreateTestSample(home.path());
    const QString report = home.filePath(QStringLiteral("relatorio"));
    QStringList args = ConversorArgs(home.filePath(QStringLiteral("ORIGEM.FDB")),
                                     home.filePath(QStringLiteral("VANTORO.FB")), QStringLiteral("grupos"));
    args << QStringLiteral("--relatorio") << report;
    ASSERT_EQ(RunConversor(args, home.path()).ExitCode, 0);
    for (const char* file : {"resumo.txt", "relatorio.html"})
        EXPECT_TRUE(QString::fromUtf8(FileBytes(report + u'/' + QLatin1String(file))).contains(ProgramNameAndVersion()))
            << file;
}

TEST(Password, SetPasswordWithoutAKeyringFailsClearlyAndStoresNothing)
{
    QTemporaryDir home;
    const QByteArray secret = "segredo-de-teste-42";
    // The secret is fed on standard input and ended by a line feed. With no keyring the command
    // exits 1, and the secret must not be echoed on either stream or written to any file under the
    // home folder, hidden ones included.
    const TConversorResult r = RunConversor({QStringLiteral("--set-password")}, home.path(), secret + '\n');
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("A senha não foi guardada no chaveiro do sistema"))) << qPrintable(r.Err);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("ISC_PASSWORD"))) << qPrintable(r.Err);
    EXPECT_FALSE(r.Err.contains(QString::fromUtf8(secret)));
    EXPECT_FALSE(r.Out.contains(QString::fromUtf8(secret)));
    // no plain-text fallback anywhere under the user's home
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(secret)) << qPrintable(f.fileName());
    }

    // An empty line is a usage error, exit 2, apart from the keyring failure's exit 1.
    EXPECT_EQ(RunConversor({QStringLiteral("--set-password")}, home.path(), "\n").ExitCode,
              2);  // empty: nothing to store
}

TEST(Password, EnvironmentFirstThenTheDefault)
{
    // This test process has no application object, so the keyring is not asked.
    const QByteArray saved = qgetenv("ISC_PASSWORD");
    // The variable's value wins; ApplyLogin then writes exactly two parameters, the user name
    // first and the password after it.
    qputenv("ISC_PASSWORD", "do-ambiente");
    EXPECT_EQ(DatabasePassword(), QStringLiteral("do-ambiente"));
    TIBDatabase db;
    ApplyLogin(db);
    EXPECT_EQ(db.Params(), (QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=do-ambiente")}));
    // With the variable unset the built-in default is used. The earlier value is put back only if
    // there was one, so an unset variable stays unset.
    qunsetenv("ISC_PASSWORD");
    EXPECT_EQ(DatabasePassword(), QStringLiteral("plumcider"));
    if (!saved.isNull())
        qputenv("ISC_PASSWORD", saved);
}

TEST(TerminalScreen, BarKeepsTheRowNumbersInView)
{
    // The label is passed only when max is nonzero. The bar is 30 cells at full width and a
    // progress above max fills it and shows 100%.
    const QString label = QStringLiteral("Convertendo Grupos de produtos - Registro 5 de 10");
    struct Case {
        int progress, max, width;
        QString expected;
    } cases[] = {
        {0, 0, 0, QStringLiteral("[------------------------------]   0% ")},
        {5, 10, 200, QStringLiteral("[###############---------------]  50% ") + label},
        {12, 10, 200, QStringLiteral("[##############################] 100% ") + label},
        // narrow: the bar shrinks, then the label loses its start
        {5, 10, 40, QStringLiteral("[#####-----]  50% ...") + label.right(19)},
    };
    for (const Case& c : cases) {
        const QString line = TerminalUi::BarLine(c.progress, c.max, c.max ? label : QString(), c.width);
        EXPECT_EQ(line, c.expected);
        // A width of 0 sets no limit, so the length is checked only when a width is given.
        if (c.width) {
            EXPECT_LE(line.size(), c.width);
        }
    }
}

TEST(TerminalScreen, MessagesBecomeLines)
{
    // Two temporary files take the place of the progress and output streams, which the messages
    // are written to.
    std::FILE* progress = std::tmpfile();
    std::FILE* output = std::tmpfile();
    {
        // The interface lives in its own block, so it is destroyed before the files are read.
        TerminalUi ui(progress, output, false);
        ui.ShowMessage(TMsgDlgType::mtError, QStringLiteral("Erro na Exclusão da tabela X.\rmotivo\rVerifique."));
        ui.ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Conversão concluída com sucesso!"));
    }
    auto read = [](std::FILE* f) {
        std::rewind(f);
        QByteArray all;
        char buf[256];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            all.append(buf, qsizetype(n));
        std::fclose(f);
        return QString::fromUtf8(all);
    };
    // The error goes to the progress stream with each carriage return turned into a line feed and
    // one line feed added at the end; the information message goes to the output stream.
    EXPECT_EQ(read(progress), QStringLiteral("Erro na Exclusão da tabela X.\nmotivo\nVerifique.\n"));
    EXPECT_EQ(read(output), QStringLiteral("Conversão concluída com sucesso!\n"));
}

// Same scale, same data; every table grows with the scale.
TEST(SampleDataTool, DeterministicAndLinear)
{
    // Folders a and b get the same options, and c gets scale 2, to compare sameness and growth.
    QTemporaryDir a, b, c;
    SampleData::TSampleOptions options;
    options.ForcedWrites = false;
    options.Password = kTestPassword;
    SampleData::CreateSample(a.path(), options);
    SampleData::CreateSample(b.path(), options);
    options.Scale = 2;
    SampleData::CreateSample(c.path(), options);

    // Reads every row of a table ordered by CODIGO, writing nulls as "<null>" and joining values
    // with '|', in its own transaction, which it commits.
    auto dump = [](const QString& folder, const QString& table) {
        TIBDatabase db;
        LoginTo(db, folder + QStringLiteral("/ORIGEM.FDB"));
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY CODIGO"));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i)
                values << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
            rows << values.join(u'|');
        }
        t.Commit();
        return rows;
    };
    const SampleData::TSampleCounts one = SampleData::CountsForScale(1);
    const struct {
        const char* table;
        int rows;
    } tables[] = {{"CLIENTES", one.Clientes},
                  {"FORNECEDORES", one.Fornecedores},
                  {"GRUPO_PRODUTOS", one.Grupos},
                  {"PRODUTOS", one.Produtos}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const QString table = QString::fromLatin1(t.table);
        const QStringList first = dump(a.path(), table);
        // Scale 1 gives the sample's own counts, the same options give the same rows, and scale 2
        // gives exactly twice the rows of each table.
        EXPECT_EQ(first.size(), t.rows);
        EXPECT_EQ(first, dump(b.path(), table));
        EXPECT_EQ(dump(c.path(), table).size(), 2 * t.rows);
    }
    EXPECT_GE(one.Total(), 300);
    EXPECT_LE(one.Total(), 900);

    // never over an existing sample unless asked
    options.Scale = 1;
    // Folder a already holds a sample, so creating one there again must throw.
    EXPECT_THROW(SampleData::CreateSample(a.path(), options), Exception);
}

// "--desfazer" puts the newest safety copy back over the destination, keeps
// what it replaces and says which copy; without a copy, with a file held
// open or on a server it changes nothing and exits 2.
TEST_F(CommandLine, DesfazerPutsTheNewestSafetyCopyBackAndKeepsWhatItReplaces)
{
    // Runs the undo with nothing but the destination, as --desfazer requires.
    auto desfaz = [&](const QString& destino) {
        return RunConversor({QStringLiteral("--desfazer"), QStringLiteral("--dest"), destino}, dir.path());
    };
    // nothing to undo yet
    const QByteArray original = Sha256(dest);
    TConversorResult r = desfaz(dest);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Nenhuma cópia de segurança de \"%1\" foi encontrada").arg(dest)))
        << qPrintable(r.Err);
    EXPECT_EQ(Sha256(dest), original);  // not even attached

    // two runs: the second's copy (the first run's result) is the newest
    ASSERT_EQ(Convert(QStringLiteral("grupos")).ExitCode, 0);
    const TDatabaseDump aposPrimeira = DumpDatabase(dest);
    ASSERT_EQ(Convert(QStringLiteral("all")).ExitCode, 0);
    // Names are sorted and the last is taken as the newest, so the test relies on the copies'
    // suffixes sorting in the order the copies were made.
    const QStringList copias =
        QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(copias.size(), 2);
    const QString maisNova = dir.filePath(copias.last());
    // The newest copy was made before the second run, so it must hold exactly what the first run
    // left.
    ASSERT_EQ(FirstDifference(aposPrimeira, DumpDatabase(maisNova)), QString());

    // a copy held open by a program is not taken, nor is the destination
    for (const QString& aberto : {maisNova, dest}) {
        SCOPED_TRACE(aberto.toStdString());
        TIBDatabase segura;
        LoginTo(segura, aberto);
        segura.Open();
        r = desfaz(dest);
        segura.Close();
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("está aberto em outro programa"))) << qPrintable(r.Err);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("nada foi alterado"))) << qPrintable(r.Err);
    }
    // None of the refused attempts left a file with the ".desfeito-" suffix.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.desfeito-*")}).isEmpty());
    // a server's destination is not a file of this computer
    r = desfaz(QStringLiteral("localhost:/dados/VANTORO.FB"));
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("está num servidor"))) << qPrintable(r.Err);
    // --desfazer takes nothing but the destination
    r = RunConversor({QStringLiteral("--desfazer"), QStringLiteral("--dest"), dest, QStringLiteral("--tables"),
                      QStringLiteral("all")},
                     dir.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.desfeito-*")}).isEmpty());

    // Hashes taken before the undo show afterwards that the destination became the copy and the
    // replaced file survived unchanged.
    const QByteArray copia = Sha256(maisNova);
    const QByteArray convertido = Sha256(dest);
    r = desfaz(dest);
    ASSERT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
    const QStringList desfeitos = QDir(dir.path()).entryList({QStringLiteral("VANTORO.FB.desfeito-*")});
    ASSERT_EQ(desfeitos.size(), 1);
    EXPECT_EQ(r.Out, QStringLiteral("A conversão foi desfeita: \"%1\" voltou a como estava na cópia de segurança "
                                    "\"%2\". O arquivo que ele substituiu foi guardado como \"%3\".\n")
                         .arg(dest, maisNova, dir.filePath(desfeitos[0])));
    // The destination is again as it was before the second run; the replaced file is kept under
    // the ".desfeito-" name and the copy itself stays.
    EXPECT_EQ(Sha256(dest), copia);                             // as before the second run
    EXPECT_EQ(Sha256(dir.filePath(desfeitos[0])), convertido);  // nothing lost
    EXPECT_EQ(Sha256(maisNova), copia);                         // the copy stays
    // The restored destination takes the copy's file permissions.
    EXPECT_EQ(QFileInfo(dest).permissions(), QFileInfo(maisNova).permissions());
}
