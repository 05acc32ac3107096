// What the shop typed, through the program's real run.
#include <gtest/gtest.h>

#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"

// A registration at the last instant of a day is stored on that day: the
// time of day is read to the second, never rounded into the next day (nor
// past the last day a date can have).
TEST(TypedDates, ARegistrationAtTheLastInstantOfADayStaysOnThatDay)
{
    TestDatabases dbs;
    const char* const cadastros[] = {"2019-12-31 23:59:59.9999", "2020-02-28 23:59:59.9995", "2021-06-15 00:00:00.0001",
                                     "9999-12-31 23:59:59.9999"};
    int key = 0;
    for (const char* cadastro : cadastros)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_CADASTRO) VALUES (%1, "
                                                       "'Cliente %1', '%2')")
                                            .arg(++key)
                                            .arg(QString::fromLatin1(cadastro)));
    RecordingUi ui;
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES")}, ui)) << qPrintable(ui.Messages.back().Text);
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT DT_CADASTRO FROM CLIENTE ORDER BY CODCLIENTE")),
              (QStringList{QStringLiteral("31/12/2019 23:59:59"), QStringLiteral("28/02/2020 23:59:59"),
                           QStringLiteral("15/06/2021"), QStringLiteral("31/12/9999 23:59:59")}));
}
