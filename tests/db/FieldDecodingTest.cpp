// Field values decoded from a column's description and its bytes, without a database.
#include <cstring>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "db/DatabaseError.h"
#include "db/FieldDecoding.h"
#include "db/UnderLocale.h"
#include "support/Fixtures.h"

namespace {

// Raw bytes of one column value, as a fetched row would hold them. Value() hands out a view into
// Data, with no pointer when Null, so the Bytes must stay alive while that view is used.
struct Bytes {
    std::vector<unsigned char> Data;
    bool Null = false;
    TColumnValue Value() const { return {Null, Null ? nullptr : Data.data(), unsigned(Data.size())}; }
};

// Copies the bytes of v as they lie in memory, so the size is sizeof v: an ISC_LONG given for an
// INT64 column yields 4 bytes, not 8.
template <typename T>
Bytes Of(T v)
{
    Bytes b;
    b.Data.resize(sizeof v);
    std::memcpy(b.Data.data(), &v, sizeof v);
    return b;
}

// Gives the text bytes without the terminating zero and without any length prefix, so a VARCHAR
// value here is just its characters and Size is their count.
Bytes Chars(const char* s)
{
    Bytes b;
    b.Data.assign(s, s + std::strlen(s));
    return b;
}

// A null value: Data stays empty and Value() passes no pointer.
Bytes Null()
{
    Bytes b;
    b.Null = true;
    return b;
}

ISC_TIMESTAMP Stamp(ISC_DATE date, ISC_TIME time)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = date;
    ts.timestamp_time = time;
    return ts;
}

TColumnDesc Column(unsigned type, int scale = 0, unsigned charSet = 0, int subType = 0)
{
    TColumnDesc c;
    c.Name = QStringLiteral("C");
    c.Type = type;
    c.Scale = scale;
    c.CharSet = charSet;
    c.SubType = subType;
    return c;
}

// NONE carries no code page. The cases expect valid UTF-8 to read as UTF-8 and other bytes as
// Windows-1252.
constexpr unsigned kNone = 0;
constexpr unsigned kUtf8 = 4;
constexpr unsigned kLatin1 = 21, kWin1252 = 53;  // what a connection speaking a code page receives
// Dates the server counts from 17 November 1858: 56366 is 15 March 2013 (41348 as a TDateTime).
constexpr ISC_DATE k15Mar2013 = 56366;
// This is 811 days before k15Mar2013, hence 41348 − 811 = 40537 as a TDateTime.
constexpr ISC_DATE k25Dec2010 = 55555;
// ISC_TIME counts ten-thousandths of a second, so a time of day is its seconds times this:
// 08:05:09 is 29109 × 10000.
constexpr ISC_TIME kTenThousandths = 10000;

using Decoding = UnderLocale;
// Every TEST_P below runs once for each entry of kLocales. The expected texts do not change with
// the locale, so the results may depend on fs alone.
INSTANTIATE_TEST_SUITE_P(Locales, Decoding, ::testing::ValuesIn(kLocales), LocaleName);

}  // namespace

