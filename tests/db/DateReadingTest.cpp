// Which texts a dialect-1 database reads as a date: the answer of
// TDateReading must be the one an INSERT of the text as a literal gets.
#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "db/DateReading.h"
#include "db/FaultPoint.h"
#include "support/Fixtures.h"
#include "support/LiteralWriter.h"

TEST(DateReading, AnswersAsTheInsertOfTheLiteralDoes)
{
    struct Case {
        QString Text;
        bool Reads;
    } cases[] = {
        // the forms the client dates usually take: answered without the server
        {QStringLiteral("10.03.1985"), true},
        {QStringLiteral("10.03.2015 14:25:36"), true},
        {QStringLiteral("2010.12.25"), true},
        {QStringLiteral("2020.05.13"), true},
        {QStringLiteral("29.02.2024"), true},
        {QStringLiteral("01.01.0001"), true},
        {QStringLiteral("31.12.9999 23:59:59"), true},
        // other forms the destination reads
        {QStringLiteral("5.3.85"), true},
        {QStringLiteral("10.03.85"), true},
        {QStringLiteral("10.03.2015 14:25"), true},
        {QStringLiteral("10.03.2015 14:25:36.1234"), true},
        {QStringLiteral(" 10.03.1985 "), true},
        {QStringLiteral("25.DEC.2010"), true},
        {QStringLiteral("today"), true},
        {QStringLiteral("YESTERDAY"), true},
        // and texts it refuses
        {QStringLiteral("31.02.1980"), false},
        {QStringLiteral("29.02.2023"), false},
        {QStringLiteral("00.00.0000"), false},
        {QStringLiteral("  .  .    "), false},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("12.25.2010"), false},
        {QStringLiteral("2020.13.05"), false},
        {QStringLiteral("10.03.2015 25:00:00"), false},
        {QStringLiteral("1.3.85 ou 86"), false},
        {QStringLiteral("15031985"), false},
        {QStringLiteral("nasceu em 85"), false},
        {QStringLiteral("1º.03.1985"), false},
        {QStringLiteral("10.03.1985") + QString(300, u' '), true},
        {QStringLiteral("10.03.1985") + QString(300, u'x'), false},
    };
    TestDatabases dbs;
    TDateReading reading(dbs.Vantoro);
    int codigo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(reading.Reads(c.Text), c.Reads);
        bool inserted = true;
        try {
            TestDatabases::Exec(dbs.Vantoro,
                                QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, DT_NASCIMENTO) VALUES ('%1', %2)")
                                    .arg(++codigo)
                                    .arg(SqlLiteral::Text(c.Text)));
        } catch (const EDatabaseError&) {
            inserted = false;
        }
        EXPECT_EQ(inserted, c.Reads);
    }
}

// The usual forms cost no statement, another text one statement however often
// it comes; a failure that is no refusal of the text is raised.
TEST(DateReading, AsksTheDatabaseOncePerOddTextAndRaisesItsOtherFailures)
{
    TestDatabases dbs;
    dbs.Vantoro.Open();
    TDateReading reading(dbs.Vantoro);
    FaultPoint::Start();
    EXPECT_TRUE(reading.Reads(QStringLiteral("10.03.1985")));
    EXPECT_TRUE(reading.Reads(QStringLiteral("10.03.2015 14:25:36")));
    EXPECT_TRUE(reading.Reads(QStringLiteral("2020.05.13")));
    EXPECT_EQ(FaultPoint::Count(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reading.Reads(QStringLiteral("5.3.85")));
        EXPECT_FALSE(reading.Reads(QStringLiteral("31.02.1980")));
    }
    EXPECT_EQ(FaultPoint::Count(), 2);

    FaultPoint::Start(1);
    EXPECT_THROW(reading.Reads(QStringLiteral("6.3.85")), EDatabaseError);
    FaultPoint::Stop();
    EXPECT_TRUE(reading.Reads(QStringLiteral("6.3.85")));
}
