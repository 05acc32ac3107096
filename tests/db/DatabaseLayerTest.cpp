// The database access layer against real embedded databases.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "db/DatabaseError.h"
#include "db/FormatSettings.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/UnderLocale.h"
#include "support/Fixtures.h"
#include "support/LiteralWriter.h"
#include "support/TestFiles.h"

namespace {

// A scratch destination-like database (dialect 1) with one table of every kind we read.
class Layer : public ::testing::Test {
protected:
    // Each test of the fixture starts from an empty table T in a fresh dialect-1 ISO8859_1
    // database, already logged into, with one column of each type the tests read: integer,
    // varchar, char, date, numeric and double.
    void SetUp() override
    {
        // The arguments are the folder, the file name, the SQL dialect (1, under which double
        // quotes delimit text, as the first test checks) and the database's default character set.
        path = CreateEmptyDatabase(dir.path(), QStringLiteral("t.fb"), 1, QStringLiteral("ISO8859_1"));
        LoginTo(db, path);
        TestDatabases::Exec(
            db,
            QStringLiteral(
                "CREATE TABLE T (ID INTEGER, A VARCHAR(40), C CHAR(5), D DATE, N NUMERIC(15,2), F DOUBLE PRECISION)"));
    }
    // Members are destroyed in reverse order of declaration, so tr goes first, then db, and the
    // temporary folder holding the database file is removed last. tr's initializer also needs db
    // to be built first, which this order guarantees.
    QTemporaryDir dir;
    QString path;
    TIBDatabase db;
    // Queries on db that name no transaction of their own run in this one; the tests below watch
    // it through InTransaction.
    TIBTransaction tr{&db};
};

// The same, run once under every process locale of kLocales.
class RegionalLayer : public Layer, public ::testing::WithParamInterface<const char*> {
protected:
    // The locale is switched before the base SetUp, so the database is created, logged into and
    // filled under the locale being tested. If the switch fails, the assertion ends the test
    // before any database work.
    void SetUp() override
    {
        ASSERT_TRUE(locale.Switch(GetParam()));
        Layer::SetUp();
    }
    // Puts the process locale back, so tests that follow in the same process run under the locale
    // they started with.
    void TearDown() override { locale.Restore(); }
    ScopedProcessLocale locale;
};
// Runs every RegionalLayer test once for each entry of kLocales, with LocaleName naming each
// instance.
INSTANTIATE_TEST_SUITE_P(Locales, RegionalLayer, ::testing::ValuesIn(kLocales), LocaleName);

using RegionalLiterals = UnderLocale;
// The literal test below is instantiated over the same locales through the UnderLocale fixture.
INSTANTIATE_TEST_SUITE_P(Locales, RegionalLiterals, ::testing::ValuesIn(kLocales), LocaleName);

}  // namespace

// In dialect 1 the double-quoted "N" is stored as the text N, not read as a column name. The
// lower-case "a" passed to FieldByName also finds column A.
TEST_F(Layer, DialectOneReadsDoubleQuotesAsText)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID, A) VALUES (1, \"N\")"));
    q.ExecSQL();
    EXPECT_EQ(db.SQLDialect(), 1);
    q.SQL().SetText(QStringLiteral("SELECT A FROM T WHERE ID = 1"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("N"));
}

// A COMMIT sent as an ordinary statement ends tr. The next statement starts a new transaction
// without being asked, so the later Rollback undoes only row 2, and row 1 stays.
TEST_F(Layer, CommitStatementEndsTheTransactionAndTheNextStatementStartsANewOne)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    q.ExecSQL();
    EXPECT_TRUE(tr.InTransaction());
    q.SQL().SetText(QStringLiteral("Commit;"));
    q.ExecSQL();
    EXPECT_FALSE(tr.InTransaction());

    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    q.ExecSQL();  // starts a new transaction by itself
    EXPECT_TRUE(tr.InTransaction());
    // Only the insert of ID 2 is undone; ID 1 was committed by the statement above.
    tr.Rollback();
    EXPECT_EQ(TestDatabases::Column(db, QStringLiteral("SELECT ID FROM T")), QStringList{QStringLiteral("1")});

    // a prepared statement outlives the commit that ended its transaction
    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    // q's text is set once, and q runs again after a separate query c has committed the
    // transaction its first run used. The second run must still succeed without the text being set
    // again.
    for (int id : {3, 4}) {
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        q.ExecSQL();
        TIBQuery c(&db);
        c.SQL().SetText(QStringLiteral("COMMIT"));
        c.ExecSQL();
    }
    // Three rows: 1 from the first commit, then 3 and 4 from the loop.
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("T")), 3);
}

