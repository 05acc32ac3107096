/*
 * Converts between TDateTime values, numbers and text under a TFormatSettings, independent of the
 * C library locale and the local time zone. A TDateTime counts days from the day kJulianDayOfZero
 * names, and the magnitude of its fraction is the time of day. FromDateAndTime and SplitDateTime
 * are the two directions between that value and a day with its time. FormatDateTime expands runs
 * of d, m, y, h, n, s and z in a pattern. The parsers read a date in ShortDateFormat's order of
 * day, month and year, then an optional time. FormatSettings() returns one shared instance, which
 * callers such as TField read at each conversion.
 */
#include "db/FormatSettings.h"

#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "db/DatabaseError.h"

namespace {
constexpr qint64 kJulianDayOfZero = 2415019;  // 30 December 1899
constexpr double kMsecPerDay = 86400000.0;
constexpr long long kTicksPerDay = 864000000;  // the database's tenths of a millisecond

// A day and a time of day as one value, and back, computed without the local
// time zone: every local QDateTime built asks the C library for the zone, which
// reads /etc/localtime again each time (a tenth of a whole conversion).
TDateTime FromDateAndTime(const QDate& date, const QTime& time)
{
    const double days = FromQDate(date);
    const double frac = time.msecsSinceStartOfDay() / kMsecPerDay;
    // For days before the zero day the fraction is subtracted, since a negative value's fraction
    // still counts forward through the day: 06:00 on day -1 is -1.25. From day 0 on it is added:
    // 06:00 on day 2 is 2.25.
    return days >= 0 ? days + frac : days - frac;
}

// The time of day is rounded to the database's tenth of a millisecond (all
// a timestamp holds, and what the double keeps of it) and then cut to the
// millisecond: 23:59:59.9999 stays on its day, never rounded into the next.
void SplitDateTime(TDateTime value, QDate& date, QTime& time)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    // Example: a fraction of 0.5 gives 432000000 ticks, which is 12:00. A fraction so close to 1
    // that it would round to a whole day is held at the last tick, giving 23:59:59.999.
    const long long ticks = std::min(std::llround(frac * double(kTicksPerDay)), kTicksPerDay - 1);
    date = ToQDate(value);
    time = QTime::fromMSecsSinceStartOfDay(int(ticks / 10));
}

// Today's date on this computer. Rows ask for it by the thousand; the date is
// asked of the system at most once a second (it can only change when the
// second does).
QDate Today()
{
    // The cache is kept per thread, so no lock is needed. second starts at -1 and today starts
    // invalid, so the first call on each thread asks the system.
    thread_local std::time_t second = -1;
    thread_local QDate today;
    const std::time_t now = std::time(nullptr);
    if (now != second || !today.isValid()) {
        today = QDate::currentDate();
        second = now;
    }
    return today;
}
}  // namespace

TFormatSettings& FormatSettings()
{
    // There is one instance for the process, handed out by mutable reference. A change to it
    // reaches every later conversion that reads FormatSettings(), TField's included.
    static TFormatSettings settings;
    return settings;
}

