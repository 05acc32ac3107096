// Regional number and date texts, statement literals and named parameters.
#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "db/FormatSettings.h"
#include "db/SqlParams.h"
#include "db/SqlScript.h"
#include "db/UnderLocale.h"
#include "support/LiteralWriter.h"

// Numbers, dates and literals must come out the same whatever the process locale.
using RegionalText = UnderLocale;
// Runs every TEST_P of this suite once under each process locale in kLocales, so each expectation
// must hold under both the C locale and a decimal-comma locale.
INSTANTIATE_TEST_SUITE_P(Locales, RegionalText, ::testing::ValuesIn(kLocales), LocaleName);

TEST_P(RegionalText, FloatToStrGivesTheShortestFormUpToFifteenDigits)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {12.5, "12,5"},
        {-0.5, "-0,5"},
        {0.1 + 0.2, "0,3"},
        {1500.5, "1500,5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {0.0000125, "0,0000125"},
        {1.0 / 3.0, "0,333333333333333"},
        {-1234.5678, "-1234,5678"},
        {0.1f, "0,100000001490116"},
        {2.5e-7, "2,5E-7"},
        {-9.87654321e25, "-9,87654321E25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The expected texts use a comma even under the C locale, so FloatToStr must take its
        // separator from the program's settings. Fifteen significant digits turn 0.1+0.2
        // (0.30000000000000004) into 0,3, and 0.1f widened to double into 0,100000001490116. The
        // cases show 1e15, with sixteen digits, switching to exponent form.
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.text));
    }
}

TEST_P(RegionalText, StrToFloatReadsTheRegionalSeparatorOnly)
{
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("-3")), -3.0);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1,5E3")), 1500.0);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("+0,25")), 0.25);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("2,5e-3")), 0.0025);
    double dayWithTime = 0;
    // With day 40000 being 06/07/2009 (see below), 40000,5 is noon of that day.
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("40000,5"), dayWithTime));  // a date typed as a day number
    EXPECT_DOUBLE_EQ(dayWithTime, 40000.5);
    TFormatSettings point = FormatSettings();
    point.DecimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("12.5"), point), 12.5);
    // Only the configured separator is accepted: once it is a point, the comma text is rejected.
    EXPECT_THROW(StrToFloat(QStringLiteral("12,5"), point), EConvertError);
    // These are blank input, thousands grouping, trailing letters, overflow, a doubled sign or
    // separator, and an exponent with no mantissa; each must throw rather than yield a partial
    // number.
    for (const char* bad : {"", "  ", "1.5", "1.234,56", "abc", "12,5x", "nan", "0x10", "1e999", "+-1", "1,,5", "e5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToFloat(QString::fromUtf8(bad)), EConvertError);
    }
    // Leading zeros are read as decimal, not as an octal prefix.
    EXPECT_EQ(StrToInt(QStringLiteral("00041")), 41);
    EXPECT_THROW(StrToInt(QStringLiteral("41A")), EConvertError);
}

TEST_P(RegionalText, DateTextsFollowTheRegionalSettings)
{
    const TDateTime d = EncodeDate(2009, 7, 6);
    EXPECT_DOUBLE_EQ(d, 40000.0);
    EXPECT_EQ(DateToStr(d), QStringLiteral("06/07/2009"));
    // With no time fraction, DateTimeToStr prints only the date.
    EXPECT_EQ(DateTimeToStr(d), QStringLiteral("06/07/2009"));
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2013, 3, 15, 14, 30, 5)), QStringLiteral("15/03/2013 14:30:05"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("DD/MM/YYYY"), 40000.0), QStringLiteral("06/07/2009"));
    // After hh, mm is expected to give minutes (04), not the month (01).
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm"), EncodeDateTime(2000, 1, 2, 3, 4, 0)), QStringLiteral("03:04"));

    TFormatSettings dashes = FormatSettings();
    dashes.DateSeparator = u'-';
    EXPECT_EQ(DateToStr(d, dashes), QStringLiteral("06-07-2009"));

    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("31/12/2020")), EncodeDate(2020, 12, 31));
    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("1/2/1900")), EncodeDate(1900, 2, 1));
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("15/03/2013 14:30")), EncodeDateTime(2013, 3, 15, 14, 30, 0));
    for (const char* bad :
         {"", "31/02/2020", "2020-12-31", "31.12.2020", "abc", "31/12/2020 xx", "31/12/", "31/12/2020 10:"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToDate(QString::fromUtf8(bad)), EConvertError);
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(bad)), EConvertError);
    }
    // Before 1899 the fraction still counts forward from midnight.
    const TDateTime early = EncodeDateTime(1899, 12, 29, 6, 0, 0);
    // Day 0 is 30/12/1899, so -1.25 is day -1 (29/12/1899) plus 0.25 of a day, which is 06:00.
    EXPECT_DOUBLE_EQ(early, -1.25);
    EXPECT_EQ(DateTimeToStr(early), QStringLiteral("29/12/1899 06:00:00"));
    // The time of day to the second, never rounded into the next day: the
    // database's last tenth of a millisecond, and a fraction after midnight.
    const TDateTime ultimo = EncodeDate(2019, 12, 31) + 863999999.0 / 864000000.0;
    // Seconds are truncated; rounding would print 01/01/2020 00:00:00.
    EXPECT_EQ(DateTimeToStr(ultimo), QStringLiteral("31/12/2019 23:59:59"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss.zzz"), ultimo),
              QStringLiteral("31/12/2019 23:59:59.999"));
    // One tenth of a millisecond after midnight is below a second, so it still prints as a date
    // with no time.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2021, 6, 15) + 1.0 / 864000000.0), QStringLiteral("15/06/2021"));
}