// Parameter names bind whatever their case. The text value holds a quote and ":x", which travel as
// data, not as a parameter. D reads back as "31/12/2020", and N = 1234.5 in a NUMERIC(15,2) reads
// back as "1234,5", with the trailing zero dropped.
TEST_F(Layer, NamedParametersBindByNameWithoutRegardToCase)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID, A, D, N, F) VALUES (:Id, :TEXTO, :d, :n, :f)"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(7);
    q.ParamByName(QStringLiteral("texto")).SetAsString(QStringLiteral("São João d'Oeste: ':x'"));
    q.ParamByName(QStringLiteral("D")).SetAsDate(EncodeDate(2020, 12, 31));
    q.ParamByName(QStringLiteral("N")).SetAsFloat(1234.5);
    q.ParamByName(QStringLiteral("F")).SetAsString(QStringLiteral("2.25"));  // the server reads it
    q.ExecSQL();
    // An unknown parameter name throws instead of returning something empty.
    EXPECT_THROW(q.ParamByName(QStringLiteral("NOPE")), EDatabaseError);

    // :A and :A2 share a prefix, yet each binds on its own, and the row found is the one inserted
    // above.
    q.SQL().SetText(QStringLiteral("SELECT ID, A, D, N, F FROM T WHERE A = :A AND ID = :A2"));
    q.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("São João d'Oeste: ':x'"));
    q.ParamByName(QStringLiteral("a2")).SetAsInteger(7);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 7);
    EXPECT_EQ(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("31/12/2020"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsString(), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("F")).AsFloat(), 2.25);
}

// Row 1 holds '' and row 2 holds NULL. Both give an empty AsString, so only IsNull tells them
// apart. A NULL numeric reads as 0 through AsInteger and as 0.0 through AsFloat.
TEST_F(Layer, NullIsNotTheEmptyText)
{
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, A) VALUES (1, '')"));
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, A) VALUES (2, NULL)"));
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT ID, A, N FROM T ORDER BY ID"));
    q.Open();
    EXPECT_FALSE(q.FieldByName(QStringLiteral("A")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("A")).AsString(), QString());
    q.Next();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("A")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("A")).AsString(), QString());
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsFloat(), 0.0);

    // every column of an empty result is NULL
    q.SQL().SetText(QStringLiteral("SELECT ID, A FROM T WHERE ID < 0"));
    // A query that returns no rows is both IsEmpty and Eof, and its fields still exist and read as
    // NULL. FindField returns nullptr for an unknown name, where FieldByName throws.
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("A")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsString(), QString());
    EXPECT_EQ(q.FindField(QStringLiteral("nope")), nullptr);
}