QString FloatToStr(double value, const TFormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both zeros give "0", because -0.0 compares equal to 0.0.
    if (value == 0.0)
        return QStringLiteral("0");

    // std::to_chars never looks at the process locale (printf does: under
    // pt_BR.UTF-8 it writes a comma where this code expects a point).
    char buf[64];
    // Fourteen fractional digits make 15 significant, rounded. For example, 0.1+0.2
    // (0.30000000000000004) becomes 3.00000000000000e-01 and prints as "0,3".
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char* p = buf;  // d.dddddddddddddde[+-]xx, rounded to 15 digits
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QString digits;
    for (; p < written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits += QLatin1Char(*p);
    int exponent = 0;
    if (p < written.ptr) {
        ++p;  // 'e'
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        std::from_chars(p, written.ptr, exponent);
        if (negativeExponent)
            exponent = -exponent;
    }
    // Trailing zeros are dropped, but one digit always stays; for example, 1e14's digits become
    // "1".
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out;
    if (negative)
        out += u'-';
    // Exponents below -5, or of 15 and above, are written in scientific form with an unpadded
    // exponent. For example, 1.5e-7 gives "1,5E-7".
    if (exponent < -5 || exponent >= 15) {
        out += digits.at(0);
        if (digits.size() > 1)
            out += fs.DecimalSeparator + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        // A value below 1 writes its leading zeros after the separator: exponent -3 with digits
        // "123" gives "0,00123".
        out += u'0';
        out += fs.DecimalSeparator;
        out += QString(-exponent - 1, u'0') + digits;
    } else {
        const int intDigits = exponent + 1;
        // When the digits run out before the integer part ends, zeros fill it: digits "12" at
        // exponent 3 give "1200". Digits "12345" at the same exponent give "1234,5".
        if (digits.size() <= intDigits) {
            out += digits + QString(intDigits - digits.size(), u'0');
        } else {
            out += digits.left(intDigits) + fs.DecimalSeparator + digits.mid(intDigits);
        }
    }
    return out;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    std::string s;
    s.reserve(t.size());
    bool seenDigit = false;
    // Each character is mapped to what from_chars reads: the regional separator becomes a point,
    // and ASCII digits, signs and e stay as they are. Anything else rejects the text, so with a
    // comma separator "1,5" reads as 1.5 while "1.5" or a thousands separator fails.
    for (QChar c : t) {
        if (c == fs.DecimalSeparator)
            s += '.';
        else if (c.isDigit() && c.unicode() < 128) {
            s += char(c.unicode());
            seenDigit = true;
        } else if (c == u'+' || c == u'-' || c == u'e' || c == u'E')
            s += char(c.unicode());
        else
            return false;
    }
    if (!seenDigit)
        return false;
    // std::from_chars reads a point whatever the process locale; it takes no
    // leading '+', which the regional reading accepts.
    const char* first = s.c_str();
    const char* last = first + s.size();
    // A plus is dropped only when a non-sign follows it. "+-1" keeps the plus, and from_chars then
    // refuses the text.
    if (*first == '+' && first + 1 < last && first[1] != '-' && first[1] != '+')
        ++first;
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v, std::chars_format::general);
    // Out-of-range text such as 1e999 sets an error, and a partial read such as "1e" or "1-2"
    // stops short of the end. Either way the function returns false and leaves value untouched.
    if (error != std::errc() || end != last || std::isinf(v) || std::isnan(v))
        return false;
    value = v;
    return true;
}

double StrToFloat(const QString& text, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(text, v, fs))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    return v;
}

qint64 StrToInt(const QString& text)
{
    bool ok = false;
    // Qt's toLongLong reads base 10 and fails on a fraction, a separator or a value beyond qint64.
    // Each failure raises EConvertError quoting the text as given.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return v;
}

TDateTime FromQDate(const QDate& d)
{
    // Each day after the zero day adds 1 and each day before it subtracts 1. The result never has
    // a fraction.
    return double(d.toJulianDay() - kJulianDayOfZero);
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    return FromDateAndTime(dt.date(), dt.time());
}

namespace {
QDate ValidDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Data inválida: %1/%2/%3").arg(day).arg(month).arg(year));
    return d;
}
}  // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    return FromQDate(ValidDate(year, month, day));
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // The time is checked before the date, so when both are wrong the error names the hour.
    const QTime t(hour, minute, second, msec);
    if (!t.isValid())
        throw EConvertError(QStringLiteral("Hora inválida: %1:%2:%3").arg(hour).arg(minute).arg(second));
    return FromDateAndTime(ValidDate(year, month, day), t);
}

QDate ToQDate(TDateTime value)
{
    // trunc cuts toward zero, matching SplitDateTime: -1.25 lands on day -1, not day -2.
    return QDate::fromJulianDay(qint64(std::trunc(value)) + kJulianDayOfZero);
}

