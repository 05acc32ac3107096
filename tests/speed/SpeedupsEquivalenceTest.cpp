// The speedups of the access layer and of the lookups change no stored value:
// the same generated sample, converted once with them and once without, leaves
// every destination table the same, row by row and column by column.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "base/classConversao.h"
#include "bench/ConversionRun.h"
#include "bench/DestinationComparison.h"
#include "db/AccessSettings.h"
#include "db/FaultPoint.h"
#include "run/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/TestFiles.h"
#include "support/WrittenStatements.h"
#include "tools/SampleData.h"

namespace {

// Each statement in a transaction of its own (a table made by one is used by the next).
void Run(const QString& path, const QStringList& statements)
{
    TIBDatabase db;
    LoginTo(db, path);
    for (const QString& sql : statements)
        TestDatabases::Exec(db, sql);
}

// The destination's trigger stamps products with the time of writing; for
// the comparison it stamps one fixed time in both copies.
void StampFixedTime(const QString& dest)
{
    Run(dest, {QStringLiteral("ALTER TRIGGER PRODUTO_BI0 AS BEGIN IF (NEW.DATA_ULT_ALTERACAO IS NULL) THEN "
                              "NEW.DATA_ULT_ALTERACAO = '02.01.2003 04:05:06'; END")});
}

struct SpeedupsGuard {
    ~SpeedupsGuard()
    {
        FaultPoint::Stop();
        FaultPoint::SetWatcher({});
    }
};

// Cities written as the old systems' BHTE, upper and lower case, for clients
// and suppliers.
const QStringList kBhte = {QStringLiteral("UPDATE CLIENTES SET CIDADE = 'BHTE' WHERE MOD(CODIGO, 23) = 1"),
                           QStringLiteral("UPDATE CLIENTES SET COBRANC_CIDADE = 'bhte' WHERE MOD(CODIGO, 29) = 2"),
                           QStringLiteral("UPDATE FORNECEDORES SET CIDADE = 'BHTE' WHERE MOD(CODIGO, 7) = 3")};

// A shop's codes of letters among the numbers (a group CONG, kept as ONG; a
// city EXTER), a city name longer than CIDADES.CIDADE, a city the shop typed
// twice (so that CAMBUI finds two and takes neither), and a supplier a
// product names by a code longer than six digits.
const QStringList kOddNamesSource = {
    QStringLiteral("ALTER TABLE FORNECEDORES ALTER CIDADE TYPE VARCHAR(80)"),
    QStringLiteral("UPDATE FORNECEDORES SET CIDADE = 'Ribeirão das Neves (Distrito de Justinópolis), Região "
                   "Metropolitana', UF = 'MG' WHERE MOD(CODIGO, 5) = 2"),
    QStringLiteral("UPDATE GRUPO_PRODUTOS SET CODIGO = 'CONG' WHERE CODIGO = (SELECT MAX(CODIGO) FROM GRUPO_PRODUTOS)"),
    QStringLiteral("UPDATE FORNECEDORES SET CODIGO = 1234567 WHERE CODIGO = 3"),
    QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = '1234567' WHERE CODIGO LIKE '%8'"),
};
const QStringList kOddNamesDestination = {
    QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('EXTER', 'EXTERIOR', 'EX')"),
    QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00005', 'CAMBUÍ', 'MG')"),
    QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00006', 'Cambuí ', 'MG')"),
};

// Values that a statement's literal and its bound value could store apart.
const QStringList kMessy = kBhte + MessySourceValues();

// A run's searches of CIDADES and GRUPROD by description (exact, or ignoring
// letter case and accents), and its reads of their largest code and of the
// codes in use.
const QRegularExpression kReferenceReads(
    QStringLiteral("MAX\\((CODCIDADE|CODGRUPO)\\)|FROM (CIDADES|GRUPROD) WHERE (CIDADE|DESCRICAO) (=|IS NOT NULL)|"
                   "TRIM\\(TRAILING FROM (CODCIDADE|CODGRUPO)\\)"));

// Converts the sample once without the speedups and once with them, each into
// a copy of its destination, and compares the copies.
struct BothWays {
    QTemporaryDir dir;
    SampleData::TSampleCounts counts;
    QString source, without, with;
    RecordingUi plain, fast;
    int referenceReadsWithout = 0, referenceReadsWith = 0;
    int created = 0;  // reference rows the run with the speedups added
    int notes = 0;    // the lookups' notes: rows found ignoring letter case, lowest free codes