// Whatever the process locale, AsString gives dates as dd/mm/yyyy and numbers with a decimal comma
// and no trailing zeros: 12.50 gives "12,5", -0.05 gives "-0,05", and 1500 gives "1500". A
// dialect-1 DATE keeps a time, which is shown only when it is not midnight.
TEST_P(RegionalLayer, AsStringGivesTheRegionalForms)
{
    // Dialect-1 date literals here are written day.month.year; the second row adds a time of day.
    TestDatabases::Exec(db,
                        QStringLiteral("INSERT INTO T (ID, D, N, F, C) VALUES (1, '15.03.2013', 12.50, 0.1, 'ab')"));
    TestDatabases::Exec(db,
                        QStringLiteral("INSERT INTO T (ID, D, N, F) VALUES (2, '31.12.2023 13:14:15', -0.05, 1500)"));
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT D, N, F, C, CAST(N AS NUMERIC(9,3)) AS S FROM T ORDER BY ID"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("15/03/2013"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsString(), QStringLiteral("12,5"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("F")).AsString(), QStringLiteral("0,1"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("C")).AsString(), QStringLiteral("ab"));  // CHAR padding dropped
    // AsDate returns the same day value that EncodeDate builds, so the two compare as doubles.
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("D")).AsDate(), EncodeDate(2013, 3, 15));
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("31/12/2023 13:14:15"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsString(), QStringLiteral("-0,05"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("F")).AsString(), QStringLiteral("1500"));

    // dialect 3: a scaled numeric arrives as a scaled integer
    const QString p3 = CreateEmptyDatabase(dir.path(), QStringLiteral("d3.fdb"), 3, QStringLiteral("WIN1252"));
    TIBDatabase d3;
    TIBTransaction t3(&d3);
    d3.SetDatabaseName(p3);
    TIBQuery q3(&d3);
    q3.SQL().SetText(QStringLiteral(
        "SELECT CAST(1234.50 AS NUMERIC(15,2)) AS N, CAST(-7 AS NUMERIC(15,4)) AS M, "
        "CAST('2010-12-25' AS DATE) AS D, CAST('2010-12-25 08:00:00' AS TIMESTAMP) AS TS FROM RDB$DATABASE"));
    q3.Open();
    EXPECT_EQ(q3.FieldByName(QStringLiteral("N")).AsString(), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(q3.FieldByName(QStringLiteral("N")).AsFloat(), 1234.5);
    EXPECT_EQ(q3.FieldByName(QStringLiteral("M")).AsString(), QStringLiteral("-7"));
    EXPECT_EQ(q3.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("25/12/2010"));
    EXPECT_EQ(q3.FieldByName(QStringLiteral("TS")).AsString(), QStringLiteral("25/12/2010 08:00:00"));

    // single and double precision columns, and numbers bound as parameters
    t3.Commit();
    // The table is created after the reading transaction was committed, and the later writes go
    // through a bound-parameter insert.
    TestDatabases::Exec(d3, QStringLiteral("CREATE TABLE R (S FLOAT, D DOUBLE PRECISION)"));
    TIBQuery w(&d3);
    w.SQL().SetText(QStringLiteral("INSERT INTO R (S, D) VALUES (:S, :D)"));
    // S is a single-precision FLOAT; 12.5 is exact in it and reads back as "12,5".
    w.ParamByName(QStringLiteral("S")).SetAsFloat(12.5);
    w.ParamByName(QStringLiteral("D")).SetAsFloat(-1234.5678);
    w.ExecSQL();
    q3.SQL().SetText(QStringLiteral("SELECT S, D, CAST(0.1 AS FLOAT) AS T FROM R"));
    q3.Open();
    EXPECT_EQ(q3.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("12,5"));
    EXPECT_EQ(q3.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("-1234,5678"));
    EXPECT_EQ(q3.FieldByName(QStringLiteral("T")).AsString(), QStringLiteral("0,1"));  // the digits a FLOAT holds
    EXPECT_DOUBLE_EQ(q3.FieldByName(QStringLiteral("D")).AsFloat(), -1234.5678);
    t3.Commit();
}

// After Last, RecordCount gives all 5 rows and the current row is ID 5. First rewinds to ID 1 for
// the walk.
TEST_F(Layer, RowsCanBeCountedRewoundAndWalked)
{
    for (int i = 1; i <= 5; ++i)
        TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID) VALUES (%1)").arg(i));
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    q.Open();
    q.Last();
    EXPECT_EQ(q.RecordCount(), 5);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 5);
    q.First();
    QStringList seen;
    for (; !q.Eof(); q.Next())
        seen << q.FieldByName(QStringLiteral("ID")).AsString();
    EXPECT_EQ(seen.join(u','), QStringLiteral("1,2,3,4,5"));
    // Next past the end keeps Eof set and leaves the last row readable, so ID still gives 5.
    q.Next();  // past the end stays there
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 5);
}

// The error message keeps the server's lines joined by newlines, as "Column unknown\n-NOPE" shows,
// and SqlCode carries -206.
TEST_F(Layer, FailuresCarryTheServersFullText)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT NOPE FROM T"));
    try {
        q.Open();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Column unknown\n-NOPE"))) << e.what();
        EXPECT_EQ(e.SqlCode(), -206);
    }
    q.SQL().SetText(QStringLiteral("SELECT ID FROM T"));
    q.Open();
    EXPECT_THROW(q.FieldByName(QStringLiteral("NOPE")), EDatabaseError);

    // 41 characters into the VARCHAR(40) column A fail with the server's truncation text.
    q.SQL().SetText(QStringLiteral("INSERT INTO T (A) VALUES ('%1')").arg(QString(41, u'x')));
    try {
        q.ExecSQL();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("string right truncation"))) << e.what();
    }

    // Opening a file that does not exist throws with both the open error and the system's reason,
    // and leaves the connection detached.
    TIBDatabase missing;
    missing.SetDatabaseName(dir.filePath(QStringLiteral("missing.fb")));
    try {
        missing.Open();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("I/O error during \"open\" operation"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("No such file or directory"))) << e.what();
    }
    EXPECT_FALSE(missing.Connected());
    EXPECT_FALSE(missing.TestConnected());
}

