// Values bound in the order of their statement's "?" markers, each as the
// kind of literal it stands for: what they store, find and refuse must be
// what the same statement with its values written in as literals does.
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "db/AccessSettings.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlLiteral.h"
#include "db/StatementValues.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

namespace {

// One value as a literal and as the value bound in its place.
struct TValue {
    // The value written into the statement text, used when the statement is run without bound
    // values.
    QString Literal;
    // Appends the same value to a TStatementValues, so one TValue can drive both the literal run
    // and the bound run.
    std::function<void(TStatementValues&)> Add;
};

// Each helper captures its argument by value, so the lambda stays valid after the helper returns
// and can be called for every insert.
TValue Text(const QString& s)
{
    return {SqlLiteral::Text(s), [s](TStatementValues& v) { v.AddText(s); }};
}

TValue Number(double x)
{
    return {SqlLiteral::Float(x), [x](TStatementValues& v) { v.AddNumber(x); }};
}

TValue Integer(qint64 x)
{
    return {SqlLiteral::Integer(x), [x](TStatementValues& v) { v.AddInteger(x); }};
}

TValue Null()
{
    return {SqlLiteral::Null(), [](TStatementValues& v) { v.AddNull(); }};
}

// A dialect-1 database like the destination, with a column of each type a
// converter's value may meet, and a column of no character set.
class BoundValues : public ::testing::Test {
protected:
    // Every test starts on an ISO8859_1 database; tests that need another character set call
    // Create again.
    void SetUp() override { Create(QStringLiteral("ISO8859_1")); }

    // Closes the current connection and makes a new file each time; the incremented counter gives
    // it a fresh name, so SetUp makes t1.fb and a later Create makes t2.fb, t3.fb and so on.
    void Create(const QString& charset, const QString& codePage = {})
    {
        db.Close();
        path = CreateEmptyDatabase(dir.path(), QStringLiteral("t%1.fb").arg(++files), 1, charset);
        LoginTo(db, path);
        db.SetCodePageForNone(codePage);
        // Columns of very different range and scale (a 5-character CHAR, two NUMERIC precisions,
        // SMALLINT, INTEGER, a 10-character NONE column) let one value meet truncation, rounding
        // and overflow in different places.
        TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (K INTEGER, A VARCHAR(10), C CHAR(5), D DATE, "
                                               "N NUMERIC(15,2), E NUMERIC(9,2), F DOUBLE PRECISION, S SMALLINT, "
                                               "I INTEGER, V VARCHAR(40), X VARCHAR(10) CHARACTER SET NONE)"));
    }

    // What the row K = 1 holds after the insert (every column, numbers and
    // dates by their bits as well), or the error's text.
    QString Insert(const QStringList& columns, const std::vector<TValue>& values, bool bound)
    {
        // Each call uses its own transaction, which it rolls back at the end, so T is empty again
        // and K = 1 names only this call's row.
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        QString out;
        try {
            QStringList written;
            TStatementValues v;
            // Values are collected even on the literal run, where v is left unused, so both runs
            // walk the list the same way.
            for (const TValue& value : values) {
                written << (bound ? QStringLiteral("?") : value.Literal);
                value.Add(v);
            }
            q.SQL().SetText(QStringLiteral("INSERT INTO T (K, %1) VALUES (1, %2)")
                                .arg(columns.join(QStringLiteral(", ")), written.join(QStringLiteral(", "))));
            if (bound)
                q.ExecSQL(v);
            else
                q.ExecSQL();
            // X is read as OCTETS so the comparison sees the bytes that were stored, not a
            // conversion of them.
            q.SQL().SetText(
                QStringLiteral("SELECT A, C, D, N, E, F, S, I, V, CAST(X AS VARCHAR(10) CHARACTER SET "
                               "OCTETS) FROM T WHERE K = 1"));
            q.Open();
            // Only the first row is read; if the insert stored nothing, out stays empty.
            for (int i = 0; !q.Eof() && i < q.FieldCount(); ++i) {
                const TField& f = q.Fields(i);
                out += f.IsNull() ? QStringLiteral("<NULL>") : f.AsString();
                // Indexes 2, 3 and 5 are D, N and F in the SELECT list. Their doubles are appended
                // as raw hex bits, so a difference in the last bit shows even when AsString prints
                // both values alike.
                if (!f.IsNull() && (i == 2 || i == 3 || i == 5)) {
                    const double x = i == 2 ? f.AsDate() : f.AsFloat();
                    quint64 bits = 0;
                    std::memcpy(&bits, &x, sizeof bits);
                    out += QStringLiteral(" [%1]").arg(bits, 0, 16);
                }
                out += u'|';
            }
        } catch (const EDatabaseError& e) {
            // A failure anywhere replaces the partial text, so refusals compare by their message
            // as well.
            out = QStringLiteral("error: ") + e.Message();
        }
        t.Rollback();
        return out;
    }