    BothWays(int scale, const QStringList& sourceChanges, const QStringList& destChanges)
    {
        SampleData::TSampleOptions options;
        options.Scale = scale;
        options.Password = kTestPassword;
        counts = SampleData::CreateSample(dir.path(), options);
        source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        without = dir.filePath(QStringLiteral("sem.FB"));
        with = dir.filePath(QStringLiteral("com.FB"));
        Run(source, sourceChanges);
        Run(dir.filePath(QStringLiteral("VANTORO.FB")), destChanges);
        EXPECT_TRUE(QFile::copy(dir.filePath(QStringLiteral("VANTORO.FB")), without));
        EXPECT_TRUE(QFile::copy(dir.filePath(QStringLiteral("VANTORO.FB")), with));
        StampFixedTime(without);
        StampFixedTime(with);
    }

    int Convert(const TSpeedupSettings& settings, RecordingUi& ui, const QString& dest, QStringList& created,
                QStringList& notes, bool asLiterals = false)
    {
        std::optional<WrittenStatements::TAllWritten> written;
        if (asLiterals)
            written.emplace();
        // The report's lines of reference rows added, with the source row that
        // asked for each, and of the lookups' notes.
        ui.Journal().SetSink([&](const TRunJournal::TEvent& e) {
            if (e.Kind == TRunJournal::TEventKind::ReferenceCreated)
                created << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(e.DestinationTable, e.Code, e.Description, e.Table, QString::number(e.Row));
            if (e.Kind == TRunJournal::TEventKind::Warning)
                notes << QStringLiteral("%1 %2 %3").arg(e.Table, QString::number(e.Row), e.Reason);
        });
        int reads = 0;
        FaultPoint::SetWatcher([&](long, const QString& what) { reads += kReferenceReads.match(what).hasMatch(); });
        FaultPoint::Start();
        EXPECT_TRUE(
            TConversionSession(source, dest).Run(ui, TClassesConversaoController::DriversDoPrograma(), settings))
            << ui.Messages.back().Text.toStdString();
        FaultPoint::Stop();
        return reads;
    }

    // Without: every speedup off, unless given, and every value written into
    // its statement's text as a literal, unless asLiterals is false. With: the
    // program's settings and a small memory budget, so that the sources' rows
    // also go through the temporary file.
    void ConvertBoth(TSpeedupSettings withoutSettings = Speedups(false), bool asLiterals = true)
    {
        QStringList createdWithout, createdWith, notesWithout, notesWith;
        const TAccessCounters start = AccessCounters();
        referenceReadsWithout = Convert(withoutSettings, plain, without, createdWithout, notesWithout, asLiterals);
        const TAccessCounters before = AccessCounters();
        if (asLiterals) {
            EXPECT_EQ(before.RunBound, start.RunBound);  // every value written into its statement's text
        }
        referenceReadsWith = Convert(Speedups(true, 16 * 1024), fast, with, createdWith, notesWith);
        const TAccessCounters& after = AccessCounters();
        EXPECT_GT(after.RunBound - before.RunBound, quint64(counts.Total()));
        EXPECT_GT(after.RowsToDisk - before.RowsToDisk, quint64(counts.Total() / 2));
        EXPECT_LT(after.Prepared - before.Prepared, quint64(counts.Total() / 4));

        EXPECT_EQ(CompareDatabases(without, with), QStringList());
        // Both runs saw the same rows and reported the same.
        EXPECT_EQ(fast.Labels, plain.Labels);
        EXPECT_EQ(fast.MaxValues, plain.MaxValues);
        EXPECT_EQ(createdWith, createdWithout);
        EXPECT_EQ(notesWith, notesWithout);
        created = int(createdWith.size());
        notes = int(notesWith.size());
    }
};

}  // namespace

TEST(Speedups, EveryDestinationTableIsTheSameWithAndWithoutThem)
{
    SpeedupsGuard guard;
    BothWays run(3, kBhte + kOddNamesSource, kOddNamesDestination);
    run.ConvertBoth();
    TIBDatabase db;
    LoginTo(db, run.with);
    EXPECT_GT(TestDatabases::Count(db, QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("PRODUTO")), run.counts.Produtos);
    auto count = [&](const char* sql) { return TestDatabases::Scalar(db, QString::fromUtf8(sql)).toInt(); };
    EXPECT_GT(count("SELECT COUNT(*) FROM PRODUTO WHERE PRINCIPALFORNEC = '123456'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRUPROD WHERE CODGRUPO = 'ONG'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIDADES WHERE CIDADE STARTING WITH 'RIBEIRãO DAS NEVES' AND "
                    "CHAR_LENGTH(CIDADE) = 60"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIDADES WHERE CIDADE = 'CAMBUI' AND ESTADO = 'MG'"), 1);
    // BHTE found BELO HORIZONTE; bhte became a city of its own in each state it came with.
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CODCIDADE = '00003'")),
              TestDatabases::Scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTE C JOIN CIDADES D ON "
                                                       "D.CODCIDADE = C.CODCIDADE WHERE D.CIDADE = 'BELO HORIZONTE'")));
    EXPECT_GT(TestDatabases::Scalar(db, QStringLiteral("SELECT COUNT(*) FROM CIDADES WHERE CIDADE = 'BHTE'")).toInt(),
              0);
    // Every search of a city or group and every next code was answered from the table read once.
    EXPECT_GT(run.created, 10);
    EXPECT_GT(run.notes, 10);  // groups and cities found whatever their letter case
    EXPECT_GE(run.referenceReadsWithout, 3 * run.created);
    EXPECT_EQ(run.referenceReadsWith, 0);
}

