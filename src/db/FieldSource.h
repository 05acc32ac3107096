#pragma once

#include <QByteArray>

#include "db/Column.h"

// What a field reads of the result it belongs to (a query implements it).
class TFieldSource {
public:
    virtual const TColumnDesc& FieldColumn(int index) const = 0;
    // Both raise when the result can no longer be read (its transaction ended
    // before all its rows were fetched).
    virtual bool FieldIsNull(int index) const = 0;
    // The current row's value; a BLOB's contents are read into storage.
    virtual TColumnValue FieldValue(int index, QByteArray& storage) const = 0;

protected:
    ~TFieldSource() = default;
};
