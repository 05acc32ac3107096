#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/Param.h"
#include "db/StatementValues.h"

// Told by a connection of every statement run on it through a query's
// ExecSQL that the server accepted, with the values it was run with: what a
// caller needs to know what the database was asked to store.
class TStatementObserver {
public:
    // A statement of "?" markers run with these values, one per marker.
    virtual void StatementRan(const QString& text, const TStatementValues& values) = 0;
    // A statement of named parameters: names holds the name of each "?" the
    // text became, values its value (nullptr for NULL).
    virtual void StatementRan(const QString& text, const QStringList& names,
                              const std::vector<const TParam::Value*>& values) = 0;

protected:
    ~TStatementObserver() = default;
};
