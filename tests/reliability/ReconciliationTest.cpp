// Every row read is accounted for in the command line's summary, and a second
// run over the same files changes nothing: no duplicated cities, groups or
// units.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/IBDatabase.h"
#include "shell/ClassesConversaoController.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "tools/SampleData.h"

namespace {

int Count(const QString& path, const QString& table)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=") + kTestPassword;
    return TestDatabases::Count(db, table);
}

}  // namespace

TEST(Reconciliation, RowsReadAreRowsWrittenPlusRowsSkippedAndASecondRunChangesNothing)
{
    QTemporaryDir dir;
    SampleData::TSampleOptions options;
    options.ForcedWrites = false;
    options.Password = kTestPassword;
    SampleData::CreateSample(dir.path(), options);
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));

    TDatabaseDump first;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const TConversorResult r = RunConversor(ConversorArgs(source, dest), dir.path());
        ASSERT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
        int skippedSomewhere = 0;
        const auto& drivers = TClassesConversaoController::DriversDoPrograma();
        for (const TConversionDriver& d : drivers) {
            SCOPED_TRACE(d.Name.toStdString());
            const QString& table = d.Requirements.SourceTable;
            const QRegularExpression summary(
                QStringLiteral("^%1: (\\d+) linhas lidas de %2\\b.*\\n(?:  .*\\n)*?  conferência: (\\d+) lidas = "
                               "(\\d+) gravadas \\+ (\\d+) não gravadas\\.$")
                    .arg(d.Name, table),
                QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = summary.match(r.Out);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(r.Out);
            const int inSource = Count(source, table);
            const int read = m.captured(2).toInt(), written = m.captured(3).toInt(), skipped = m.captured(4).toInt();
            EXPECT_EQ(m.captured(1).toInt(), inSource);
            EXPECT_EQ(read, inSource);
            EXPECT_EQ(read, written + skipped);
            skippedSomewhere += skipped;
            // A conversion's own table holds one row per row it wrote, and
            // more only when a later conversion adds rows to it (groups that
            // only the products name).
            const QString own = d.Requirements.DestinationTables.front().Name;
            bool laterWrites = false;
            for (const TConversionDriver* later = &d + 1; later != drivers.data() + drivers.size(); ++later)
                for (const TDestinationTable& t : later->Requirements.DestinationTables)
                    laterWrites = laterWrites || t.Name.compare(own, Qt::CaseInsensitive) == 0;
            if (laterWrites) {
                EXPECT_GE(Count(dest, own), written);
            } else {
                EXPECT_EQ(Count(dest, own), written);
            }
        }
        EXPECT_GT(skippedSomewhere, 0) << "the sample has nameless rows";

        const TDatabaseDump now = DumpDatabase(dest);
        if (run == 1) {
            first = now;
            continue;
        }
        const QString difference = FirstDifference(first, now);
        EXPECT_TRUE(difference.isEmpty()) << qPrintable(difference);
    }
}
