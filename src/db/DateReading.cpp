#include "db/DateReading.h"

#include <QDate>

#include "db/DatabaseError.h"
#include "db/IBDatabase.h"

namespace {

bool Digits(QStringView text, int from, int count, int& value)
{
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// Answers kept at most; a source whose every date is odd in its own way does
// not make the run grow.
constexpr qsizetype kMaxAnswers = 16384;

}  // namespace

bool ReadDateLiteral(const QString& text, bool withTime, TDateTime& out)
{
    const QStringView t(text);
    if (t.size() != 10 && !(withTime && t.size() == 19))
        return false;
    int day = 0, month = 0, year = 0;
    if (t.at(2) == u'.' && t.at(5) == u'.') {
        if (!Digits(t, 0, 2, day) || !Digits(t, 3, 2, month) || !Digits(t, 6, 4, year))
            return false;
    } else if (t.at(4) == u'.' && t.at(7) == u'.') {
        if (!Digits(t, 0, 4, year) || !Digits(t, 5, 2, month) || !Digits(t, 8, 2, day))
            return false;
    } else {
        return false;
    }
    if (year < 1 || !QDate(year, month, day).isValid())
        return false;
    int hour = 0, minute = 0, second = 0;
    if (t.size() == 19) {
        if (t.at(10) != u' ' || t.at(13) != u':' || t.at(16) != u':' || !Digits(t, 11, 2, hour) ||
            !Digits(t, 14, 2, minute) || !Digits(t, 17, 2, second) || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    out = EncodeDateTime(year, month, day, hour, minute, second);
    return true;
}

QString TDateReading::Statement()
{
    return QStringLiteral("SELECT CAST(:TEXTO AS DATE) FROM RDB$DATABASE");
}

TDateReading::TDateReading(TIBDatabase& database) : FDatabase(database), FQuery(&database)
{
    FQuery.SQL().SetText(Statement());
}

bool TDateReading::Reads(const QString& text)
{
    // In dialect 1 DATE is a timestamp, which takes a time of day too (the
    // dialect is known once the database is attached).
    TDateTime ignored = 0;
    if (ReadDateLiteral(text, FDatabase.Connected() && FDatabase.SQLDialect() == 1, ignored))
        return true;
    if (const auto it = FAnswers.constFind(text); it != FAnswers.cend())
        return *it;
    bool reads = true;
    FValues.Clear();
    FValues.AddText(text);
    try {
        FQuery.Open(FValues);
        FQuery.Close();
    } catch (const EDatabaseError& e) {
        FQuery.Close();
        // SQLSTATE class 22, data exception: the text is no date (a conversion
        // error, a date out of range, a text too long to be one).
        if (!e.SqlState().startsWith(QLatin1String("22")))
            throw;
        reads = false;
    }
    if (FAnswers.size() >= kMaxAnswers)
        FAnswers.clear();
    FAnswers.insert(text, reads);
    return reads;
}