// A 100000-byte file of 'x' is not a database. Opening it throws, leaves nothing connected, and a
// query's automatic attach fails the same way.
TEST_F(Layer, AFileThatIsNotADatabaseFailsCleanly)
{
    const QString junk = dir.filePath(QStringLiteral("notes.fb"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    TIBDatabase other;
    TIBTransaction t(&other);
    other.SetDatabaseName(junk);
    EXPECT_THROW(other.Open(), EDatabaseError);
    EXPECT_FALSE(other.Connected());
    EXPECT_FALSE(other.TestConnected());
    TIBQuery q(&other);
    q.SQL().SetText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    EXPECT_THROW(q.Open(), EDatabaseError);  // Open tries to attach by itself, and fails the same way

    // An empty database name is also refused by Open.
    other.SetDatabaseName(QString());
    EXPECT_THROW(other.Open(), EDatabaseError);
}

// After Close, opening a query both attaches db and starts tr.
TEST_F(Layer, OpenAndExecAttachAndStartByThemselves)
{
    db.Close();
    EXPECT_FALSE(db.Connected());
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM T"));
    q.Open();
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(tr.InTransaction());
    EXPECT_TRUE(db.TestConnected());

    // detaching rolls back what was not committed
    TIBQuery w(&db);
    w.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    w.ExecSQL();
    // The insert was never committed, so closing the connection rolls it back and Count finds 0
    // rows.
    db.Close();
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("T")), 0);
}

TEST(Charsets, AccentsSurviveEveryCharacterSet)
{
    QTemporaryDir dir;
    // A WIN1252 dialect-3 database. W takes the default set, L declares ISO8859_1 and N declares
    // none, so N stores raw bytes.
    const QString path = CreateEmptyDatabase(dir.path(), QStringLiteral("c.fdb"), 3, QStringLiteral("WIN1252"));
    TIBDatabase db;
    TIBTransaction tr(&db);
    db.SetDatabaseName(path);
    TestDatabases::Exec(
        db, QStringLiteral("CREATE TABLE T (ID INTEGER, W VARCHAR(20), L VARCHAR(20) CHARACTER SET ISO8859_1, "
                           "N VARCHAR(20) CHARACTER SET NONE)"));
    // Legacy data in a NONE column: the bytes as the old program wrote them.
    TestDatabases::Exec(
        db,
        QStringLiteral("INSERT INTO T VALUES (1, 'Conceição', 'Açaí', x'53E36F204A6FE36F')"));   // Windows-1252 bytes
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, N) VALUES (2, x'53C3A36F')"));    // UTF-8 bytes
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, N) VALUES (3, x'93615C9480')"));  // curly quotes, euro
    // Each column must read back as the text that was written. In N, the expectations for IDs 1
    // and 2 show that bytes in the two encodings noted above both become text.
    const QStringList w = TestDatabases::Column(db, QStringLiteral("SELECT W FROM T WHERE ID = 1"));
    EXPECT_EQ(w.value(0), QStringLiteral("Conceição"));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT L FROM T WHERE ID = 1")), QStringLiteral("Açaí"));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT N FROM T WHERE ID = 1")), QStringLiteral("São João"));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT N FROM T WHERE ID = 2")), QStringLiteral("São"));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT N FROM T WHERE ID = 3")),
              QString::fromUtf8("\u201Ca\\\u201D\u20AC"));
}

