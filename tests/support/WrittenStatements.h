#pragma once

#include <QString>

#include "db/StatementValues.h"

// Statements with their values written into their text as literals
// (SqlLiteral): the way values once travelled, kept as the oracle the bound
// values are compared with.
namespace WrittenStatements {

// The statement with its values written in; raises when the counts differ.
QString WrittenIn(const QString& text, const TStatementValues& values);

// While one lives, every statement of "?" markers runs with its values
// written into its text (TIBQuery::SetValueWriter).
class TAllWritten {
public:
    TAllWritten();
    ~TAllWritten();
    TAllWritten(const TAllWritten&) = delete;
    TAllWritten& operator=(const TAllWritten&) = delete;
};

// A converter's statement (TTableColumns::TStatement) for record r, with its
// values written in: the text a message once showed.
template <class S, class R>
QString WithLiterals(const S& statement, const R& r)
{
    TStatementValues values;
    const QString text = statement.Bind(r, values);
    return WrittenIn(text, values);
}

}  // namespace WrittenStatements
