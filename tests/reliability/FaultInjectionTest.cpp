// A failure at every step: the access layer's fault point fails the n-th
// statement of a small four-table run, for every n from the first statement
// to the last. Every run must end in the error branch (or, for a statement a
// lookup is allowed to lose, with that lookup's own warning), and the
// destination must hold exactly what had been committed before the failing
// statement: not a row more, not a row less.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "SmallRun.h"
#include "db/FaultPoint.h"
#include "run/ClassesConversaoController.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"

namespace {

const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");

class FaultAtEveryStatement : public ::testing::Test {
protected:
    // The pristine pair every run starts from.
    static void SetUpTestSuite()
    {
        Pristine = new QTemporaryDir;
        TestDatabases dbs;
        FillSmallSource(dbs.Origem);
        dbs.Vantoro.Close();
        ASSERT_TRUE(QFile::copy(dbs.SourcePath, Pristine->filePath(QStringLiteral("ORIGEM.FDB"))));
        ASSERT_TRUE(QFile::copy(dbs.DestPath, Pristine->filePath(QStringLiteral("VANTORO.FB"))));
    }
    static void TearDownTestSuite()
    {
        delete Pristine;
        Pristine = nullptr;
    }
    void TearDown() override
    {
        FaultPoint::Stop();
        FaultPoint::SetWatcher({});
    }

