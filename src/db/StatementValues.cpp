#include "db/StatementValues.h"

#include "db/SqlLiteral.h"

std::optional<QStringList> TStatementValues::Literals() const
{
    QStringList literals;
    for (size_t i = 0; i < FCount; ++i) {
        const TValue& v = FValues[i];
        switch (v.Kind) {
        case TKind::Null: literals << SqlLiteral::Null(); break;
        case TKind::Text: literals << SqlLiteral::Text(v.Text); break;
        case TKind::Number: literals << SqlLiteral::Float(v.Number); break;
        case TKind::Integer: literals << SqlLiteral::Integer(v.Integer); break;
        case TKind::Timestamp: return std::nullopt;
        }
    }
    return literals;
}