    void ExpectSame(const QStringList& columns, const std::vector<TValue>& values)
    {
        QStringList literals;
        for (const TValue& v : values)
            literals << v.Literal;
        // The literal run goes first and sets the expectation; the failure message lists the
        // literals to identify the case.
        const QString asLiteral = Insert(columns, values, false);
        EXPECT_EQ(Insert(columns, values, true), asLiteral) << qPrintable(literals.join(QStringLiteral(", ")));
    }

    // The value into every column of the list, one at a time.
    void ExpectSameInEach(const QStringList& columns, const TValue& value)
    {
        for (const QString& c : columns)
            ExpectSame({c}, {value});
    }

    QTemporaryDir dir;
    int files = 0;
    QString path;
    TIBDatabase db;
};

// V is included so that numbers converted to text are compared as well.
const QStringList kNumberColumns = {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("F"),
                                    QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("V")};

}  // namespace

TEST_F(BoundValues, NumbersAreStoredToTheLastBitAsTheirLiterals)
{
    // The converters' numbers: at most 15 significant digits, any magnitude;
    // into a double, numbers of few digits and of a fixed point, and the
    // types that read the literal's exact decimal (rounding 2.675 up).
    std::mt19937_64 random(20240611);
    // Hand-picked cases come first: signed zero, binary-inexact decimals, halfway cents, SMALLINT
    // and INTEGER limits, extreme exponents and a subnormal.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  1.005,
                                  0.3,
                                  1e-5,
                                  9.999999999999999e-6,
                                  1e-6,
                                  1.23e-7,
                                  2.675,
                                  -2.675,
                                  2.665,
                                  1500.5,
                                  99.99,
                                  -0.01,
                                  1.0 / 3.0,
                                  1e15,
                                  9.99e22,
                                  123456789012345.0,
                                  -2.5e-300,
                                  1.5e300,
                                  6.87763276407792e-12,
                                  32767.5,
                                  -32768.5,
                                  2147483647.0,
                                  1e-320};
    // The fixed seed makes the random values the same on each run. With a mantissa in (-10, 10)
    // and an exponent from -14 to 18, magnitudes run up to about 1e19.
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-14, 18);
    for (int i = 0; i < 1500; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    // round(m * 1e5) / 100 keeps two decimals: m = 3.14159 gives 314159 / 100 = 3141.59, always
    // below 10000 in size.
    for (int i = 0; i < 300; ++i)  // money: cents
        values.push_back(std::round(mantissa(random) * 1e5) / 100);
    for (double x : values) {
        SCOPED_TRACE(SqlLiteral::Float(x).toStdString());
        // F and N go into one insert, so a single statement carries two bound values.
        ExpectSame({QStringLiteral("F"), QStringLiteral("N")}, {Number(x), Number(x)});
    }
    // Every tenth of the 1826 values, 183 in all, goes into the narrower columns one at a time,
    // because most of them overflow there and one failure would otherwise hide the others.
    for (size_t i = 0; i < values.size(); i += 10) {
        SCOPED_TRACE(SqlLiteral::Float(values[i]).toStdString());
        ExpectSameInEach({QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("V")},
                         Number(values[i]));
    }
    // 70000 and the INTEGER limits exceed SMALLINT, so S must refuse them just as its literal is
    // refused.
    for (qint64 x : {qint64(0), qint64(-5), qint64(32767), qint64(70000), qint64(2147483647), qint64(-2147483648)})
        ExpectSameInEach(kNumberColumns, Integer(x));
    // Not a number: refused either way.
    EXPECT_TRUE(Insert({QStringLiteral("F")}, {Number(std::nan(""))}, true).startsWith(QStringLiteral("error: ")));
}

