// Statements run as a prepared shape with their literals bound, and results
// kept partly on disk: what is stored, found and read must be what the
// statement as written and a result kept whole in memory give.
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <random>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "db/AccessSettings.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/RowBuffer.h"
#include "db/SqlLiteral.h"
#include "db/StatementShape.h"
#include "support/Fixtures.h"

namespace {

// The settings of one test, put back afterwards.
class SettingsGuard {
public:
    SettingsGuard() : FSaved(AccessSettings()) {}
    ~SettingsGuard() { AccessSettings() = FSaved; }

private:
    TAccessSettings FSaved;
};

QString Described(const std::optional<TStatementShape>& shape)
{
    if (!shape)
        return QStringLiteral("as written");
    QString s = shape->Text;
    for (const TLiftedLiteral& l : shape->Literals) {
        const char* kind = l.Kind == TLiftedLiteral::TKind::Text      ? "text"
                           : l.Kind == TLiftedLiteral::TKind::Integer ? "int"
                                                                      : "dec";
        s += QStringLiteral(" | %1 %2").arg(QLatin1String(kind), l.Value);
    }
    return s;
}

}  // namespace

TEST(StatementShape, TakesOutTheLiteralsThatStandAloneAsAValue)
{
    struct Case {
        const char* text;
        const char* shape;
    } cases[] = {
        {"INSERT INTO T (A, B, C, D, E) VALUES ('it''s', 12, -1.5, NULL, \"N\")",
         "INSERT INTO T (A, B, C, D, E) VALUES (?, ?, ?, NULL, \"N\") | text it's | int 12 | dec -1.5"},
        {"INSERT INTO T (A, B) VALUES ('a' || 'b', UPPER('c'))", "as written"},
        {"INSERT INTO T (A, B) VALUES (_ISO8859_1 'a', x'41')", "as written"},
        {"UPDATE T SET A = 'x', B = B + 1, C = 2.5E-7 WHERE K = '01' AND L <> 3",
         "UPDATE T SET A = ?, B = B + 1, C = ? WHERE K = ? AND L <> ? | text x | dec 2.5E-7 | text 01 | int 3"},
        {"SELECT C FROM T WHERE A = 'x' AND ('y' = T.B OR C >= - 4) ORDER BY C",
         "SELECT C FROM T WHERE A = ? AND (? = T.B OR C >= ?) ORDER BY C | text x | text y | int -4"},
        {"SELECT 'x' AS K FROM T WHERE A LIKE 'x%' OR B = 'a' || 'b' OR C = 'c' COLLATE PT_BR", "as written"},
        {"SELECT C FROM T WHERE CASE WHEN A = 'x' THEN 1 ELSE 0 END = 1", "as written"},
        {"SELECT C FROM T WHERE A = 'x' -- 'not this'\n AND /* nor 'this' */ B = 'y'",
         "SELECT C FROM T WHERE A = ? -- 'not this'\n AND /* nor 'this' */ B = ? | text x | text y"},
        {"DELETE FROM T WHERE A = 'x'", "DELETE FROM T WHERE A = ? | text x"},
        {"SELECT MAX(A) FROM T WHERE CHAR_LENGTH(TRIM(A)) = (SELECT MAX(CHAR_LENGTH(TRIM(A))) FROM T)", "as written"},
        // Parameters of its own, other statements, literals a parameter might not carry exactly.
        {"SELECT C FROM T WHERE A = :A AND B = 'x'", "as written"},
        {"Commit;", "as written"},
        {"ALTER TRIGGER PRODUTO_BI0 INACTIVE", "as written"},
        {"INSERT INTO T (A) VALUES (1234567890)", "as written"},
        {"INSERT INTO T (A) VALUES (0.1234567890123456)", "as written"},
        {"INSERT INTO T (A) VALUES (q'{it's}')", "as written"},
        {"INSERT INTO T (A) VALUES ('open", "as written"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Described(LiftLiterals(QString::fromUtf8(c.text), 1)), QString::fromUtf8(c.shape)) << c.text;
    // In dialect 3 a decimal is an exact number: such a statement runs as written.
    EXPECT_FALSE(LiftLiterals(QStringLiteral("INSERT INTO T (A) VALUES (1.5)"), 3));
    EXPECT_TRUE(LiftLiterals(QStringLiteral("INSERT INTO T (A) VALUES (15)"), 3));
}

namespace {

// A dialect-1 destination-like database with a column of each kind the converters write.
class BoundLiterals : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = CreateEmptyDatabase(dir.path(), QStringLiteral("t.fb"), 1, QStringLiteral("ISO8859_1"));
        db.SetDatabaseName(path);
        db.Params() << QStringLiteral("password=") + kTestPassword;
        TestDatabases::Exec(db, QStringLiteral("CREATE TABLE T (K INTEGER, A VARCHAR(10), C CHAR(5), D DATE, "
                                               "N NUMERIC(15,2), F DOUBLE PRECISION, S SMALLINT)"));
    }

    // Runs the statement with the speedups as given; returns what the row K = k
    // holds afterwards (every column, numbers and dates by their bits), or the
    // error's text.
    QString Run(const QString& sql, bool lift, int k)
    {
        AccessSettings().LiteralStatements = !lift;
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        QString out;
        try {
            q.SQL().SetText(sql);
            q.ExecSQL();
            q.SQL().SetText(QStringLiteral("SELECT A, C, D, N, F, S FROM T WHERE K = %1").arg(k));
            q.Open();
            for (int i = 0; !q.Eof() && i < q.FieldCount(); ++i) {
                const TField& f = q.Fields(i);
                out += f.IsNull() ? QStringLiteral("<NULL>") : f.AsString();
                if (i >= 2 && !f.IsNull()) {
                    const double x = i == 2 ? f.AsDate() : f.AsFloat();
                    quint64 bits = 0;
                    std::memcpy(&bits, &x, sizeof bits);
                    out += QStringLiteral(" [%1]").arg(bits, 0, 16);
                }
                out += u'|';
            }
        } catch (const EDatabaseError& e) {
            out = QStringLiteral("error: ") + e.Message();
        }
        t.Rollback();
        return out;
    }

    // The same statement written and bound gives the same row or the same
    // error; true when it ran as a shape. bound: it must have.
    bool ExpectSame(const QString& sql, int k, bool bound = true)
    {
        const quint64 before = AccessCounters().RunAsShape;
        const QString asWritten = Run(sql, false, k);
        const QString asShape = Run(sql, true, k);
        EXPECT_EQ(asShape, asWritten) << qPrintable(sql);
        const bool shaped = AccessCounters().RunAsShape > before;
        if (bound) {
            EXPECT_TRUE(shaped) << "not run as a shape: " << qPrintable(sql);
        }
        return shaped;
    }

    SettingsGuard settings;
    QTemporaryDir dir;
    QString path;
    TIBDatabase db;
    TIBTransaction tr{&db};
};

}  // namespace