QDateTime ToQDateTime(TDateTime value)
{
    QDate date;
    QTime time;
    SplitDateTime(value, date, time);
    // The split date and time are taken as local wall-clock time, and the value itself is not
    // shifted.
    return QDateTime(date, time);
}

TDateTime Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    // Uses the cached Today(), so the result has no fraction.
    return FromQDate(Today());
}

QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& fs)
{
    QDate d;
    QTime t;
    SplitDateTime(value, d, t);
    QString out;
    // An h run sets this flag; d, m, y, n, s and z runs clear it, but separators and literals do
    // not. So the m of "hh:mm" means minutes, while the m of "dd/mm" means the month.
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < n && pattern.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        // Text between matching quotes is copied as it is. A quote that is never closed takes the
        // rest of the pattern.
        if (c == u'\'' || c == u'"') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lc == u'd') {
            const auto k = run(i, u'd');
            // A single letter gives the number unpadded, and two or more pad it to two: day 5
            // gives "5" or "05". The same holds for m, h, n and s.
            out += k >= 2 ? pad(d.day(), 2) : QString::number(d.day());
            i += k;
            lastWasHour = false;
        } else if (lc == u'm') {
            const auto k = run(i, u'm');
            if (lastWasHour)
                out += k >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            else
                out += k >= 2 ? pad(d.month(), 2) : QString::number(d.month());
            i += k;
            lastWasHour = false;
        } else if (lc == u'y') {
            const auto k = run(i, u'y');
            // One or two y give the last two digits of the year, padded to two; three or more give
            // the year padded to four.
            out += k <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            i += k;
            lastWasHour = false;
        } else if (lc == u'h') {
            const auto k = run(i, u'h');
            out += k >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            i += k;
            lastWasHour = true;
        } else if (lc == u'n') {
            const auto k = run(i, u'n');
            out += k >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            i += k;
            lastWasHour = false;
        } else if (lc == u's') {
            const auto k = run(i, u's');
            out += k >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            i += k;
            lastWasHour = false;
        } else if (lc == u'z') {
            const auto k = run(i, u'z');
            // One or two z give the milliseconds unpadded, and three or more pad them to three: 7
            // ms gives "7" or "007".
            out += k >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
            i += k;
            lastWasHour = false;
        } else if (c == u'/') {
            out += fs.DateSeparator;
            ++i;
        } else if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString DateToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

QString TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    // The date part always comes first; a time is appended only when the condition below holds.
    QString s = DateToStr(value, fs);
    QDate d;
    QTime t;
    SplitDateTime(value, d, t);
    // The time of day is shown to the second: a fraction alone is midnight.
    if (t.msecsSinceStartOfDay() >= 1000)
        s += u' ' + TimeToStr(value, fs);
    return s;
}

namespace {

// Order of day, month and year in the short date format, e.g. "DMY".
QString DateOrder(const QString& format)
{
    QString order;
    for (QChar c : format) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u))
            order += u;
    }
    // Each letter counts at its first appearance, in any case: "yyyy-mm-dd" gives "YMD". A format
    // that lacks one of the three letters falls back to DMY.
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

bool ReadNumber(const QString& s, qsizetype& i, int& value, int& digits)
{
    value = 0;
    digits = 0;
    // Only ASCII digits count, and at most nine of them, so value stays below 10^9 and fits an
    // int. A tenth digit is left unread, so the caller meets it as a stray character.
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128 && digits < 9) {
        value = value * 10 + (s.at(i).unicode() - '0');
        ++i;
        ++digits;
    }
    return digits > 0;
}

// Up to three numbers joined by a separator; returns how many were read, or
// -1 when a separator is not followed by a number.
int ReadParts(const QString& s, qsizetype& i, QChar separator, int (&parts)[3], int (&widths)[3])
{
    int count = 0;
    while (count < 3) {
        // No first number gives 0, and a separator followed by no number gives -1, as in "12/".
        // After three numbers, a further separator is not consumed.
        if (!ReadNumber(s, i, parts[count], widths[count]))
            return count == 0 ? 0 : -1;
        ++count;
        if (i < s.size() && s.at(i) == separator && count < 3)
            ++i;
        else
            break;
    }
    return count;
}

