// The speedups of the access layer and of the lookups change no stored value:
// the same generated sample, converted once with them and once without, leaves
// every destination table the same, row by row and column by column.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/classConversao.h"
#include "bench/ConversionRun.h"
#include "bench/DestinationComparison.h"
#include "db/AccessSettings.h"
#include "shell/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "tools/SampleData.h"

namespace {

// The destination's trigger stamps products with the time of writing; for
// the comparison it stamps one fixed time in both copies.
void StampFixedTime(const QString& dest)
{
    TIBDatabase db;
    db.SetDatabaseName(dest);
    db.Params() << QStringLiteral("password=") + kTestPassword;
    TIBTransaction t(&db);
    db.ExecuteImmediate(QStringLiteral("ALTER TRIGGER PRODUTO_BI0 AS BEGIN IF (NEW.DATA_ULT_ALTERACAO IS NULL) THEN "
                                       "NEW.DATA_ULT_ALTERACAO = '02.01.2003 04:05:06'; END"),
                        t);
    t.Commit();
}

struct SpeedupsGuard {
    TAccessSettings Saved = AccessSettings();
    bool SavedLookups = TConversao::LembraCodigos();
    ~SpeedupsGuard()
    {
        AccessSettings() = Saved;
        TConversao::LembraCodigos() = SavedLookups;
    }
};

}  // namespace

TEST(Speedups, EveryDestinationTableIsTheSameWithAndWithoutThem)
{
    SpeedupsGuard guard;
    QTemporaryDir dir;
    SampleData::TSampleOptions options;
    options.Scale = 3;
    options.Password = kTestPassword;
    const SampleData::TSampleCounts counts = SampleData::CreateSample(dir.path(), options);
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString without = dir.filePath(QStringLiteral("sem.FB"));
    const QString with = dir.filePath(QStringLiteral("com.FB"));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("VANTORO.FB")), without));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("VANTORO.FB")), with));
    StampFixedTime(without);
    StampFixedTime(with);

    SetSpeedups(false);
    RecordingUi plain;
    EXPECT_TRUE(TConversionSession(source, without).Run(plain, TClassesConversaoController::DriversDoPrograma()))
        << plain.Messages.back().Text.toStdString();

    // A small memory budget, so that the sources' rows also go through the temporary file.
    SetSpeedups(true, 16 * 1024);
    const TAccessCounters before = AccessCounters();
    RecordingUi fast;
    EXPECT_TRUE(TConversionSession(source, with).Run(fast, TClassesConversaoController::DriversDoPrograma()))
        << fast.Messages.back().Text.toStdString();
    const TAccessCounters& after = AccessCounters();
    EXPECT_GT(after.RunAsShape - before.RunAsShape, quint64(counts.Total()));
    EXPECT_GT(after.RowsToDisk - before.RowsToDisk, quint64(counts.Total() / 2));
    EXPECT_LT(after.Prepared - before.Prepared, quint64(counts.Total() / 4));

    EXPECT_EQ(CompareDatabases(without, with), QStringList());
    // Both runs saw the same rows and reported the same.
    EXPECT_EQ(fast.Labels, plain.Labels);
    EXPECT_EQ(fast.MaxValues, plain.MaxValues);
    TIBDatabase db;
    db.SetDatabaseName(with);
    db.Params() << QStringLiteral("password=") + kTestPassword;
    EXPECT_GT(TestDatabases::Count(db, QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("PRODUTO")), counts.Produtos);
}