TEST_F(BoundValues, DateTextsAreReadAsTheirLiterals)
{
    // Bound as text, a date is read by the server's own rules: two-digit
    // years, slashes (month first), month names, the special words.
    for (const char* date : {"15.03.2013", "2010.12.25", "31.12.2023 13:14:15", "29.02.2024", "01.01.0001", "9.3.38",
                             "9.3.88", "5/3/85", "25/12/2010", "1985-03-05", "12-MAR-2013", "TODAY", "tomorrow",
                             "YESTERDAY", "30.02.2023", "", "  /  /    ", "15.03.2013 25:00:00", "31.12.2020 10:30"}) {
        SCOPED_TRACE(date);
        // C holds only 5 characters, so longer date texts must fail there the same way in both
        // runs.
        ExpectSameInEach({QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("C")},
                         Text(QString::fromLatin1(date)));
    }
    // A day bound as a date rather than as text, compared with its date literal.
    ExpectSameInEach(
        {QStringLiteral("D"), QStringLiteral("V")},
        {SqlLiteral::Date(EncodeDate(2013, 3, 15)), [](TStatementValues& v) { v.AddDay(EncodeDate(2013, 3, 15)); }});
}

TEST_F(BoundValues, TextsAndNullAreStoredAsTheirLiterals)
{
    // The texts include quotes, trailing and leading blanks, a text of exactly 10 characters and
    // one of 11, € (not in ISO8859_1), and texts that look like numbers, which also go into F and
    // I.
    for (const QString& text :
         {QString(), QStringLiteral("D'Ávila"), QStringLiteral("ação  "), QStringLiteral("  lead"),
          QStringLiteral("1234567890"), QStringLiteral("1234567890   "), QStringLiteral("12345678901"),
          QStringLiteral("€ 5"), QStringLiteral("12"), QStringLiteral("1,5"), QStringLiteral("João \"N\" -- x")}) {
        SCOPED_TRACE(text.toStdString());
        ExpectSameInEach(
            {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("X")},
            Text(text));
    }
    ExpectSame({QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("D")}, {Null(), Null(), Null()});
    // An empty text beside a NULL, so the two are checked against their literals in the same
    // statement.
    ExpectSame({QStringLiteral("A"), QStringLiteral("C")}, {Text(QString()), Null()});
}

TEST_F(BoundValues, AColumnOfNoCharacterSetTakesTheBytesOfTheConnection)
{
    // Each pass creates a new database of character set NONE, first with no code page and then
    // with WIN1252.
    for (const QString& codePage : {QString(), QStringLiteral("WIN1252")}) {
        SCOPED_TRACE(codePage.toStdString());
        Create(QStringLiteral("NONE"), codePage);
        for (const QString& text : {QStringLiteral("João"), QStringLiteral("“aspas” – €"), QStringLiteral("ÇÃÕ"),
                                    QStringLiteral("0123456789"), QStringLiteral("ação ação ação")})
            ExpectSameInEach({QStringLiteral("A"), QStringLiteral("X")}, Text(text));
    }
}

