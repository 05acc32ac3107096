/*
 * Reads one column of the source's current row, then hands that column's description, its bytes
 * and the process-wide format settings to FieldDecoding. The field stores no value, so every
 * accessor asks the source again.
 */
#include "db/Field.h"

#include "db/FieldDecoding.h"
#include "db/FieldSource.h"

bool TField::IsNull() const
{
    return FSource->FieldIsNull(FIndex);
}

QString TField::AsString() const
{
    // Storage has to outlive the decode call, because a BLOB's contents are read into it. Each
    // accessor keeps its own local buffer for that reason.
    QByteArray storage;
    const TColumnValue value = FSource->FieldValue(FIndex, storage);
    return FieldDecoding::ToString(FSource->FieldColumn(FIndex), value, FormatSettings());
}

qint64 TField::AsInteger() const
{
    QByteArray storage;
    const TColumnValue value = FSource->FieldValue(FIndex, storage);
    return FieldDecoding::ToInteger(FSource->FieldColumn(FIndex), value, FormatSettings());
}

double TField::AsFloat() const
{
    QByteArray storage;
    const TColumnValue value = FSource->FieldValue(FIndex, storage);
    return FieldDecoding::ToFloat(FSource->FieldColumn(FIndex), value, FormatSettings());
}

TDateTime TField::AsDate() const
{
    QByteArray storage;
    const TColumnValue value = FSource->FieldValue(FIndex, storage);
    return FieldDecoding::ToDateTime(FSource->FieldColumn(FIndex), value, FormatSettings());
}
