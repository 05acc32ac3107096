/*
 * Installs WrittenIn as TIBQuery's value writer for as long as a TAllWritten lives, so statements
 * run with their values written into the text by WriteLiteralsIn.
 */
#include "support/WrittenStatements.h"

#include <stdexcept>

#include "db/IBQuery.h"
#include "db/SqlParams.h"

namespace WrittenStatements {

QString WrittenIn(const QString& text, const TStatementValues& values)
{
    const std::optional<QString> written = WriteLiteralsIn(text, values.Literals());
    if (!written)
        throw std::logic_error("the statement's markers and its values differ in number");
    return *written;
}

TAllWritten::TAllWritten()
{
    TIBQuery::SetValueWriter(WrittenIn);
}

TAllWritten::~TAllWritten()
{
    // Setting an empty writer when the guard is destroyed restores the bound values.
    TIBQuery::SetValueWriter({});
}

}  // namespace WrittenStatements
