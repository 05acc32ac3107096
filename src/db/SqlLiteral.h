#pragma once

#include <QString>

#include "db/FormatSettings.h"

// The forms in which values reach the destination: a number as its text of
// at most 15 significant digits, read the way the server reads that text,
// and a calendar day as the text the server reads as day, month, year. The
// converters' numbers and days are bound as these (TStatementValues), and
// the read-back compares what it finds with them.
namespace SqlLiteral {

// Shortest form with at most 15 significant digits and a decimal point.
QString Float(double value);
// The calendar day as dd.mm.yyyy: the text a date parameter is bound as.
QString DateText(TDateTime value);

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
