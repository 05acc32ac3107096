#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "db/FormatSettings.h"
#include "db/SqlLiteral.h"
#include "db/StatementValues.h"

// Values written into a statement text as literals: the way values once
// travelled to the destination, kept as the oracle the bound values are
// compared with (the numbers' and days' forms are the product's own,
// db/SqlLiteral.h).
namespace SqlLiteral {

// Between apostrophes, every apostrophe inside doubled.
QString Text(const QString& value);
QString Integer(qint64 value);
// The calendar day as 'dd.mm.yyyy', which the server reads as day, month, year.
QString Date(TDateTime value);
// The word NULL.
QString Null();

// The literal each value stands for, in order (a timestamp as
// 'dd.mm.yyyy hh:mm:ss.ffff', to the server's ten-thousandth of a second).
QStringList Literals(const TStatementValues& values);

}  // namespace SqlLiteral

// The text with each marker ("?" or ":NAME") outside quoted literals and
// comments replaced by the literal of the same place; nothing when the
// counts differ.
std::optional<QString> WriteLiteralsIn(const QString& text, const QStringList& literals);
