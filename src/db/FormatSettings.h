#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A date and time as the regional functions see it: whole days since
// 30 December 1899, the fraction being the time of day.
using TDateTime = double;

// The regional settings that turn numbers and dates into text and back.
// One process-wide object (FormatSettings()) with Brazilian defaults.
struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
};

TFormatSettings& FormatSettings();

// Shortest decimal form with at most 15 significant digits, no thousands
// separator; "E" notation below 0.00001 or from 16 digits before the point.
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// Reads a number written with the regional decimal separator; EConvertError otherwise.
double StrToFloat(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs = FormatSettings());
// Decimal digits with an optional sign, blanks around allowed; EConvertError otherwise.
qint64 StrToInt(const QString& text);

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
TDateTime FromQDateTime(const QDateTime& dt);
TDateTime FromQDate(const QDate& d);
QDate ToQDate(TDateTime value);
QDateTime ToQDateTime(TDateTime value);
// The lowest and highest values that are dates (1 January 0001, 31 December 9999).
constexpr TDateTime MinDateTime = -693593.0;
constexpr TDateTime MaxDateTime = 2958466.0;  // exclusive

TDateTime Now();
TDateTime Date();  // today at midnight

// Delphi-style patterns: d dd m mm yy yyyy h hh n nn s ss zzz, "/" and ":" are
// the regional separators, text in quotes is copied; an m right after an h means minutes.
QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& fs = FormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
// Date and, when it is not midnight, the time of day.
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
// Reads a date in the order of the short date format, with an optional time; EConvertError otherwise.
TDateTime StrToDate(const QString& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& fs = FormatSettings());
