#pragma once

#include <QString>

#include "db/FormatSettings.h"

// Values written into a statement text as literals, and what the destination
// reads from them. The converters' statements bind their values (see
// TStatementValues) exactly as these literals would be read; the literal
// texts themselves remain for the few statements built from names the
// program chooses, and as the oracle the bound statements are tested against.
namespace SqlLiteral {

// Between apostrophes, every apostrophe inside doubled.
QString Text(const QString& value);
// Shortest form with at most 15 significant digits and a decimal point.
QString Float(double value);
QString Integer(qint64 value);
// The calendar day as 'dd.mm.yyyy', which the server reads as day, month, year.
QString Date(TDateTime value);
// The same without the apostrophes: the text a date parameter is bound as.
QString DateText(TDateTime value);
// The word NULL.
QString Null();

// What the server reads from the literal Float(value): written without an
// exponent it is an exact decimal (Digits / 10^Scale); with one it is the
// double the server computes from its digits and exponent. Value is, either
// way, the double a DOUBLE PRECISION column stores.
struct TNumber {
    bool Exact = true;
    qint64 Digits = 0;  // Exact: every digit written, as one integer, with the sign
    int Scale = 0;      // Exact: how many of them follow the point
    double Value = 0;
};
// Raises EDatabaseError where the server refuses the literal: not a number
// (NAN, INF), or a magnitude no double holds once its digits are scaled.
TNumber ReadFloat(double value);

}  // namespace SqlLiteral
