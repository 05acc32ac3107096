#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/FormatSettings.h"

// The values of a statement whose parameters are "?" markers, one per marker
// in order, each with its kind, so that the access layer binds it the way the
// server reads that kind of value (see TInputMessage). The slots are kept
// from one row to the next: a row's values allocate nothing once the first
// row has been bound.
class TStatementValues {
public:
    enum class TKind : unsigned char {
        Null,       // NULL
        Text,       // a text
        Number,     // a number of at most 15 significant digits (SqlLiteral::Float)
        Integer,    // an integer
        Timestamp,  // a date and time, bound as one
    };
    struct TValue {
        TKind Kind = TKind::Null;
        QString Text;
        double Number = 0;
        qint64 Integer = 0;
        TDateTime Timestamp = 0;
    };

    void Clear() { FCount = 0; }
    void AddNull() { Next(TKind::Null); }
    void AddText(const QString& value) { Next(TKind::Text).Text = value; }
    // The calendar day as the text 'dd.mm.yyyy', which the server reads as
    // day, month, year into a date column.
    void AddDay(TDateTime value);
    void AddNumber(double value) { Next(TKind::Number).Number = value; }
    void AddInteger(qint64 value) { Next(TKind::Integer).Integer = value; }
    void AddTimestamp(TDateTime value) { Next(TKind::Timestamp).Timestamp = value; }

    size_t Size() const { return FCount; }
    const TValue& At(size_t i) const { return FValues[i]; }
    // The literal each value stands for, in order (SqlLiteral; a timestamp as
    // 'dd.mm.yyyy hh:mm:ss.ffff', to the server's ten-thousandth of a second):
    // the text a refused value is written into once more (TIBQuery).
    QStringList Literals() const;

private:
    TValue& Next(TKind kind)
    {
        if (FCount == FValues.size())
            FValues.emplace_back();
        TValue& v = FValues[FCount++];
        v.Kind = kind;
        return v;
    }

    std::vector<TValue> FValues;
    size_t FCount = 0;
};