// A scaled integer is divided by ten to the minus scale and printed with a decimal comma and no
// trailing zeros: 1234500 at scale −3 gives 1234,5, and 5 at scale 2 gives 500. A date counts its
// days from 30/12/1899, so server day 15017 is −1 and 06:00 on it is −1.25.
TEST_P(Decoding, EveryColumnKindGivesTheRegionalTextAndItsNumber)
{
    // A case without a number checks only its text. NULL cases expect an empty text and 0 from
    // both number readings.
    struct Case {
        const char* name;
        TColumnDesc column;
        Bytes value;
        QString text;
        std::optional<double> number;  // AsFloat; AsInteger is its nearest integer (a date's day)
    } cases[] = {
        {"SMALLINT", Column(SQL_SHORT), Of<ISC_SHORT>(1234), QStringLiteral("1234"), 1234},
        {"NUMERIC(4,2)", Column(SQL_SHORT, -2), Of<ISC_SHORT>(-5), QStringLiteral("-0,05"), -0.05},
        {"INTEGER", Column(SQL_LONG), Of<ISC_LONG>(-7), QStringLiteral("-7"), -7},
        {"NUMERIC(9,3)", Column(SQL_LONG, -3), Of<ISC_LONG>(1234500), QStringLiteral("1234,5"), 1234.5},
        {"NUMERIC(18,4)", Column(SQL_INT64, -4), Of<ISC_INT64>(123456789012345678LL),
         QStringLiteral("12345678901234,5678"), 12345678901234.5678},
        {"NUMERIC(15,2) zero", Column(SQL_INT64, -2), Of<ISC_INT64>(0), QStringLiteral("0"), 0},
        {"NUMERIC(15,2) cent", Column(SQL_INT64, -2), Of<ISC_INT64>(-1), QStringLiteral("-0,01"), -0.01},
        {"positive scale", Column(SQL_INT64, 2), Of<ISC_INT64>(5), QStringLiteral("500"), 500},
        {"FLOAT", Column(SQL_FLOAT), Of<float>(12.5f), QStringLiteral("12,5"), 12.5},
        {"FLOAT keeps its seven digits", Column(SQL_FLOAT), Of<float>(0.1f), QStringLiteral("0,1"), double(0.1f)},
        {"DOUBLE", Column(SQL_DOUBLE), Of<double>(1500.5), QStringLiteral("1500,5"), 1500.5},
        {"DOUBLE large", Column(SQL_DOUBLE), Of<double>(1e20), QStringLiteral("1E20"), 1e20},
        {"DOUBLE tiny", Column(SQL_DOUBLE), Of<double>(-0.000001), QStringLiteral("-1E-6"), -0.000001},
        {"TIMESTAMP", Column(SQL_TIMESTAMP), Of(Stamp(k15Mar2013, (14 * 3600 + 30 * 60 + 5) * kTenThousandths)),
         QStringLiteral("15/03/2013 14:30:05"), 41348 + (14 * 3600 + 30 * 60 + 5) / 86400.0},
        {"TIMESTAMP at midnight", Column(SQL_TIMESTAMP), Of(Stamp(k15Mar2013, 0)), QStringLiteral("15/03/2013"), 41348},
        {"TIMESTAMP before 1899", Column(SQL_TIMESTAMP), Of(Stamp(15017, 6 * 3600 * kTenThousandths)),
         QStringLiteral("29/12/1899 06:00:00"), -1.25},
        {"DATE", Column(SQL_TYPE_DATE), Of<ISC_DATE>(k25Dec2010), QStringLiteral("25/12/2010"), 40537},
        {"TIME", Column(SQL_TYPE_TIME), Of<ISC_TIME>((8 * 3600 + 5 * 60 + 9) * kTenThousandths),
         QStringLiteral("08:05:09"), (8 * 3600 + 5 * 60 + 9) / 86400.0},
        {"BOOLEAN true", Column(SQL_BOOLEAN), Of<FB_BOOLEAN>(1), QStringLiteral("True"), 1},
        {"BOOLEAN false", Column(SQL_BOOLEAN), Of<FB_BOOLEAN>(0), QStringLiteral("False"), 0},
        {"CHAR padding dropped", Column(SQL_TEXT, 0, kUtf8), Chars("S\xC3\xA3o   "), QStringLiteral("São"), {}},
        {"CHAR of blanks", Column(SQL_TEXT, 0, kUtf8), Chars("     "), QString(), {}},
        {"VARCHAR keeps its blanks", Column(SQL_VARYING, 0, kUtf8), Chars(" x "), QStringLiteral(" x "), {}},
        {"VARCHAR number", Column(SQL_VARYING, 0, kUtf8), Chars("12,5"), QStringLiteral("12,5"), 12.5},
        {"NONE holding UTF-8", Column(SQL_VARYING, 0, kNone), Chars("S\xC3\xA3o"), QStringLiteral("São"), {}},
        {"NONE holding Windows-1252",
         Column(SQL_VARYING, 0, kNone),
         Chars("S\xE3o \x93\x80\x94"),
         QStringLiteral("São “€”"),
         {}},
        {"CHAR NONE holding Windows-1252", Column(SQL_TEXT, 0, kNone), Chars("A\xE7\xFA  "), QStringLiteral("Açú"), {}},
        // the bytes of the code page, even where they would also be valid UTF-8
        {"VARCHAR of WIN1252",
         Column(SQL_VARYING, 0, kWin1252),
         Chars("S\xC3\xA3o \x80"),
         QStringLiteral("SÃ£o €"),
         {}},
        {"CHAR of ISO8859_1", Column(SQL_TEXT, 0, kLatin1), Chars("\xC3\xA3\x80 "), QStringLiteral("Ã£\u0080"), {}},
        {"text BLOB",
         Column(SQL_BLOB, 0, kUtf8, 1),
         Chars("linha 1\nlinha 2 \xC3\xA9"),
         QStringLiteral("linha 1\nlinha 2 é"),
         {}},
        {"text BLOB of charset NONE", Column(SQL_BLOB, 0, kNone, 1), Chars("Jo\xE3o"), QStringLiteral("João"), {}},
        {"NULL INTEGER", Column(SQL_LONG), Null(), QString(), 0},
        {"NULL NUMERIC", Column(SQL_INT64, -2), Null(), QString(), 0},
        {"NULL TIMESTAMP", Column(SQL_TIMESTAMP), Null(), QString(), 0},
        {"NULL VARCHAR", Column(SQL_VARYING, 0, kUtf8), Null(), QString(), 0},
        {"NULL BLOB", Column(SQL_BLOB, 0, kUtf8, 1), Null(), QString(), 0},
    };
    // One settings object serves every case; as the expected texts show, it writes a decimal comma
    // and dates day first.
    const TFormatSettings& fs = FormatSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // v points into c.value.Data, which outlives this iteration.
        const TColumnValue v = c.value.Value();
        EXPECT_EQ(FieldDecoding::ToString(c.column, v, fs), c.text);
        // Only cases that carry a number check ToFloat and ToInteger.
        if (c.number) {
            EXPECT_DOUBLE_EQ(FieldDecoding::ToFloat(c.column, v, fs), *c.number);
            const bool text = c.column.Type == SQL_VARYING;  // read as an integer only when it is one
            if (!text) {
                // A TIMESTAMP's integer is its day, cut toward zero (41348.604 gives 41348, not
                // 41349). Other kinds round to the nearest integer, so TIME 08:05:09, about 0.337,
                // gives 0.
                EXPECT_EQ(FieldDecoding::ToInteger(c.column, v, fs),
                          c.column.Type == SQL_TIMESTAMP ? qint64(std::trunc(*c.number)) : std::llround(*c.number));
            }
        }
    }
}

