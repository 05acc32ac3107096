/*
 * Turns a column's raw bytes into text, an integer, a double or a TDateTime, according to the
 * column's SQL type, scale and character set. Every public function returns the zero value (empty
 * text or 0) for NULL before it switches on the type. Text columns go through Text(), which drops
 * CHAR padding and picks a decoder by character set; the text is then parsed with the regional
 * readers. Fixed-width values are copied out by Read(), which checks their size first. A type that
 * no switch handles ends in EDatabaseError through Unreadable().
 */
#include "db/FieldDecoding.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <firebird/Interface.h>

#include "db/DatabaseError.h"
#include "db/IscDateTime.h"
#include "db/TextCodec.h"

namespace FieldDecoding {

namespace {

template <typename T>
T Read(const TColumnDesc& column, const TColumnValue& value)
{
    // A value shorter than the type it is read as raises an error instead of being read past its
    // end. A longer value is read from its first sizeof(T) bytes.
    if (value.Size < sizeof(T))
        throw EDatabaseError(
            QStringLiteral("O valor do campo \"%1\" está incompleto (%2 bytes).").arg(column.Name).arg(value.Size));
    T v;
    // memcpy copies whatever the alignment of the value's buffer.
    std::memcpy(&v, value.Data, sizeof v);
    return v;
}

// Computes ten to the n by repeated multiplication, so n of 0 or less gives 1. For example,
// Pow10(3) is 1000. Callers pass the magnitude of a column scale.
qint64 Pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

bool IsScaledInteger(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

qint64 ScaledValue(const TColumnDesc& column, const TColumnValue& value)
{
    switch (column.Type) {
    case SQL_SHORT: return Read<ISC_SHORT>(column, value);
    case SQL_LONG: return Read<ISC_LONG>(column, value);
    // Only SQL_INT64 reaches the default, because each caller checks the type against the three
    // scaled integers first.
    default: return Read<ISC_INT64>(column, value);
    }
}

// An exact decimal of a scaled integer, trailing zeros of the fraction dropped.
QString ScaledToString(qint64 value, int scale, QChar decimal)
{
    // A non-negative scale multiplies by a power of ten, so the zeros are appended as text. For
    // example, 12 at scale 2 gives "1200", while 0 stays "0".
    if (scale >= 0) {
        QString s = QString::number(value);
        return value == 0 ? s : s + QString(scale, u'0');
    }
    const bool negative = value < 0;
    // Unsigned arithmetic lets the most negative qint64 be negated without overflow. Example:
    // -1250 at scale -3 gives magnitude 1250 and divisor 1000; the fraction "250" is trimmed to
    // "25", giving "-1,25" with a comma separator.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const quint64 div = quint64(Pow10(-scale));
    // Left padding keeps the fraction's leading zeros, so 5 at scale -2 gives "05" and then
    // "0,05". By contrast, 500 at scale -2 trims to an empty fraction and gives "5".
    QString frac = QString::number(magnitude % div).rightJustified(-scale, u'0');
    while (!frac.isEmpty() && frac.endsWith(u'0'))
        frac.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / div);
    if (!frac.isEmpty())
        out += decimal + frac;
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

// The seven digits a single-precision value holds, not the binary tail of its
// widening to double. to_chars/from_chars ignore the process locale.
double SingleAsShownDouble(float value)
{
    char buf[32];
    // Formats to seven significant digits and parses back. For example, 0.1f widens to
    // 0.100000001490116… but comes out as 0.1, so its text is "0,1".
    const auto written = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::general, 7);
    double shown = 0;
    std::from_chars(buf, written.ptr, shown);
    return shown;
}

QString Text(const TColumnDesc& column, const TColumnValue& value)
{
    const auto* c = reinterpret_cast<const char*>(value.Data);
    qsizetype size = qsizetype(value.Size);
    // Only CHAR is trimmed; trailing spaces of a VARCHAR or a BLOB are part of the value.
    if (column.Type == SQL_TEXT)
        while (size > 0 && c[size - 1] == ' ')  // CHAR padding is storage, not text
            --size;
    // A BLOB whose subtype is not 1 is decoded as untyped text, whatever its character set.
    if (column.Type == SQL_BLOB && column.SubType != 1)
        return DecodeUntypedText(c, size);
    switch (column.CharSet) {
    case 3:  // UNICODE_FSS
    case 4:  // UTF8, the connection's: the server transliterated every typed column to it
        return QString::fromUtf8(c, size);
    case 2:  // ASCII
        return QString::fromLatin1(c, size);
    case 21:  // ISO8859_1 and WIN1252: a code page the connection speaks (a BLOB is left as it was)
        return column.Type == SQL_BLOB ? DecodeUntypedText(c, size) : QString::fromLatin1(c, size);
    case 53: return column.Type == SQL_BLOB ? DecodeUntypedText(c, size) : DecodeWindows1252(c, size);
    default:  // NONE, OCTETS and anything the server did not transliterate
        return DecodeUntypedText(c, size);
    }
}

bool IsText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING || type == SQL_BLOB;
}

[[noreturn]] void Unreadable(const TColumnDesc& column)
{
    throw EDatabaseError(
        QStringLiteral("O campo \"%1\" tem um tipo que a conversão não lê (%2).").arg(column.Name).arg(column.Type));
}

}  // namespace

