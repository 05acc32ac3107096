#include "db/StatementValues.h"

#include "db/SqlLiteral.h"

void TStatementValues::AddDay(TDateTime value)
{
    AddText(SqlLiteral::DateText(value));
}
