/*
 * Turns column values into one comparable form for the run's read-back, from two sides. FromBound
 * predicts what a column stores for a value bound to it, and FromStored takes what a query row
 * actually holds. ReadTypes first reads each column's declared kind and scale from the schema,
 * because that type drives every conversion. Canonical values compare with ==, are folded into
 * 64-bit digests by Mix, and are shown to the user by Display. TServerReading asks the database
 * for the date texts that FromBound cannot read on its own, and caches each answer.
 */
#include "run/StoredValues.h"

#include <QLocale>
#include <cmath>
#include <cstring>

#include "db/DateReading.h"
#include "db/Field.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/IscDateTime.h"
#include "db/SqlLiteral.h"

namespace StoredValues {

namespace {

// RDB$FIELD_TYPE
constexpr int kShort = 7, kLong = 8, kInt64 = 16, kFloatType = 10, kDouble = 27, kChar = 14, kVarchar = 37,
              kTimestamp = 35, kDate = 12, kBlob = 261;

// Copies the double's bytes into an integer so that a Bits value compares bit for bit; memcpy does
// this without breaking the aliasing rules.
qint64 Bits(double x)
{
    qint64 b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The reverse of Bits: gets the double back from its eight bytes, for display.
double FromBits(qint64 b)
{
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Unknown never compares equal, not even to another Unknown, because operator== rules that kind
// out.
TCanonical Unknown()
{
    return {TCanonical::TKind::Unknown, {}, 0};
}

TCanonical Integer(qint64 v)
{
    return {TCanonical::TKind::Integer, {}, v};
}

TCanonical Double(double v)
{
    return {TCanonical::TKind::Bits, {}, Bits(v)};
}

// The date and time as the server keeps it (to its ten-thousandth of a second).
TCanonical Moment(TDateTime t, TType type)
{
    // The round trip through the server's timestamp form rounds the value to what the column can
    // hold. A Date column passes a time of 0, so only the day is kept.
    const ISC_TIMESTAMP ts = IscDateTime::ToIsc(t);
    return Double(IscDateTime::FromIsc(ts.timestamp_date, type.Kind == TType::TKind::Date ? 0 : ts.timestamp_time));
}

// 10^n for n >= 0; an n of 0 or less gives 1.
qint64 Power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// digits / 10^scale at the column's scale, rounded half away from zero as the server does.
qint64 Rescale(qint64 digits, int scale, int columnDigits)
{
    // Example: 12.345 is digits 12345 at scale 3. For a column of two decimals, p = 10, q = 1234
    // and r = 5; since 2*5 >= 10 the result is 1235, meaning 12.35. For -12345 it is -1235. For
    // 12.3 (123, scale 1) the digits are widened to 1230.
    if (columnDigits >= scale)
        return digits * Power10(columnDigits - scale);
    const qint64 p = Power10(scale - columnDigits);
    const qint64 q = digits / p, r = digits % p;
    if (2 * (r < 0 ? -r : r) >= p)
        return q + (digits < 0 ? -1 : 1);
    return q;
}

// A literal (one the statement text carries) is rescaled from its exact digits when it has them,
// so the double's binary error cannot shift the rounding. Float columns take the double as it
// stands.
TCanonical Number(double v, bool literal, TType type)
{
    if (literal) {
        const SqlLiteral::TNumber n = SqlLiteral::ReadFloat(v);
        if (type.Kind == TType::TKind::Float)
            return Double(n.Value);
        if (n.Exact)
            return Integer(Rescale(n.Digits, n.Scale, -type.Scale));
        v = n.Value;
    }
    if (type.Kind == TType::TKind::Float)
        return Double(v);
    // Non-literal numbers are scaled and rounded to the nearest integer: 2.5 in a column of two
    // decimals gives 250.
    return Integer(std::llround(v * double(Power10(-type.Scale))));
}

QString WithoutTrailingBlanks(const QString& s)
{
    // Only blanks are dropped, matching the padding a CHAR column adds.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QString DateText(double t, bool withTime)
{
    const QDateTime dt = ToQDateTime(t);
    QString s = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (withTime) {
        const ISC_TIMESTAMP ts = IscDateTime::ToIsc(t);
        // timestamp_time counts ten-thousandths of a second. For example, 453015000 gives secs
        // 45301 and a remainder of 5000, which prints as "12:35:01.5000"; the fraction is left out
        // when it is zero.
        const unsigned tenths = ts.timestamp_time % 10000;
        const unsigned secs = ts.timestamp_time / 10000;
        s += QStringLiteral(" %1:%2:%3")
                 .arg(secs / 3600, 2, 10, QChar(u'0'))
                 .arg(secs / 60 % 60, 2, 10, QChar(u'0'))
                 .arg(secs % 60, 2, 10, QChar(u'0'));
        if (tenths)
            s += QStringLiteral(".%1").arg(tenths, 4, 10, QChar(u'0'));
    }
    return s;
}

QString NumberText(double v)
{
    // The shortest digits that read back as the same double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

// Reads every non-computed column of the schema in its own transaction and keeps only the listed
// tables. Types the switch does not name stay Other.
TTypes ReadTypes(TIBDatabase& db, const QStringList& tables)
{
    TTypes types;
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(
        QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                       "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_SUB_TYPE, 0) FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE F.RDB$COMPUTED_BLR IS NULL"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString table = q.Fields(0).AsString();
        // The filter runs here, not in SQL, so the names in tables must be trimmed and upper case,
        // the way RDB$RELATION_NAME holds them.
        if (!tables.contains(table))
            continue;
        TType type;
        switch (int(q.Fields(2).AsInteger())) {
        case kVarchar: type.Kind = TType::TKind::Text; break;
        case kChar: type.Kind = TType::TKind::Char; break;
        case kShort:
        case kLong:
        case kInt64:
            type.Kind = TType::TKind::Integer;
            type.Scale = int(q.Fields(3).AsInteger());
            break;
        case kDouble: type.Kind = TType::TKind::Float; break;
        case kTimestamp: type.Kind = TType::TKind::Timestamp; break;
        case kDate: type.Kind = TType::TKind::Date; break;
        case kBlob:
            // Only sub-type 1 (text) BLOBs are compared; other BLOBs stay Other.
            if (q.Fields(4).AsInteger() == 1) {
                type.Kind = TType::TKind::Text;
                type.Blob = true;
            }
            break;
        case kFloatType:
        default: break;
        }
        types[table][q.Fields(1).AsString()] = type;
    }
    q.Close();
    t.Commit();
    return types;
}

// Null maps to the default (Null) value. A pairing of bound kind and column kind that it cannot
// predict gives Unknown, which Record then hands to TServerReading.
TCanonical FromBound(const TBound& value, TType type)
{
    using K = TType::TKind;
    switch (value.Kind) {
    case TBound::TKind::Null: return {};
    case TBound::TKind::Text:
        switch (type.Kind) {
        case K::Text: return {TCanonical::TKind::Text, value.Text, 0};
        case K::Char: return {TCanonical::TKind::Text, WithoutTrailingBlanks(value.Text), 0};
        case K::Timestamp:
        case K::Date: {
            TDateTime t = 0;
            if (ReadDateLiteral(value.Text.trimmed(), true, t))
                return Moment(t, type);
            return Unknown();
        }
        case K::Integer:
        case K::Float: {
            bool ok = false;
            const double v = value.Text.trimmed().toDouble(&ok);
            // Numbers written as text take the non-literal path of Number.
            return ok ? Number(v, false, type) : Unknown();
        }
        default: return Unknown();
        }
    case TBound::TKind::Literal:
    case TBound::TKind::Double:
        if (type.Kind == K::Integer || type.Kind == K::Float)
            return Number(value.Number, value.Kind == TBound::TKind::Literal, type);
        return Unknown();
    case TBound::TKind::Integer:
        switch (type.Kind) {
        // Example: 12 bound to a column of two decimals is 1200.
        case K::Integer: return Integer(value.Integer * Power10(-type.Scale));
        case K::Float: return Double(double(value.Integer));
        case K::Text:
        case K::Char: return {TCanonical::TKind::Text, QString::number(value.Integer), 0};
        default: return Unknown();
        }
    case TBound::TKind::Timestamp:
        if (type.Kind == K::Timestamp || type.Kind == K::Date)
            return Moment(value.Number, type);
        return Unknown();
    }
    return Unknown();
}

TCanonical FromStored(const TField& field, TType type)
{
    if (field.IsNull())
        return {};
    switch (type.Kind) {
    case TType::TKind::Text:
    case TType::TKind::Char: return {TCanonical::TKind::Text, field.AsString(), 0};
    case TType::TKind::Integer:
        if (type.Scale == 0)
            return Integer(field.AsInteger());
        // A scaled column is read as a double and rounded back to its digits: 12.35 at scale -2
        // gives 1235, the same form that FromBound gives.
        return Integer(std::llround(field.AsFloat() * double(Power10(-type.Scale))));
    case TType::TKind::Float: return Double(field.AsFloat());
    case TType::TKind::Timestamp:
    case TType::TKind::Date: return Double(field.AsDate());
    case TType::TKind::Other: break;
    }
    return {TCanonical::TKind::Text, field.AsString(), 0};
}

QString Display(const TCanonical& value, TType type)
{
    switch (value.Kind) {
    case TCanonical::TKind::Null: return QStringLiteral("(nulo)");
    case TCanonical::TKind::Text: return value.Text;
    case TCanonical::TKind::Integer: {
        if (type.Scale == 0)
            return QString::number(value.Value);
        const qint64 p = Power10(-type.Scale);
        const qint64 a = value.Value < 0 ? -value.Value : value.Value;
        // Example: value -1235 at scale -2 gives p = 100 and a = 1235, printed as "-12.35"; a
        // value of 5 prints as "0.05".
        return QStringLiteral("%1%2.%3")
            .arg(value.Value < 0 ? QStringLiteral("-") : QString())
            .arg(a / p)
            .arg(a % p, -type.Scale, 10, QChar(u'0'));
    }
    case TCanonical::TKind::Bits:
        if (type.Kind == TType::TKind::Timestamp || type.Kind == TType::TKind::Date)
            return DateText(FromBits(value.Value), type.Kind == TType::TKind::Timestamp);
        return NumberText(FromBits(value.Value));
    case TCanonical::TKind::Unknown: break;
    }
    return QString();
}

QString Display(const TBound& value)
{
    switch (value.Kind) {
    case TBound::TKind::Null: return QStringLiteral("(nulo)");
    case TBound::TKind::Text: return value.Text;
    case TBound::TKind::Literal: return SqlLiteral::Float(value.Number);
    case TBound::TKind::Double: return NumberText(value.Number);
    case TBound::TKind::Integer: return QString::number(value.Integer);
    case TBound::TKind::Timestamp: return DateText(value.Number, true);
    }
    return QString();
}

TCanonical TServerReading::Reads(const TBound& value, TType type)
{
    // Only a text bound for a date or timestamp column is sent to the server.
    if (value.Kind != TBound::TKind::Text || (type.Kind != TType::TKind::Timestamp && type.Kind != TType::TKind::Date))
        return Unknown();
    // The kind is part of the key, so the same text cached for a Date column and for a Timestamp
    // column gives separate answers.
    const QString key = QString::number(int(type.Kind)) + u'|' + value.Text;
    if (const auto found = FRead.constFind(key); found != FRead.constEnd())
        return *found;
    TCanonical c = Unknown();
    try {
        TIBTransaction t(&FDatabase);
        TIBQuery q(&FDatabase);
        q.SetTransaction(&t);
        // In dialect 1 the cast is to DATE even for a Timestamp column, since that dialect's DATE
        // holds the time as well.
        const bool timestamp = type.Kind == TType::TKind::Timestamp && FDatabase.SQLDialect() != 1;
        q.SQL().SetText(QStringLiteral("SELECT CAST(CAST(? AS VARCHAR(100)) AS %1) FROM RDB$DATABASE")
                            .arg(timestamp ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATE")));
        TStatementValues v;
        v.AddText(value.Text);
        q.Open(v);
        c = FromStored(q.Fields(0), type);
        q.Close();
        t.Commit();
    } catch (const std::exception&) {
        // a text the database does not read as a date: it could not have stored it either
    }
    // A failed reading is cached as Unknown too, so the same text is never asked for twice.
    FRead.insert(key, c);
    return c;
}

void Mix(uint64_t& digest, const TCanonical& value)
{
    // Each byte is xored into the digest, which is then multiplied by the prime; the digest starts
    // from kDigestStart.
    auto add = [&digest](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            digest ^= b[i];
            digest *= 1099511628211ULL;
        }
    };
    const auto kind = static_cast<unsigned char>(value.Kind);
    add(&kind, 1);
    if (value.Kind == TCanonical::TKind::Text) {
        const qsizetype n = value.Text.size();
        // The length goes in before the characters so that adjoining texts cannot trade characters
        // ("ab","c" against "a","bc") and still give the same digest.
        add(&n, sizeof n);
        add(value.Text.constData(), size_t(n) * sizeof(QChar));
    } else {
        add(&value.Value, sizeof value.Value);
    }
}

}  // namespace StoredValues