// A two-digit year is read in the century within 50 years of this year; at
// exactly 50 years the future wins.
TEST(TwoDigitYears, TheTurningPointIsFiftyYearsAhead)
{
    const int now = QDate::currentDate().year();
    for (const int ahead : {49, 50, 51}) {
        SCOPED_TRACE(ahead);
        // The year is zero-padded to two digits. For year N, ahead 50 must read as N+50, while
        // ahead 51 falls back to N+51-100.
        const QString text = QStringLiteral("01/01/%1").arg((now + ahead) % 100, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(ToQDate(StrToDate(text)).year(), ahead <= 50 ? now + ahead : now + ahead - 100);
    }
}

TEST_P(RegionalText, SqlLiteralValuesCannotEscapeTheirLiteral)
{
    // Each quote is doubled, so injected text stays inside one literal.
    EXPECT_EQ(SqlLiteral::Text(QStringLiteral("D'Avila")), QStringLiteral("'D''Avila'"));
    EXPECT_EQ(SqlLiteral::Text(QStringLiteral("x' OR '1'='1")), QStringLiteral("'x'' OR ''1''=''1'"));
    EXPECT_EQ(SqlLiteral::Text(QString()), QStringLiteral("''"));
    // Numeric literals always use a point, whatever the locale or regional settings.
    EXPECT_EQ(SqlLiteral::Float(1500.5), QStringLiteral("1500.5"));
    EXPECT_EQ(SqlLiteral::Float(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(SqlLiteral::Float(0.000001), QStringLiteral("1E-6"));
    EXPECT_EQ(SqlLiteral::Float(-2.5e20), QStringLiteral("-2.5E20"));
    EXPECT_EQ(SqlLiteral::Float(12), QStringLiteral("12"));
    EXPECT_EQ(SqlLiteral::Integer(-42), QStringLiteral("-42"));
    EXPECT_EQ(SqlLiteral::Null(), QStringLiteral("NULL"));
    // Dates are written as quoted dd.mm.yyyy and the time of day is dropped.
    EXPECT_EQ(SqlLiteral::Date(EncodeDateTime(2013, 3, 15, 14, 30, 0)), QStringLiteral("'15.03.2013'"));
}

TEST(NamedParams, FoundOutsideLiteralsAndComments)
{
    struct Case {
        const char* sql;
        const char* text;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a", "SELECT * FROM T WHERE A = ?", {"A"}},
        {"INSERT INTO T VALUES (:X, :y, :X)", "INSERT INTO T VALUES (?, ?, ?)", {"X", "Y", "X"}},
        {"SELECT ':NOT' FROM T WHERE B = :b", "SELECT ':NOT' FROM T WHERE B = ?", {"B"}},
        {"SELECT 'it''s :no' FROM T", "SELECT 'it''s :no' FROM T", {}},
        {"VALUES (\"N\", \":no\", :P_1$)", "VALUES (\"N\", \":no\", ?)", {"P_1$"}},
        {"SELECT 1 -- :no\nFROM T /* :no */ WHERE :yes = 1", "SELECT 1 -- :no\nFROM T /* :no */ WHERE ? = 1", {"YES"}},
        {"SELECT '10:30' FROM T", "SELECT '10:30' FROM T", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each :name outside quotes and comments becomes ?. Names are upper-cased, may hold _, $
        // and digits, and repeats are kept in order, so parameters bind by position. '10:30' is
        // left untouched.
        const TParsedSql p = ParseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.Names, c.names);
    }
}

TEST(SqlScript, SplitsOnTheTerminatorInForce)
{
    // SET TERM lines switch the terminator and are not returned. Comments are dropped, terminators
    // are stripped, and semicolons inside literals or under another terminator do not split.
    const QStringList s =
        SplitSqlScript(QStringLiteral("-- a comment; with a semicolon\n"
                                      "CREATE TABLE T (A VARCHAR(5) DEFAULT ';');\n"
                                      "SET TERM ^ ;\n"
                                      "CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 'a;b'; END^\n"
                                      "SET TERM ; ^\n"
                                      "INSERT INTO T VALUES ('it''s;');"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE T (A VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(s[1], QStringLiteral("CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 'a;b'; END"));
    EXPECT_EQ(s[2], QStringLiteral("INSERT INTO T VALUES ('it''s;')"));
}
