#include "db/SqlLiteral.h"

#include <ibase.h>

#include <cmath>

#include "db/DatabaseError.h"

namespace {

// The powers of ten a double holds exactly.
constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Ten to the power scale (0 to 319) the way the server computes it to scale a
// number it reads: one of 32 steps of 1e32 times one of 1e0 to 1e31, each the
// double nearest to it. Beyond 1e22 the product is not always the double
// nearest to the power, and the server's numbers follow it.
double ServerPowerOfTen(int scale)
{
    static constexpr double upper[] = {1e0, 1e32, 1e64, 1e96, 1e128, 1e160, 1e192, 1e224, 1e256, 1e288};
    static constexpr double lower[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                       1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                                       1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31};
    return upper[scale >> 5] * lower[scale & 0x1f];
}

// The server's words for a literal whose scaled digits no double holds.
[[noreturn]] void OutOfRange()
{
    throw EDatabaseError(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                        "-numeric value is out of range"),
                         isc_arith_except, -802, QStringLiteral("22003"));
}

// A literal as the server reads it (Float's output: an optional minus, digits
// with at most one point, and maybe "E" and a signed exponent). Without an
// exponent its digits make one exact integer; with one, the server adds the
// digits up in a double and scales the sum by the power of ten once.
SqlLiteral::TNumber Read(const QString& literal)
{
    SqlLiteral::TNumber n;
    qsizetype i = 0;
    const bool negative = literal.startsWith(u'-');
    if (negative)
        ++i;
    qint64 digits = 0;
    double sum = 0;
    int fraction = 0;
    bool point = false;
    for (; i < literal.size() && literal.at(i) != u'E'; ++i) {
        const QChar c = literal.at(i);
        if (c == u'.') {
            point = true;
            continue;
        }
        const int d = c.unicode() - u'0';
        digits = digits * 10 + d;  // at most 15 significant digits and 19 in all: no overflow
        sum = sum * 10. + d;
        if (point)
            ++fraction;
    }
    if (i == literal.size()) {
        n.Exact = true;
        n.Digits = negative ? -digits : digits;
        n.Scale = fraction;
        n.Value = double(n.Digits);
        if (fraction > 0)
            n.Value /= ServerPowerOfTen(fraction);
        return n;
    }
    const int exponent = literal.mid(i + 1).toInt();
    const int scale = fraction - exponent;
    if (scale > 308 || scale < -308)
        OutOfRange();
    double value = negative ? -sum : sum;
    if (scale > 0)
        value /= ServerPowerOfTen(scale);
    else if (scale < 0)
        value *= ServerPowerOfTen(-scale);
    if (std::isinf(value))
        OutOfRange();
    n.Exact = false;
    n.Value = value;
    return n;
}

}  // namespace

namespace SqlLiteral {

QString Float(double value)
{
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = u'.';
    return FloatToStr(value, fs);
}

QString DateText(TDateTime value)
{
    const QDate d = ToQDate(value);
    return QString::number(d.day()).rightJustified(2, u'0') + u'.' +
           QString::number(d.month()).rightJustified(2, u'0') + u'.' +
           QString::number(d.year()).rightJustified(4, u'0');
}

TNumber ReadFloat(double value)
{
    if (value == 0)
        return {};  // "0", a minus zero too
    if (!std::isfinite(value))
        throw EDatabaseError(
            QStringLiteral("O valor %1 não é um número que o banco de dados de destino grave.").arg(Float(value)),
            isc_arith_except);
    // Most numbers have few decimals: then the 15 significant digits Float
    // writes are those of the integer value * 10^k for the least such k (the
    // product is exact to half a unit of its 16th digit), written without an
    // exponent from 0.00001 up, and the server divides that integer by 10^k.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        for (int k = 0; k <= 20; ++k) {
            const double m = value * kExact[k];
            const double a = std::fabs(m);
            if (a >= 1e15)
                break;
            if (m != std::trunc(m))
                continue;
            int integerDigits = 1;
            while (integerDigits < 15 && a >= kExact[integerDigits])
                ++integerDigits;
            if (integerDigits - 1 - k < -5)
                break;
            // The rounding of the product may make the least k one too many:
            // the literal writes no zero at the end of its decimals.
            qint64 digits = qint64(m);
            int scale = k;
            while (scale > 0 && digits % 10 == 0) {
                digits /= 10;
                --scale;
            }
            return {true, digits, scale, m / kExact[k]};
        }
    }
    return Read(Float(value));
}

}  // namespace SqlLiteral