TEST_F(BoundLiterals, NumbersAreStoredToTheLastBitAsTheirLiterals)
{
    // The converters' numbers: at most 15 significant digits, any magnitude.
    std::mt19937_64 random(20240611);
    std::vector<double> values = {0.0,  -0.0,    0.1,       1.005,   0.3,   1e-5,   1.23e-7, 123456789012345.0,
                                  1e15, 9.99e22, -2.5e-300, 1.5e300, 2.675, 1500.5, 99.99,   -0.01};
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 16);
    for (int i = 0; i < 700; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int i = 0; i < 300; ++i)  // money: cents
        values.push_back(std::round(mantissa(random) * 1e5) / 100);
    size_t shaped = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString literal = SqlLiteral::Float(values[i]);
        SCOPED_TRACE(literal.toStdString());
        // The tiny and huge ones, whose digits and scale a double cannot take
        // exactly, run as written.
        shaped += ExpectSame(QStringLiteral("INSERT INTO T (K, N, F) VALUES (1, %1, %1)").arg(literal), 1, false);
    }
    EXPECT_GT(shaped, values.size() * 8 / 10);
    for (const char* integer : {"0", "-5", "32767", "123456789", "-123456789"})
        ExpectSame(QStringLiteral("INSERT INTO T (K, N, F, S) VALUES (1, %1, %1, 7)").arg(QLatin1String(integer)), 1);
    // A number too large for the column fails alike.
    ExpectSame(QStringLiteral("INSERT INTO T (K, S) VALUES (1, 70000)"), 1, false);
}