TEST_F(BoundValues, ConditionsFindWhatTheirLiteralsFind)
{
    // This row is inserted and committed outside the test transactions, so every query below sees
    // it.
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (K, A, C, D, F) VALUES (1, 'SAO PAULO', 'SP', "
                                           "'15.03.2013', 2.5)"));
    struct Case {
        const char* column;
        TValue value;
    };
    // The cases cover trailing blanks, a different letter case, CHAR padding and a double that is
    // near but not equal to the stored value.
    const Case cases[] = {
        {"A", Text(QStringLiteral("SAO PAULO"))},  {"A", Text(QStringLiteral("SAO PAULO   "))},
        {"C", Text(QStringLiteral("SP"))},         {"A", Text(QStringLiteral("sao paulo"))},
        {"D", Text(QStringLiteral("15.03.2013"))}, {"F", Number(2.5)},
        {"F", Number(2.50000000000001)},           {"C", Text(QStringLiteral("SP "))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Literal.toStdString());
        QStringList found;
        // found[0] is the literal count and found[1] the bound count; only their equality is
        // checked, not which rows match.
        for (const bool bound : {false, true}) {
            TIBTransaction t(&db);
            TIBQuery q(&db);
            q.SetTransaction(&t);
            q.SQL().SetText(QStringLiteral("SELECT K FROM T WHERE %1 = %2")
                                .arg(QLatin1String(c.column), bound ? QStringLiteral("?") : c.value.Literal));
            TStatementValues v;
            c.value.Add(v);
            if (bound)
                q.Open(v);
            else
                q.Open();
            found << QString::number(q.RecordCount());
        }
        EXPECT_EQ(found.at(1), found.at(0));
    }
}

TEST_F(BoundValues, EachTextIsPreparedOnceForEveryValue)
{
    // Both statements share one transaction, so the select sees the rows inserted before it
    // without a commit.
    TIBTransaction t(&db);
    TIBQuery insert(&db), select(&db);
    insert.SetTransaction(&t);
    select.SetTransaction(&t);
    insert.SQL().SetText(QStringLiteral("INSERT INTO T (K, A, F, D) VALUES (?, ?, ?, ?)"));
    select.SQL().SetText(QStringLiteral("SELECT K FROM T WHERE A = ?"));
    // The counter is read before the loop; 50 passes run each of the two statements 50 times and
    // must prepare only twice.
    const quint64 before = AccessCounters().Prepared;
    TStatementValues v;
    for (int i = 0; i < 50; ++i) {
        v.Clear();
        v.AddInteger(i);
        // The name gets 0 to 2 trailing ç, so it differs in length and bytes: with i = 4 it is
        // "nome 4ç", F is 1.333…, and D is "5.01.2020".
        v.AddText(QStringLiteral("nome %1").arg(i) + QString(i, u'ç').left(i % 3));
        v.AddNumber(i / 3.0);
        // Odd passes bind NULL for D, so a NULL in a value list must not force a new prepare.
        if (i % 2)
            v.AddNull();
        else
            v.AddText(QStringLiteral("%1.01.2020").arg(i % 28 + 1));
        insert.ExecSQL(v);
        v.Clear();
        v.AddText(QStringLiteral("nome %1").arg(i) + QString(i, u'ç').left(i % 3));
        select.Open(v);
        // The names are distinct, so the first row found must be the one just inserted.
        ASSERT_FALSE(select.IsEmpty());
        EXPECT_EQ(select.Fields(0).AsInteger(), i);
    }
    EXPECT_EQ(AccessCounters().Prepared - before, 2u);
    // A text of named parameters wants them by name, and a positional one its values.
    insert.SQL().SetText(QStringLiteral("INSERT INTO T (K) VALUES (:K)"));
    // v still holds the single name text from the last select, yet named parameters are refused
    // when values come by position.
    EXPECT_THROW(insert.ExecSQL(v), EDatabaseError);
    insert.SQL().SetText(QStringLiteral("INSERT INTO T (K) VALUES (?)"));
    EXPECT_THROW(insert.ExecSQL(), EDatabaseError);
    v.Clear();
    // The number of values must match the number of markers: none for one "?" is refused.
    EXPECT_THROW(insert.ExecSQL(v), EDatabaseError);
    // Rolling back discards the 50 rows.
    t.Rollback();
}