    // A fresh copy of the pristine pair.
    TSmallFiles Fresh()
    {
        folders.emplace_back(std::make_unique<QTemporaryDir>());
        const QTemporaryDir& d = *folders.back();
        TSmallFiles f{d.filePath(QStringLiteral("ORIGEM.FDB")), d.filePath(QStringLiteral("VANTORO.FB"))};
        EXPECT_TRUE(QFile::copy(Pristine->filePath(QStringLiteral("ORIGEM.FDB")), f.Source));
        EXPECT_TRUE(QFile::copy(Pristine->filePath(QStringLiteral("VANTORO.FB")), f.Dest));
        QFile::setPermissions(f.Source, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(f.Dest, QFile::ReadOwner | QFile::WriteOwner);
        return f;
    }
    void Forget() { folders.clear(); }
    void FailEachStatement(const TStringList& params, const std::vector<FaultPoint::TMode>& modes,
                           const std::function<bool(const QString& statement)>& chosen, int& goneOnAfterWarning);

    static QTemporaryDir* Pristine;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

QTemporaryDir* FaultAtEveryStatement::Pristine = nullptr;

}  // namespace

// A clean run with the given parameters, watched: before each statement, what
// the destination holds committed (read through a connection of its own) is
// what a run failing at that statement must leave behind. Then a run failing
// at each chosen statement, in each mode, counting the runs that went on
// after a lookup's warning.
void FaultAtEveryStatement::FailEachStatement(const TStringList& params, const std::vector<FaultPoint::TMode>& modes,
                                              const std::function<bool(const QString& statement)>& chosen,
                                              int& goneOnAfterWarning)
{
    const TSmallFiles clean = Fresh();
    std::vector<TDatabaseDump> committedBefore(1);  // numbered from 1
    std::vector<QString> statements(1);
    FaultPoint::SetWatcher([&](long, const QString& what) {
        committedBefore.push_back(DumpDatabase(clean.Dest));
        statements.push_back(what);
    });
    FaultPoint::Start();
    TRunOutcome reference;
    RunConversion(clean, reference, params);
    FaultPoint::Stop();
    FaultPoint::SetWatcher({});
    ASSERT_TRUE(reference.Ok) << (reference.Ui.Messages.empty() ? "" : qPrintable(reference.Ui.Messages[0].Text));
    const long last = long(statements.size()) - 1;
    ASSERT_GT(last, 50) << "the run should send many statements";
    const TDatabaseDump finalState = DumpDatabase(clean.Dest);
    ASSERT_NE(FirstDifference(committedBefore[1], finalState), QString()) << "the clean run changed nothing";

    for (const FaultPoint::TMode mode : modes) {
        for (long n = 1; n <= last; ++n) {
            if (!chosen(statements[size_t(n)]))
                continue;
            SCOPED_TRACE(
                QStringLiteral("%1: statement %2 of %3, %4")
                    .arg(mode == FaultPoint::TMode::Once ? QLatin1String("once") : QLatin1String("from then on"))
                    .arg(n)
                    .arg(last)
                    .arg(statements[size_t(n)].left(120))
                    .toStdString());
            Forget();
            const TSmallFiles files = Fresh();
            TRunOutcome run;
            run.Ui.SetGaugeProgress(7);
            FaultPoint::Start(n, mode);
            RunConversion(files, run, params);
            const long failures = FaultPoint::Failures();
            FaultPoint::Stop();
            ASSERT_GE(failures, 1) << "the run did not reach the statement";

            const std::vector<QString> errors = run.Ui.MessagesOf(TMsgDlgType::mtError);
            const std::vector<QString> successes = run.Ui.MessagesOf(TMsgDlgType::mtInformation);
            const std::vector<QString> warnings = run.Ui.MessagesOf(TMsgDlgType::mtWarning);
            if (run.Ok) {
                // Only a lookup that reports its failure and goes on may let
                // the run finish, and never silently; with every later
                // statement failing too, no run may finish.
                ASSERT_EQ(mode, FaultPoint::TMode::Once);
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_EQ(warnings[0], QStringLiteral("Erro ao converter Unidade."));
                EXPECT_EQ(successes, std::vector<QString>{kSucesso});
                ++goneOnAfterWarning;
                continue;
            }
            ASSERT_EQ(errors.size(), 1u);
            // The statement that failed, or (a unit lookup having lost it) the next one.
            const long reported = errors[0].mid(kErro.size()).section(u' ', 4, 4).toLong();
            EXPECT_TRUE(errors[0].startsWith(kErro + QStringLiteral("Falha simulada no comando ")))
                << qPrintable(errors[0]);
            EXPECT_EQ(reported, warnings.empty() ? n : n + 1) << qPrintable(errors[0]);
            for (const QString& w : warnings)
                EXPECT_EQ(w, QStringLiteral("Erro ao converter Unidade."));
            EXPECT_TRUE(successes.empty());
            EXPECT_EQ(run.Ui.Progress, 0);
            EXPECT_EQ(run.Ui.Max, 0);
            const QString difference = FirstDifference(committedBefore[size_t(n)], DumpDatabase(files.Dest));
            EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
        }
    }
}

TEST_F(FaultAtEveryStatement, EndsInTheErrorBranchWithWhatWasCommittedBefore)
{
    int goneOnAfterWarning = 0;
    FailEachStatement(
        AllTables(), {FaultPoint::TMode::FromThenOn, FaultPoint::TMode::Once}, [](const QString&) { return true; },
        goneOnAfterWarning);
    // The unit lookups are the only ones of a run that go on after a failure.
    EXPECT_GT(goneOnAfterWarning, 0);
}

// Leaving out the rows the destination refuses changes nothing for any other
// failure: one of the access layer's own (as a lost connection or a full disk
// gives) at a row's savepoint or at any insert still ends the run where it
// happened, with what was committed before.
TEST_F(FaultAtEveryStatement, SkippingRefusedRowsStillEndsOnEveryOtherFailure)
{
    TStringList params = AllTables();
    params.Add(TClassesConversaoController::PularRejeitados + QStringLiteral("=S"));
    int savepoints = 0;
    int goneOnAfterWarning = 0;
    FailEachStatement(
        params, {FaultPoint::TMode::Once},
        [&](const QString& statement) {
            if (statement.startsWith(QLatin1String("ExecSQL: SAVEPOINT")))
                ++savepoints;
            return statement.startsWith(QLatin1String("ExecSQL: SAVEPOINT")) ||
                   statement.startsWith(QLatin1String("ExecSQL: INSERT"), Qt::CaseInsensitive);
        },
        goneOnAfterWarning);
    EXPECT_GT(savepoints, 0);
}