TEST_F(BoundLiterals, DatesAndTextsAreStoredAsTheirLiterals)
{
    for (const char* date : {"15.03.2013", "2010.12.25", "31.12.2023 13:14:15", "29.02.2024", "01.01.0001",
                             "31.12.9999", "2024.02.29 00:00:01"})
        ExpectSame(QStringLiteral("INSERT INTO T (K, D) VALUES (1, '%1')").arg(QLatin1String(date)), 1);
    // Forms read by other rules (two-digit years, slashes) and impossible dates run as written.
    for (const char* date : {"9.3.38", "25/12/2010", "30.02.2023", "", "15.03.2013 25:00:00"})
        ExpectSame(QStringLiteral("INSERT INTO T (K, D) VALUES (1, '%1')").arg(QLatin1String(date)), 1, false);

    for (const QString& text : {QString(), QStringLiteral("D''Ávila"), QStringLiteral("ação  "),
                                QStringLiteral("  lead"), QStringLiteral("1234567890")})
        ExpectSame(QStringLiteral("INSERT INTO T (K, A, C) VALUES (1, '%1', '%2')").arg(text, text.left(5)), 1);
    // A text into a number runs as written; a text too long or that the column's
    // character set cannot hold fails with the server's words for the literal.
    ExpectSame(QStringLiteral("INSERT INTO T (K, F) VALUES ('12', '1.5')"), 12, false);
    ExpectSame(QStringLiteral("INSERT INTO T (K, A) VALUES (1, '12345678901')"), 1, false);
    ExpectSame(QStringLiteral("INSERT INTO T (K, A) VALUES (1, '€ 5')"), 1, false);
}

TEST_F(BoundLiterals, ConditionsFindWhatTheirLiteralsFind)
{
    TestDatabases::Exec(db, QStringLiteral("INSERT INTO T (K, A, C, D, F) VALUES (1, 'SAO PAULO', 'SP', "
                                           "'15.03.2013', 2.5)"));
    for (const char* condition : {"A = 'SAO PAULO'", "A = 'SAO PAULO   '", "C = 'SP'", "A = 'sao paulo'",
                                  "D = '15.03.2013'", "F = 2.5", "F > 2", "A = 'SAO PAULO' AND C = 'SP'"}) {
        const QString sql = QStringLiteral("UPDATE T SET S = 1 WHERE %1").arg(QLatin1String(condition));
        ExpectSame(sql, 1);
    }
    // A value longer than the column is no match (a bound one would not fit its parameter).
    ExpectSame(QStringLiteral("UPDATE T SET S = 1 WHERE A = 'SAO PAULO DO NORTE'"), 1, false);
    // A column the server does not know fails alike.
    ExpectSame(QStringLiteral("UPDATE T SET S = 1 WHERE NOPE = 'x'"), 1, false);
}

TEST_F(BoundLiterals, EachShapeIsPreparedOnceForEveryValue)
{
    AccessSettings().LiteralStatements = false;
    TIBQuery q(&db);
    q.SetTransaction(&tr);
    const quint64 before = AccessCounters().Prepared;
    for (int i = 0; i < 50; ++i) {
        q.SQL().SetText(QStringLiteral("INSERT INTO T (K, A, F) VALUES (%1, %2, %3)")
                            .arg(i)
                            .arg(SqlLiteral::Text(QStringLiteral("nome %1").arg(i)), SqlLiteral::Float(i / 3.0)));
        q.ExecSQL();
        q.SQL().SetText(
            QStringLiteral("SELECT K FROM T WHERE A = %1").arg(SqlLiteral::Text(QStringLiteral("nome %1").arg(i))));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        EXPECT_EQ(q.Fields(0).AsInteger(), i);
    }
    EXPECT_EQ(AccessCounters().Prepared - before, 2u);
    tr.Commit();
}