// A database that declares no character set is spoken to in the code page
// chosen for it: its columns of no set receive one byte per character (a
// value as wide as its column fits), typed columns are transliterated by the
// server, and what the code page lacks is refused before it is sent.
TEST(Charsets, ADatabaseOfNoCharacterSetIsWrittenInItsCodePage)
{
    QTemporaryDir dir;
    // A dialect-1 database whose default character set is NONE.
    const QString path = CreateEmptyDatabase(dir.path(), QStringLiteral("n.fb"), 1, QStringLiteral("NONE"));
    TIBDatabase db;
    TIBTransaction tr(&db);
    LoginTo(db, path);
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (ID INTEGER, N VARCHAR(60), C CHAR(4), "
                                           "L VARCHAR(10) CHARACTER SET ISO8859_1, U VARCHAR(10) CHARACTER SET UTF8)"));
    // With no code page chosen, the connection reports UTF8, and DefaultCharacterSet gives the
    // database's declared NONE.
    EXPECT_TRUE(db.CharacterSet().IsUtf8());  // without a code page, as always
    EXPECT_EQ(db.DefaultCharacterSet(), QStringLiteral("NONE"));
    // The connection is closed before the code page is set. The ExecSQL below attaches again, and
    // CharacterSet then reports WIN1252.
    db.Close();

    db.SetCodePageForNone(QStringLiteral("win1252"));
    const QString largo = QStringLiteral("Ação à beira-mar, Conceição, São João, Três Corações, Piauí!");
    // Exactly 60 characters, the width of N. At one byte per character it fits, which the
    // OCTET_LENGTH check below confirms as 60.
    ASSERT_EQ(largo.size(), 60);
    TIBQuery q(&db);
    // 'Açú' in CHAR(4) is padded to "Açú " in the result below. U, declared UTF8, receives
    // characters the server transliterates from the connection's WIN1252.
    q.SQL().SetText(QStringLiteral("INSERT INTO T VALUES (1, 'João', 'Açú', 'Açaí', '€ “x”')"));  // literals
    q.ExecSQL();
    EXPECT_EQ(db.CharacterSet().Name(), QStringLiteral("WIN1252"));
    q.SQL().SetText(QStringLiteral("INSERT INTO T (ID, N, C) VALUES (2, :N, :C)"));  // bound
    q.ParamByName(QStringLiteral("N")).SetAsString(largo);
    q.ParamByName(QStringLiteral("C")).SetAsString(QStringLiteral("Ção"));
    q.ExecSQL();
    // These characters are not in Windows-1252. The error names the first one with its code point
    // and names the code page, and the row is not written.
    q.ParamByName(QStringLiteral("N")).SetAsString(QStringLiteral("日本"));
    try {
        q.ExecSQL();
        ADD_FAILURE() << "a character Windows-1252 lacks was sent";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"日\" (U+65E5)"))) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("WIN1252"))) << qPrintable(e.Message());
    }
    // Commits rows 1 and 2; the refused third attempt added nothing.
    tr.Commit();
    // Row 2 left L and U NULL, and COALESCE turns them into empty text between the bars.
    EXPECT_EQ(TestDatabases::Column(db, QStringLiteral("SELECT N || '|' || C || '|' || COALESCE(L, '') || '|' || "
                                                       "COALESCE(U, '') FROM T ORDER BY ID")),
              (QStringList{QStringLiteral("João|Açú |Açaí|€ “x”"), largo + QStringLiteral("|Ção ||")}));
    db.Close();

    // The bytes as stored, through a connection that speaks UTF8.
    TIBDatabase utf8;
    // This connection sets no code page. OCTET_LENGTH shows that row 1's N holds 4 bytes for
    // "João", one per character. The cast to OCTETS compares row 1's bytes with the literal, so
    // row 2 gives 0.
    utf8.SetDatabaseName(path);
    EXPECT_EQ(TestDatabases::Column(
                  utf8, QStringLiteral("SELECT OCTET_LENGTH(N) || ' ' || OCTET_LENGTH(C) || ' ' || "
                                       "IIF(CAST(N AS VARCHAR(60) CHARACTER SET OCTETS) = x'4A6FE36F', 1, 0) "
                                       "FROM T ORDER BY ID")),
              (QStringList{QStringLiteral("4 4 1"), QStringLiteral("60 4 0")}));
    // The UTF8 column read through a UTF8 connection gives back the text the WIN1252 connection
    // sent.
    EXPECT_EQ(TestDatabases::Scalar(utf8, QStringLiteral("SELECT U FROM T WHERE ID = 1")), QStringLiteral("€ “x”"));
    utf8.Close();

    // A database that declares its set is spoken to in UTF8, code page or not.
    const QString typed = CreateEmptyDatabase(dir.path(), QStringLiteral("l.fb"), 1, QStringLiteral("ISO8859_1"));
    TIBDatabase latin;
    latin.SetDatabaseName(typed);
    latin.SetCodePageForNone(QStringLiteral("WIN1252"));
    latin.Open();
    EXPECT_TRUE(latin.CharacterSet().IsUtf8());
    EXPECT_EQ(latin.DefaultCharacterSet(), QStringLiteral("ISO8859_1"));

    // Only code pages the program can write.
    for (const char* name : {"UTF8", "WIN1251", "x"}) {
        try {
            latin.SetCodePageForNone(QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Use WIN1252, ISO8859_1 ou ASCII.")))
                << qPrintable(e.Message());
        }
    }
    // The refused calls left the earlier WIN1252 setting in place.
    EXPECT_EQ(latin.CodePageForNone(), QStringLiteral("WIN1252"));
}

