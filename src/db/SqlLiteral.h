#pragma once

#include <QString>

#include "db/FormatSettings.h"

// Values written into a statement text as literals. Every converter that
// composes whole statements goes through these, so that a value can never
// change what the statement does.
namespace SqlLiteral {

// Between apostrophes, every apostrophe inside doubled.
QString Text(const QString& value);
// Shortest form with at most 15 significant digits and a decimal point.
QString Float(double value);
QString Integer(qint64 value);
// The calendar day as 'dd.mm.yyyy', which the server reads as day, month, year.
QString Date(TDateTime value);
// The word NULL.
QString Null();

}  // namespace SqlLiteral