// The oracle of the bound values: the same run, once with every value written
// into its statement's text as a literal (the texts a message shows) and once
// bound, stores the same in every table, column by column. Messy values on
// purpose: two-digit years and slashes in dates, unreadable dates, tiny and
// huge numbers, apostrophes, texts longer than their columns.
TEST(Speedups, ValuesBoundStoreWhatTheirLiteralsStore)
{
    SpeedupsGuard guard;
    BothWays run(2, kMessy, {});
    run.ConvertBoth(Speedups(true), true);
    TIBDatabase db;
    LoginTo(db, run.with);
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("PRODUTO")), run.counts.Produtos);
}

// CHAR columns pad their values; after a code that fills its width (the
// city 99999, the group 999 that follows the source's 998) new rows take the
// lowest free codes; without BELO HORIZONTE, BHTE is a city of its own.
TEST(Speedups, TheSameWithCharColumnsAndTheLowestFreeCodes)
{
    SpeedupsGuard guard;
    BothWays run(
        2,
        kBhte +
            QStringList{QStringLiteral(
                "UPDATE GRUPO_PRODUTOS SET CODIGO = '998' WHERE CODIGO = (SELECT MIN(CODIGO) FROM GRUPO_PRODUTOS)")},
        {QStringLiteral("DROP TABLE CIDADES"), QStringLiteral("DROP TABLE GRUPROD"),
         QStringLiteral("CREATE TABLE CIDADES (CODCIDADE CHAR(10) NOT NULL PRIMARY KEY, CIDADE CHAR(60), "
                        "ESTADO CHAR(2))"),
         QStringLiteral("CREATE TABLE GRUPROD (CODGRUPO CHAR(10) NOT NULL PRIMARY KEY, DESCRICAO CHAR(60), "
                        "DIASESTMAXIMO INTEGER, DIASESTMINIMO INTEGER)"),
         QStringLiteral("INSERT INTO CIDADES VALUES ('00041', 'POUSO ALEGRE', 'MG')"),
         QStringLiteral("INSERT INTO CIDADES VALUES ('99999', 'SAO PAULO', 'SP')")});
    run.ConvertBoth();
    TIBDatabase db;
    LoginTo(db, run.with);
    auto scalar = [&](const char* sql) { return TestDatabases::Scalar(db, QString::fromLatin1(sql)); };
    // Every code keeps its width, the lowest free ones were taken, and every
    // client and product points at a row that is there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CIDADES WHERE CHAR_LENGTH(TRIM(CODCIDADE)) <> 5"), QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT MIN(CODCIDADE) FROM CIDADES"), QStringLiteral("00001"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIENTE C WHERE C.CODCIDADE <> '' AND NOT EXISTS "
                     "(SELECT 1 FROM CIDADES D WHERE D.CODCIDADE = C.CODCIDADE)"),
              QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GRUPROD WHERE CHAR_LENGTH(TRIM(CODGRUPO)) <> 3"), QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GRUPROD WHERE CODGRUPO = '999'"), QStringLiteral("1"));
    EXPECT_GT(scalar("SELECT COUNT(*) FROM GRUPROD").toInt(), run.counts.Grupos + 1);  // more after 999
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO P WHERE P.CODGRUPO <> '' AND NOT EXISTS "
                     "(SELECT 1 FROM GRUPROD G WHERE G.CODGRUPO = P.CODGRUPO)"),
              QStringLiteral("0"));
    EXPECT_GT(scalar("SELECT COUNT(*) FROM CIDADES WHERE CIDADE = 'BHTE'").toInt(), 0);
    EXPECT_GT(run.notes, 0);
    EXPECT_EQ(run.referenceReadsWith, 0);
}
