/*
 * Writes the values held by TStatementValues back out as SQL literal text, one per value in order.
 * A calendar day is already stored as text, and a timestamp is formatted here.
 */
#include "db/StatementValues.h"

#include <QDate>

#include "db/IscDateTime.h"
#include "db/SqlLiteral.h"

namespace {

QString TimestampLiteral(TDateTime value)
{
    const ISC_TIMESTAMP ts = IscDateTime::ToIsc(value);
    // The ISC date counts days from 17.11.1858, and the time counts ten-thousandths of a second
    // since midnight.
    const QDate day = QDate(1858, 11, 17).addDays(ts.timestamp_date);
    const unsigned t = ts.timestamp_time;
    auto two = [](unsigned n) { return QString::number(n).rightJustified(2, u'0'); };
    // t = 453000000 gives 12 hours, 755 % 60 = 35 minutes and 0 seconds, written 12:35:00.0000.
    return u'\'' + two(unsigned(day.day())) + u'.' + two(unsigned(day.month())) + u'.' +
           QString::number(day.year()).rightJustified(4, u'0') + u' ' + two(t / 36000000) + u':' +
           two(t / 600000 % 60) + u':' + two(t / 10000 % 60) + u'.' +
           QString::number(t % 10000).rightJustified(4, u'0') + u'\'';
}

}  // namespace

QStringList TStatementValues::Literals() const
{
    QStringList literals;
    for (size_t i = 0; i < FCount; ++i) {
        const TValue& v = FValues[i];
        switch (v.Kind) {
        case TKind::Null: literals << SqlLiteral::Null(); break;
        case TKind::Text: literals << SqlLiteral::Text(v.Text); break;
        case TKind::Number: literals << SqlLiteral::Float(v.Number); break;
        case TKind::Integer: literals << SqlLiteral::Integer(v.Integer); break;
        case TKind::Timestamp: literals << TimestampLiteral(v.Timestamp); break;
        }
    }
    return literals;
}

void TStatementValues::AddDay(TDateTime value)
{
    AddText(SqlLiteral::DateText(value));
}
