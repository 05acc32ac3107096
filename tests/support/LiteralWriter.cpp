/*
 * Renders statement values as SQL literals and splices them into a statement's text. Literals
 * picks a literal form for each kind of value; timestamps go through the local TimestampLiteral.
 * WriteLiteralsIn first turns named parameters into "?" markers. SqlText::Scan then copies the
 * text while the callback replaces each marker with the next literal.
 */
#include "support/LiteralWriter.h"

#include <QDate>

#include "db/IscDateTime.h"
#include "db/SqlParams.h"

namespace {

QString TimestampLiteral(TDateTime value)
{
    const ISC_TIMESTAMP ts = IscDateTime::ToIsc(value);
    // ISC dates count days from 17 November 1858, so a timestamp_date of 0 gives 17.11.1858.
    const QDate day = QDate(1858, 11, 17).addDays(ts.timestamp_date);
    // Time is in ten-thousandths of a second since midnight. For 471072500: 471072500/36000000 =
    // 13, /600000 % 60 = 5, /10000 % 60 = 7 and % 10000 = 2500, which gives 13:05:07.2500.
    const unsigned t = ts.timestamp_time;
    auto two = [](unsigned n) { return QString::number(n).rightJustified(2, u'0'); };
    return u'\'' + two(unsigned(day.day())) + u'.' + two(unsigned(day.month())) + u'.' +
           QString::number(day.year()).rightJustified(4, u'0') + u' ' + two(t / 36000000) + u':' +
           two(t / 600000 % 60) + u':' + two(t / 10000 % 60) + u'.' +
           QString::number(t % 10000).rightJustified(4, u'0') + u'\'';
}

}  // namespace

namespace SqlLiteral {

QString Text(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    // O'Neil becomes 'O''Neil'.
    for (QChar c : value) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    out += u'\'';
    return out;
}

QString Integer(qint64 value)
{
    return QString::number(value);
}

QString Date(TDateTime value)
{
    return u'\'' + DateText(value) + u'\'';
}

QString Null()
{
    return QStringLiteral("NULL");
}

QStringList Literals(const TStatementValues& values)
{
    QStringList literals;
    for (size_t i = 0; i < values.Size(); ++i) {
        const TStatementValues::TValue& v = values.At(i);
        switch (v.Kind) {
        case TStatementValues::TKind::Null: literals << Null(); break;
        case TStatementValues::TKind::Text: literals << Text(v.Text); break;
        case TStatementValues::TKind::Number:
        // Number and Double values share the same literal form.
        case TStatementValues::TKind::Double: literals << Float(v.Number); break;
        case TStatementValues::TKind::Integer: literals << Integer(v.Integer); break;
        case TStatementValues::TKind::Timestamp: literals << TimestampLiteral(v.Timestamp); break;
        }
    }
    return literals;
}

}  // namespace SqlLiteral

std::optional<QString> WriteLiteralsIn(const QString& text, const QStringList& literals)
{
    // Named parameters first become markers of their own place.
    const QString marked = ParseNamedParams(text).Text;
    QString out;
    qsizetype next = 0;
    bool tooMany = false;
    // The callback answers 0 for any character that is not "?". For a marker it appends the next
    // literal and answers 1; when the literals have run out it only sets tooMany.
    SqlText::Scan(marked, out, [&](qsizetype i) -> qsizetype {
        if (marked.at(i) != u'?')
            return 0;
        if (next >= literals.size()) {
            tooMany = true;
            return 1;
        }
        out += literals.at(next++);
        return 1;
    });
    // Three markers with two literals set tooMany, and one marker with two literals leaves next at
    // 1. Both cases return nothing.
    if (tooMany || next != literals.size())
        return std::nullopt;
    return out;
}
