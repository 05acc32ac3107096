#pragma once

#include <QString>

#include "db/Column.h"
#include "db/FormatSettings.h"

// What TField gives for a column's value: pure functions of the column's
// description and the value's bytes. A BLOB's value is its contents; reading
// them is the caller's job.
namespace FieldDecoding {

// The regional text: empty for NULL, the decimal separator of fs, dates in its
// short date format with the time of day when there is one, CHAR padding
// dropped; text of charset NONE as UTF-8 when valid, else Windows-1252; text
// a connection speaking a code page received (ISO8859_1, WIN1252) in it.
QString ToString(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs);
// 0 for NULL; numbers rounded to the nearest integer, dates to their day;
// text read as an integer (EConvertError when it is none).
qint64 ToInteger(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs);
// 0 for NULL; text read with the regional decimal separator.
double ToFloat(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs);
// 0 for NULL; text read in the regional date format.
TDateTime ToDateTime(const TColumnDesc& column, const TColumnValue& value, const TFormatSettings& fs);

}  // namespace FieldDecoding
