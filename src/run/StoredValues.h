#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "db/FormatSettings.h"

class TField;
class TIBDatabase;

// What the run's read-back compares: a value bound for a column, and the
// same value as the column stores it, in one form for both sides, so that a
// text matches its text, a number its bits and a date its date and time.
namespace StoredValues {

// A column's type as the destination declares it.
struct TType {
    enum class TKind : uint8_t {
        Text,       // VARCHAR, a text BLOB
        Char,       // CHAR: stored padded with blanks
        Integer,    // SMALLINT, INTEGER, BIGINT, NUMERIC and DECIMAL of few digits (Scale)
        Float,      // DOUBLE PRECISION (a dialect-1 NUMERIC of many digits)
        Timestamp,  // TIMESTAMP (a dialect-1 DATE)
        Date,       // DATE of dialect 3
        Other,      // read back but not compared (FLOAT, TIME, binary BLOB)
    };
    TKind Kind = TKind::Other;
    int Scale = 0;      // Integer: digits after the point, as a negative number
    bool Blob = false;  // Text: a BLOB
};
// Table -> column -> type, names in upper case.
using TTypes = QHash<QString, QHash<QString, TType>>;
// The types of every column of the tables, from the database's schema.
TTypes ReadTypes(TIBDatabase& db, const QStringList& tables);

// A value as bound: what the statement handed the server.
struct TBound {
    enum class TKind : uint8_t {
        Null,
        Text,
        Literal,  // a number read as its literal (SqlLiteral::ReadFloat)
        Double,   // a double bound as it stands
        Integer,
        Timestamp,  // a TDateTime
    };
    TKind Kind = TKind::Null;
    QString Text;
    double Number = 0;
    qint64 Integer = 0;
};

// One value in the form both sides are compared in.
struct TCanonical {
    enum class TKind : uint8_t { Null, Text, Integer, Bits, Unknown };
    TKind Kind = TKind::Null;
    QString Text;
    qint64 Value = 0;  // Integer: scaled to the column; Bits: a double's bits

    bool operator==(const TCanonical& o) const
    {
        return Kind == o.Kind && Kind != TKind::Unknown && Value == o.Value && Text == o.Text;
    }
};

// What the column stores for a bound value, when it can be said without the
// server (Unknown: a date text of another form, say).
TCanonical FromBound(const TBound& value, TType type);
// The value the current row of a query holds.
TCanonical FromStored(const TField& field, TType type);
// The value as a person reads it: text as it stands, numbers with a point and
// every digit they need, dates as dd.mm.yyyy hh:mm:ss.
QString Display(const TCanonical& value, TType type);
QString Display(const TBound& value);

// What the database itself makes of a text it is given for a date: the forms
// FromBound does not know (two-digit years, "TODAY", ...), asked once per text.
class TServerReading {
public:
    explicit TServerReading(TIBDatabase& db) : FDatabase(db) {}
    // Unknown unless value is a text for a date column the database reads.
    TCanonical Reads(const TBound& value, TType type);

private:
    TIBDatabase& FDatabase;
    QHash<QString, TCanonical> FRead;
};

// Folds a value into a digest.
void Mix(uint64_t& digest, const TCanonical& value);
constexpr uint64_t kDigestStart = 14695981039346656037ULL;

}  // namespace StoredValues