// Asked to, a connection speaks a database's declared code page: its texts
// read as through UTF8 (the server hands them over as stored); a database of
// UTF8 or of no character set is spoken to as without it.
TEST(Charsets, ADatabaseCanBeSpokenToInTheCodePageItDeclares)
{
    QTemporaryDir dir;
    const QString texto = QStringLiteral("Ação, Conceição, Piauí ÿ");
    // For each declared set, the data is written and read through a plain UTF8 connection, then
    // read again through one that uses the declared code page. ISO8859_1 and WIN1252 are spoken as
    // themselves; UTF8 and NONE fall back to UTF8.
    for (const char* declared : {"ISO8859_1", "WIN1252", "UTF8", "NONE"}) {
        SCOPED_TRACE(declared);
        const QString path = CreateEmptyDatabase(dir.path(), QString::fromLatin1(declared) + QStringLiteral(".fb"), 1,
                                                 QString::fromLatin1(declared));
        TIBDatabase utf8;
        utf8.SetDatabaseName(path);
        TestDatabases::Exec(utf8, QStringLiteral("CREATE TABLE T (N VARCHAR(30), C CHAR(30))"));
        TestDatabases::Exec(utf8, QStringLiteral("INSERT INTO T VALUES ('%1', '%1')").arg(texto));
        // Rows joins each row's columns with '|', as the final check shows. The CHAR(30) padding
        // is not in the text read back.
        const QStringList lido = TestDatabases::Rows(utf8, QStringLiteral("SELECT N, C FROM T"));
        utf8.Close();

        TIBDatabase proprio;
        proprio.SetDatabaseName(path);
        proprio.SetDeclaredCodePage(true);
        proprio.Open();
        const QString fala = QString::fromLatin1(declared);
        EXPECT_EQ(proprio.CharacterSet().Name(), fala == QLatin1String("ISO8859_1") || fala == QLatin1String("WIN1252")
                                                     ? fala
                                                     : QStringLiteral("UTF8"));
        // Both connections must read identical rows.
        EXPECT_EQ(TestDatabases::Rows(proprio, QStringLiteral("SELECT N, C FROM T")), lido);
        EXPECT_EQ(lido, QStringList{texto + u'|' + texto});
    }
}

// Each tricky text holds a quote, a comment marker, a semicolon or a parameter-like ":PARAM".
// Built through SqlLiteral::Text, each must read back unchanged under every locale.
TEST_P(RegionalLiterals, ALiteralAlwaysReadsBackAsTheSameText)
{
    QTemporaryDir dir;
    const QString path = CreateEmptyDatabase(dir.path(), QStringLiteral("l.fb"), 1, QStringLiteral("ISO8859_1"));
    TIBDatabase db;
    TIBTransaction tr(&db);
    db.SetDatabaseName(path);
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (ID INTEGER, A VARCHAR(60), F DOUBLE PRECISION)"));
    const QString tricky[] = {QStringLiteral("x' OR '1'='1"), QStringLiteral("D'Avila"), QStringLiteral("''"),
                              QStringLiteral("a\"b;c -- d /* e"), QStringLiteral(":PARAM")};
    int id = 0;
    for (const QString& t : tricky) {
        ++id;
        // The two-argument arg fills %2 and %3 in one pass, so text placed by the first is never
        // searched for markers again.
        TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (ID, A, F) VALUES (%1, %2, %3)")
                                    .arg(id)
                                    .arg(SqlLiteral::Text(t), SqlLiteral::Float(1500.5 + id)));
        EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT A FROM T WHERE ID = %1").arg(id)), t);
    }
    EXPECT_EQ(TestDatabases::Count(db, QStringLiteral("T")), 5);
    // F for ID 1 is 1500.5 + 1 = 1501.5, read back as "1501,5". The sum over IDs 1 to 5 is 5 ×
    // 1500.5 + 15 = 7517.5.
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT F FROM T WHERE ID = 1")), QStringLiteral("1501,5"));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT SUM(F) FROM T")), QStringLiteral("7517,5"));
}