QString ToString(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs)
{
    if (value.Null)
        return {};
    switch (column.Type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: return Text(column, value);
    case SQL_SHORT:
    case SQL_LONG:
    // Exact integers and decimals keep every digit. Only the floating types go through
    // FloatToStr's rounding to 15 digits.
    case SQL_INT64: return ScaledToString(ScaledValue(column, value), column.Scale, fs.DecimalSeparator);
    case SQL_FLOAT: return FloatToStr(SingleAsShownDouble(Read<float>(column, value)), fs);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FloatToStr(Read<double>(column, value), fs);
    case SQL_TIMESTAMP:
    // DateTimeToStr leaves out a time of day under one second, so a DATE column shows only its
    // day.
    case SQL_TYPE_DATE: return DateTimeToStr(ToDateTime(column, value, fs), fs);
    case SQL_TYPE_TIME: return TimeToStr(ToDateTime(column, value, fs), fs);
    // Booleans give the fixed words True and False, not regional text.
    case SQL_BOOLEAN: return Read<FB_BOOLEAN>(column, value) ? QStringLiteral("True") : QStringLiteral("False");
    default: Unreadable(column);
    }
}

double ToFloat(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs)
{
    if (value.Null)
        return 0;
    if (IsScaledInteger(column.Type)) {
        const qint64 v = ScaledValue(column, value);
        // A negative scale divides and a positive one multiplies. For example, 12345 at scale -2
        // gives 123.45.
        return column.Scale < 0 ? double(v) / double(Pow10(-column.Scale)) : double(v) * double(Pow10(column.Scale));
    }
    switch (column.Type) {
    case SQL_FLOAT: return Read<float>(column, value);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Read<double>(column, value);
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    // A date or time gives its count of days with the time of day as the fraction; noon of day 0
    // is 0.5.
    case SQL_TYPE_TIME: return ToDateTime(column, value, fs);
    case SQL_BOOLEAN: return Read<FB_BOOLEAN>(column, value) ? 1 : 0;
    default:
        if (IsText(column.Type))
            return StrToFloat(Text(column, value), fs);
        Unreadable(column);
    }
}

qint64 ToInteger(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs)
{
    if (value.Null)
        return 0;
    if (IsScaledInteger(column.Type))
        return column.Scale == 0 ? ScaledValue(column, value) : std::llround(ToFloat(column, value, fs));
    switch (column.Type) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return std::llround(ToFloat(column, value, fs));
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    // trunc cuts toward zero and drops the time of day. For example, -1.25 gives -1.
    case SQL_TYPE_TIME: return qint64(std::trunc(ToDateTime(column, value, fs)));
    case SQL_BOOLEAN: return Read<FB_BOOLEAN>(column, value) ? 1 : 0;
    default:
        if (IsText(column.Type))
            return StrToInt(Text(column, value));
        Unreadable(column);
    }
}

TDateTime ToDateTime(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs)
{
    if (value.Null)
        return 0;
    switch (column.Type) {
    case SQL_TIMESTAMP: {
        const auto ts = Read<ISC_TIMESTAMP>(column, value);
        return IscDateTime::FromIsc(ts.timestamp_date, ts.timestamp_time);
    }
    // A DATE is its day at midnight, and a TIME is its time of day on IscDateTime::kDateOfZero.
    case SQL_TYPE_DATE: return IscDateTime::FromIsc(Read<ISC_DATE>(column, value), 0);
    case SQL_TYPE_TIME: return IscDateTime::FromIsc(IscDateTime::kDateOfZero, Read<ISC_TIME>(column, value));
    default:
        if (IsText(column.Type))
            return StrToDateTime(Text(column, value), fs);
        // Any other type is read as a count of days through ToFloat. A numeric column or a boolean
        // gives its number, and an unknown type raises an error there.
        return ToFloat(column, value, fs);
    }
}

}  // namespace FieldDecoding