bool ParseDate(const QString& s, qsizetype& i, QDate& date, const TFormatSettings& fs)
{
    int parts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    const int count = ReadParts(s, i, fs.DateSeparator, parts, widths);
    // Fewer than two numbers is no date; this includes ReadParts' -1.
    if (count < 2)
        return false;
    const QString order = DateOrder(fs.ShortDateFormat);
    int day = 0, month = 0, year = Today().year();
    bool yearGiven = false;
    int yearWidth = 4;
    int k = 0;
    for (QChar o : order) {
        // With only two numbers the year is skipped, so they fill the day and month in format
        // order and the year stays the current one: "5/3" under DMY is day 5, month 3.
        if (count == 2 && o == u'Y')
            continue;
        if (o == u'D')
            day = parts[k];
        else if (o == u'M')
            month = parts[k];
        else {
            year = parts[k];
            yearWidth = widths[k];
            yearGiven = true;
        }
        ++k;
    }
    if (yearGiven && yearWidth <= 2) {
        // Two-digit year: the century that keeps it within 50 years of now. At
        // exactly 50 years, where both centuries do, the future wins: now + 50,
        // never now - 50, whatever the century's half we are in.
        const int now = Today().year();
        // Example: with the current year Y ending in 30, "80" gives Y+50 and is kept, "81" gives
        // Y+51 and drops to Y-49, and "29" gives Y-1. The width counts the digits typed, so "0024"
        // is the year 24 itself.
        int y = now / 100 * 100 + year;
        if (y > now + 50)
            y -= 100;
        else if (y <= now - 50)
            y += 100;
        year = y;
    }
    // Years outside 1 to 9999 are refused.
    if (year < 1 || year > 9999)
        return false;
    date = QDate(year, month, day);
    return date.isValid();
}

bool ParseTime(const QString& s, qsizetype& i, QTime& time, const TFormatSettings& fs)
{
    int parts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    const int count = ReadParts(s, i, fs.TimeSeparator, parts, widths);
    int msec = 0;
    // A fraction is read only after hours, minutes and seconds, with a point or a comma whatever
    // the settings. Its digits are scaled to milliseconds: ".5" gives 500, and ".12345" is
    // truncated to 123.
    if (count == 3 && i < s.size() && (s.at(i) == u'.' || s.at(i) == u',')) {
        ++i;
        int ms = 0, w = 0;
        if (!ReadNumber(s, i, ms, w))
            return false;
        while (w > 3) {
            ms /= 10;
            --w;
        }
        while (w < 3) {
            ms *= 10;
            ++w;
        }
        msec = ms;
    }
    // One number, or ReadParts' -1, is not a time. Two numbers are hours and minutes, with seconds
    // 0. QTime refuses parts out of range, such as hour 24.
    if (count < 2)
        return false;
    time = QTime(parts[0], parts[1], parts[2], msec);
    return time.isValid();
}

}  // namespace

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& fs)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    QDate date;
    if (!ParseDate(s, i, date, fs))
        return false;
    QTime time(0, 0);
    // Only spaces separate the date from the time; a tab or a T is left in place and makes
    // ParseTime fail.
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    // The time is optional, and a date alone means midnight.
    if (i < s.size() && !ParseTime(s, i, time, fs))
        return false;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    // Anything left over, such as a second time, means the text is not a date and time.
    if (i != s.size())
        return false;
    // value is written only on success, so a caller's default survives a failure.
    value = FromDateAndTime(date, time);
    return true;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs)
{
    TDateTime v = 0;
    if (!TryStrToDateTime(text, v, fs))
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return v;
}

TDateTime StrToDate(const QString& text, const TFormatSettings& fs)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    QDate date;
    // Nothing may follow the date, not even a time of day, which StrToDateTime would accept.
    if (!ParseDate(s, i, date, fs) || i != s.size())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return FromQDate(date);
}