#ifndef _WIN32
namespace {

// The user and group id the unprivileged probe runs under.
constexpr uid_t kNobody = 65534;
// Owner read-write, and read for group and others, so the probe's user can read the copied
// suppression files.
constexpr QFileDevice::Permissions kEveryoneReads =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Adds execute for everyone, so the probe binary can be run by the probe's user.
constexpr QFileDevice::Permissions kEveryoneRuns =
    kEveryoneReads | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The environment the probe runs with: ours without FIREBIRD_LOCK, and with the
// sanitizer runtimes' suppression files (an instrumented build) copied into the
// probe's folder, because the runtimes read them as the probe's user.
std::vector<QByteArray> ProbeEnvironment(const QDir& folder)
{
    std::vector<QByteArray> env;
    // environ is walked to its terminating null entry, and each entry is copied, rewritten or
    // dropped.
    for (char** e = environ; *e; ++e) {
        QByteArray entry(*e);
        // Dropped so the probe's engine is not pointed at this process's lock folder and must
        // choose one by itself.
        if (entry.startsWith("FIREBIRD_LOCK="))
            continue;
        for (const char* name : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="}) {
            // at is the position of "suppressions=" only in entries that start with one of the
            // three option names; otherwise it is -1 and the entry is kept as it is.
            const qsizetype at = entry.startsWith(name) ? entry.indexOf("suppressions=") : -1;
            if (at < 0)
                continue;
            // sizeof counts the terminating NUL, hence the -1. For
            // "ASAN_OPTIONS=suppressions=/a.supp:x=1", at is 13 and from is 26.
            const qsizetype from = at + qsizetype(sizeof("suppressions=") - 1);
            qsizetype to = from;
            // The path ends at ':', ',', a space or a tab, or at the end of the entry.
            while (to < entry.size() && !QByteArray(":, \t").contains(entry[to]))
                ++to;
            // The copy is named after the option, such as "ASAN_OPTIONS.supp". The entry is
            // rewritten to point at it only if both the copy and the permission change succeed.
            const QString copy = folder.filePath(QString::fromLatin1(name).chopped(1) + QStringLiteral(".supp"));
            if (QFile::copy(QFile::decodeName(entry.mid(from, to - from)), copy) &&
                QFile::setPermissions(copy, kEveryoneReads))
                entry = entry.left(from) + QFile::encodeName(copy) + entry.mid(to);
        }
        env.push_back(entry);
    }
    return env;
}

}  // namespace

// An ordinary user must be able to run the program even when the engine's
// default lock folder was created by root.
TEST(EmbeddedEngine, AttachesAsAnUnprivilegedUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    // make sure the default lock folder exists and belongs to root, as after any root process
    ::mkdir("/tmp/firebird", 0770);
    // Owned by root with mode 0770, the folder cannot be written by the probe's user, who has no
    // root group. This is the situation under test.
    ASSERT_EQ(::chown("/tmp/firebird", 0, 0), 0);
    ASSERT_EQ(::chmod("/tmp/firebird", 0770), 0);

    // nobody may have no way into the build tree (a clone inside /root, say): the
    // probe runs from a fresh folder of nobody's own, where it creates its database.
    QTemporaryDir dir(QStringLiteral("/tmp/conversor-probe-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString probe = dir.filePath(QStringLiteral("fb_attach_probe"));
    // FB_ATTACH_PROBE is a build-supplied path to the probe binary, which is copied into the fresh
    // folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FB_ATTACH_PROBE), probe));
    ASSERT_TRUE(QFile::setPermissions(probe, kEveryoneRuns));
    // The environment, and any suppression copies, are prepared while the folder still belongs to
    // root.
    std::vector<QByteArray> env = ProbeEnvironment(QDir(dir.path()));
    // Handing the folder to the probe's user lets the probe create its database there.
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNobody), 0);

    // Everything the child needs is built here: after fork it only switches user and execs.
    const QByteArray exe = QFile::encodeName(probe);
    const QByteArray db = QFile::encodeName(dir.filePath(QStringLiteral("user.fdb")));
    // The probe receives the database path as its only argument.
    char* const argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>(db.constData()), nullptr};
    // envp points into the buffers of env, which stays alive until execve replaces the child.
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child, groups and gid are dropped before uid, because after setuid the process can no
    // longer change them. Exit codes 3, 4 and 5 mark a failed privilege drop, a writable lock
    // folder and a failed execve, and none of them can pass as the probe's success.
    if (pid == 0) {
        // root's supplementary groups (group root among them) must go too
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        // If the unprivileged user could write the folder, a successful attach would not show that
        // the engine copes with root's folder.
        if (::access("/tmp/firebird", W_OK) == 0)
            ::_exit(4);  // the folder would not stand in the way: proves nothing
        ::execve(argv[0], argv, envp.data());
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A probe killed by a signal fails here rather than being read as an exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the probe failed as user nobody";
}

// A lock folder of the user's own is still no place for the engine's locks
// when root left a lock file in it that the user cannot open.
TEST(EmbeddedEngine, ALockFolderWithRootsFilesInItIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    QTemporaryDir dir(QStringLiteral("/tmp/conversor-probe-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString probe = dir.filePath(QStringLiteral("fb_attach_probe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FB_ATTACH_PROBE), probe));
    ASSERT_TRUE(QFile::setPermissions(probe, kEveryoneRuns));
    QProcessEnvironment env;
    for (const QByteArray& e : ProbeEnvironment(QDir(dir.path())))
        env.insert(QString::fromLocal8Bit(e.left(e.indexOf('='))), QString::fromLocal8Bit(e.mid(e.indexOf('=') + 1)));
    const QString folder = dir.filePath(QStringLiteral("firebird"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    // setpriv runs the probe with the unprivileged uid and gid and no supplementary groups. The
    // probe prints whether the given lock folder is usable, and the output is trimmed of its
    // newline.
    auto askAsNobody = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                 QStringLiteral("--clear-groups"), probe, QStringLiteral("--lock-folder"), folder});
        // Waits up to 30 seconds.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // An empty folder owned by the probe's user must be accepted.
    EXPECT_EQ(askAsNobody(), QStringLiteral("usable"));
    const QString rootsFile = folder + QStringLiteral("/fb_init");
    // Created by this root process, the file belongs to root. With only owner read-write set
    // below, the probe's user cannot open it, so the folder must now be rejected.
    QFile(rootsFile).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(rootsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(askAsNobody(), QStringLiteral("unusable"));
}
#endif

