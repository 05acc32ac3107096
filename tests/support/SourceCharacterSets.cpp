/*
 * Converts one table once for each source character set, each time on fresh databases. For each
 * case it inserts the source row, runs the controller with only that table ticked, and compares
 * the row read back and the journal's fitted-column counts with what the case expects.
 */
#include "support/SourceCharacterSets.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "run/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"

void ExpectFittedFromEverySource(const QString& table, const std::vector<TSourceCharacterSetCase>& cases,
                                 const QString& query, const QStringList& fittedColumns)
{
    // The driver is found by its parameter name. ASSERT_NE returns from the function when it is
    // missing.
    const auto driver = std::find_if(TClassesConversaoController::DriversDoPrograma().begin(),
                                     TClassesConversaoController::DriversDoPrograma().end(),
                                     [&](const TConversionDriver& d) { return d.Param == table; });
    ASSERT_NE(driver, TClassesConversaoController::DriversDoPrograma().end()) << table.toStdString();
    std::vector<std::pair<QString, int>> fitted;
    // Each column given is expected to be fitted exactly once, and the pairs are compared in this
    // order.
    for (const QString& column : fittedColumns)
        fitted.emplace_back(column, 1);
    for (const TSourceCharacterSetCase& c : cases) {
        SCOPED_TRACE(c.CharacterSet);
        // Each case gets a fresh pair with the default ISO8859_1 destination.
        TestDatabases dbs(QString::fromLatin1(c.CharacterSet));
        TestDatabases::Exec(dbs.Origem, c.Insert);
        RecordingUi ui;
        EXPECT_TRUE(RunTables(dbs, {table}, ui))
            << (ui.Messages.empty() ? std::string() : ui.Messages.back().Text.toStdString());
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, query), QStringList{c.Expected});
        EXPECT_EQ(ui.Journal().FittedColumns(driver->Requirements.SourceTable), fitted);
    }
}