TEST_P(Decoding, DatesAndFailures)
{
    const TFormatSettings& fs = FormatSettings();
    EXPECT_DOUBLE_EQ(FieldDecoding::ToDateTime(Column(SQL_TYPE_DATE), Of<ISC_DATE>(k25Dec2010).Value(), fs), 40537);
    // A VARCHAR is parsed with fs: 25/12/2010 is 40537, and 08:00 adds 8/24, a third of a day.
    EXPECT_DOUBLE_EQ(FieldDecoding::ToDateTime(Column(SQL_VARYING, 0, kUtf8), Chars("25/12/2010 08:00").Value(), fs),
                     40537 + 8 / 24.0);
    // A NULL gives 0 rather than throwing.
    EXPECT_EQ(FieldDecoding::ToDateTime(Column(SQL_TIMESTAMP), Null().Value(), fs), 0);
    // Under fs's decimal comma, a point in the text is refused, whereas 12,5 reads as 12.5.
    EXPECT_THROW(FieldDecoding::ToFloat(Column(SQL_VARYING, 0, kUtf8), Chars("12.5").Value(), fs), EConvertError);
    // ToInteger refuses a text that is not a whole number.
    EXPECT_THROW(FieldDecoding::ToInteger(Column(SQL_VARYING, 0, kUtf8), Chars("41A").Value(), fs), EConvertError);
    // an ARRAY column is nothing the conversion reads: a clear error, not garbage
    EXPECT_THROW(FieldDecoding::ToString(Column(SQL_ARRAY), Of<ISC_QUAD>({}).Value(), fs), EDatabaseError);
    // fewer bytes than the type needs never read past them
    EXPECT_THROW(FieldDecoding::ToString(Column(SQL_INT64), Of<ISC_LONG>(1).Value(), fs), EDatabaseError);
}
