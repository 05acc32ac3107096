#pragma once

#include <QString>
#include <variant>

#include "db/FormatSettings.h"

class TIBQuery;

// The value of a named parameter; every "?" that carries its name gets it.
class TParam {
public:
    const QString& Name() const { return FName; }
    void SetAsString(const QString& value) { FValue = value; }
    void SetAsInteger(qint64 value) { FValue = value; }
    void SetAsFloat(double value) { FValue = value; }
    void SetAsDate(TDateTime value) { FValue = DateValue{value}; }
    void Clear() { FValue = std::monostate{}; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }

    struct DateValue {
        TDateTime Value;
    };
    using Value = std::variant<std::monostate, QString, qint64, double, DateValue>;
    const Value& Get() const { return FValue; }

private:
    friend class TIBQuery;  // a parameter exists only as a name of its query's statement
    explicit TParam(const QString& name) : FName(name) {}
    QString FName;
    Value FValue;
};