TEST(DatabaseNames, FilesOfThisMachineAreOpenedEmbedded)
{
    struct Case {
        const char* name;
        bool remote;
    } cases[] = {
        {"/home/loja/VANTORO.FB", false},
        {"VANTORO.FB", false},
        {"C:\\Vantoro\\VANTORO.FB", false},
        {"c:/dados/ORIGEM.FDB", false},
        {"servidor:/dados/VANTORO.FB", true},
        {"192.168.0.10:C:\\Vantoro\\VANTORO.FB", true},
        {"inet://servidor//dados/VANTORO.FB", true},
        {"localhost/3051:/dados/x.fb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRemoteDatabaseName(QString::fromUtf8(c.name)), c.remote);
    }
}

TEST(Literals, ANulCharacterStaysInsideItsLiteral)
{
    QTemporaryDir dir;
    const QString path = CreateEmptyDatabase(dir.path(), QStringLiteral("n.fb"), 1, QStringLiteral("ISO8859_1"));
    TIBDatabase db;
    TIBTransaction tr(&db);
    db.SetDatabaseName(path);
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (A VARCHAR(20))"));
    // Three characters with a NUL in the middle. CHAR_LENGTH 3 shows the NUL was stored inside the
    // literal and "b" was not cut off.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (A) VALUES (%1)").arg(SqlLiteral::Text(withNul)));
    EXPECT_EQ(TestDatabases::Scalar(db, QStringLiteral("SELECT CHAR_LENGTH(A) FROM T")), QStringLiteral("3"));
}

TEST_F(Layer, TableWritesCountEveryRowTheConnectionWrites)
{
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE U (ID INTEGER)"));
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE V (ID INTEGER)"));
    TestDatabases::Exec(db, QStringLiteral("CREATE TRIGGER U_COPIA FOR U AFTER INSERT AS BEGIN "
                                           "EXECUTE STATEMENT 'INSERT INTO T (ID) VALUES (' || NEW.ID || ')'; END"));
    // T's relation id, the key TableWrites counts by.
    const int t = TestDatabases::Scalar(db, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE "
                                                           "RDB$RELATION_NAME = 'T'"))
                      .toInt();
    TIBQuery q(&db);
    auto run = [&](const char* sql) {
        q.SQL().SetText(QString::fromUtf8(sql));
        q.ExecSQL();
    };
    // Counts are compared against this starting value, so earlier writes on the connection do not
    // matter.
    const quint64 before = db.TableWrites(t);
    run("INSERT INTO T (ID) VALUES (1)");
    EXPECT_EQ(db.TableWrites(t), before + 1);
    // a trigger's statement of its own making, an update, a delete, another transaction of the connection
    run("INSERT INTO U (ID) VALUES (2)");
    // The trigger's EXECUTE STATEMENT inserts ID 2 into T, which counts as 1 more, giving 2.
    EXPECT_EQ(db.TableWrites(t), before + 2);
    run("UPDATE T SET A = 'x'");
    run("DELETE FROM T WHERE ID = 2");
    // The update touches both rows, 1 and 2, adding 2; the delete removes 1 row, adding 1: 2 + 2 +
    // 1 = 5.
    EXPECT_EQ(db.TableWrites(t), before + 5);
    TIBTransaction other(&db);
    TIBQuery o(&db);
    o.SetTransaction(&other);
    o.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
    o.ExecSQL();
    other.Rollback();
    // A write in another transaction of the same connection counts even though it is rolled back,
    // giving 6.
    EXPECT_EQ(db.TableWrites(t), before + 6);
    // other tables and reads do not count
    run("INSERT INTO V (ID) VALUES (4)");
    EXPECT_EQ(db.TableWrites(t), before + 6);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM T"));
    q.Open();
    q.Close();
    // The insert into V and the SELECT on T left the count at 6.
    EXPECT_EQ(db.TableWrites(t), before + 6);
}