TEST(RowBuffer, RowsBeyondTheMemoryBudgetWaitOnDiskAndReadBackAlike)
{
    SettingsGuard settings;
    QTemporaryDir dir;
    TIBDatabase db;
    db.SetDatabaseName(CreateEmptyDatabase(dir.path(), QStringLiteral("r.fdb"), 3, QStringLiteral("UTF8")));
    db.Params() << QStringLiteral("password=") + kTestPassword;
    TestDatabases::Exec(db, QStringLiteral("CREATE TABLE R (ID INTEGER, T VARCHAR(200), N BLOB SUB_TYPE TEXT)"));
    const int rows = 3000;
    {
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("INSERT INTO R VALUES (:I, :T, :N)"));
        for (int i = 1; i <= rows; ++i) {
            q.ParamByName(QStringLiteral("I")).SetAsInteger(i);
            q.ParamByName(QStringLiteral("T")).SetAsString(QStringLiteral("linha %1 ").arg(i) + QString(i % 150, u'x'));
            if (i % 7 == 0)
                q.ParamByName(QStringLiteral("N")).Clear();
            else
                q.ParamByName(QStringLiteral("N")).SetAsString(QStringLiteral("nota %1").arg(i));
            q.ExecSQL();
        }
        t.Commit();
    }

    auto read = [&](size_t budget) {
        AccessSettings().RowMemoryBytes = budget;
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        q.SQL().SetText(QStringLiteral("SELECT ID, T, N FROM R ORDER BY ID"));
        q.Open();
        QStringList seen;
        seen << q.Fields(1).AsString();  // the first row, before the count
        q.Last();
        seen << QString::number(q.RecordCount()) << q.Fields(2).AsString();
        for (q.First(); !q.Eof(); q.Next())
            seen << q.Fields(0).AsString() + u' ' + q.Fields(1).AsString() + u' ' + q.Fields(2).AsString();
        q.First();
        seen << q.Fields(1).AsString();
        t.Commit();
        return seen;
    };
    const QStringList inMemory = read(0);
    ASSERT_EQ(inMemory.size(), rows + 4);
    EXPECT_EQ(inMemory.at(1), QString::number(rows));
    const quint64 before = AccessCounters().RowsToDisk;
    EXPECT_EQ(read(16 * 1024), inMemory);
    EXPECT_GT(AccessCounters().RowsToDisk - before, quint64(rows / 2));
}

#ifdef __GLIBC__
// How much the heap holds is glibc's to tell.
TEST(RowBuffer, MemoryStaysWithinTheBudgetWhateverTheRowCount)
{
    SettingsGuard settings;
    AccessSettings().RowMemoryBytes = 64 * 1024;
    TColumnDesc text;
    text.Type = SQL_VARYING;
    text.Length = 200;
    text.Offset = 0;
    text.NullOffset = 204;
    std::vector<unsigned char> message(208, 0);
    auto value = [](long row) { return QByteArray::number(qlonglong(row)).rightJustified(190, 'x'); };

    TRowBuffer rows;
    rows.Start({text});
    const size_t before = mallinfo2().uordblks;
    const long count = 40000;  // 8 MB of text
    for (long r = 0; r < count; ++r) {
        const QByteArray v = value(r);
        const unsigned short size = static_cast<unsigned short>(v.size());
        std::memcpy(message.data(), &size, sizeof size);
        std::memcpy(message.data() + sizeof size, v.constData(), size_t(size));
        rows.Append(message.data());
    }
    EXPECT_LT(mallinfo2().uordblks - before, size_t(1) << 20);
    EXPECT_LE(rows.BytesInMemory(), size_t(64 * 1024 + 8 * 1024));
    for (long r : {0L, count - 1, 17L, 20000L, 20001L, 3L}) {
        rows.Select(r);
        const TColumnValue v = rows.Value(0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v.Data), int(v.Size)), value(r)) << r;
    }
    EXPECT_LT(mallinfo2().uordblks - before, size_t(1) << 20);
}
#endif
