#pragma once

#include <QString>

#include "db/FormatSettings.h"

class TFieldSource;

// One column of a query's current row.
class TField {
public:
    TField(const TFieldSource& source, int index, const QString& name) : FSource(&source), FIndex(index), FName(name) {}

    const QString& FieldName() const { return FName; }
    bool IsNull() const;
    // The regional text: empty for NULL, decimal comma, dates dd/mm/yyyy with
    // the time of day when there is one.
    QString AsString() const;
    // 0 for NULL; a text that is not a number raises EConvertError.
    qint64 AsInteger() const;
    double AsFloat() const;
    TDateTime AsDate() const;

private:
    const TFieldSource* FSource;
    int FIndex;
    QString FName;
};
