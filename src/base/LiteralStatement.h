#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "base/DestinationTable.h"
#include "db/FormatSettings.h"
#include "db/SqlLiteral.h"

// The columns of one INSERT or UPDATE that writes each value into the
// statement text as a literal, each column with the field of the record R it
// reads. One list per statement: it names the columns in their order, gives
// their literals, and describes the table for the checks.
template <class R>
class TLiteralColumns {
public:
    struct TEntry {
        TDestinationColumn Column;
        std::function<QString(const R&)> Literal;
        std::function<bool(const R&)> Present;  // empty: always named

        // The column is named only when the condition holds.
        TEntry When(std::function<bool(const R&)> condition) &&
        {
            Present = std::move(condition);
            return std::move(*this);
        }
        // As When, for a condition that the program's run never meets, because
        // no driver sets what it reads: only other callers of the converter
        // name the column, and the run's pre-flight check does not require it
        // of the destination.
        TEntry WhenOutsideTheRun(std::function<bool(const R&)> condition) &&
        {
            Column.Required = false;
            return std::move(*this).When(std::move(condition));
        }
        // The word NULL instead of the value when the condition holds.
        TEntry NullWhen(std::function<bool(const R&)> condition) &&
        {
            Literal = [value = std::move(Literal), condition = std::move(condition)](const R& r) {
                return condition(r) ? SqlLiteral::Null() : value(r);
            };
            return std::move(*this);
        }
    };

    TLiteralColumns(QString table, std::vector<TEntry> entries) : FTable(std::move(table)), FEntries(std::move(entries))
    {
    }

    const QString& Table() const { return FTable; }
    const std::vector<TEntry>& Entries() const { return FEntries; }

    TDestinationTable Description() const
    {
        TDestinationTable t{FTable, {}};
        for (const TEntry& e : FEntries)
            t.Columns.push_back(e.Column);
        return t;
    }

    // INSERT INTO table (c1, c2, ...) VALUES (v1, v2, ...), the optional columns present or not.
    QString Insert(const R& r) const
    {
        return InsertOf(r, [&r](const TEntry& e) { return !e.Present || e.Present(r); });
    }

    // The insert the run's pre-flight check prepares: every column the run may
    // send, an optional one whatever the record holds, and none it never sends.
    QString CheckInsert(const R& r) const
    {
        return InsertOf(r, [](const TEntry& e) { return e.Column.Required; });
    }

    // UPDATE table SET c1 = v1, ... WHERE condition.
    QString Update(const R& r, const QString& condition) const
    {
        QString sets;
        for (const TEntry& e : FEntries) {
            if (e.Present && !e.Present(r))
                continue;
            if (!sets.isEmpty())
                sets += QLatin1String(", ");
            sets += e.Column.Name + QStringLiteral(" = ") + e.Literal(r);
        }
        return QStringLiteral("UPDATE ") + FTable + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ") +
               condition;
    }

private:
    template <class Named>
    QString InsertOf(const R& r, const Named& named) const
    {
        QString names;
        QString values;
        for (const TEntry& e : FEntries) {
            if (!named(e))
                continue;
            if (!names.isEmpty()) {
                names += QLatin1String(", ");
                values += QLatin1String(", ");
            }
            names += e.Column.Name;
            values += e.Literal(r);
        }
        return QStringLiteral("INSERT INTO ") + FTable + QStringLiteral(" (") + names + QStringLiteral(") VALUES (") +
               values + u')';
    }

    QString FTable;
    std::vector<TEntry> FEntries;
};

// The entries, deducing the record from the field.
namespace Coluna {

template <class R>
typename TLiteralColumns<R>::TEntry Texto(const QString& name, int width, QString R::*field)
{
    return {{name, TColumnKind::Text, width}, [field](const R& r) { return SqlLiteral::Text(r.*field); }, {}};
}

template <class R>
typename TLiteralColumns<R>::TEntry Numero(const QString& name, double R::*field)
{
    return {{name, TColumnKind::Number, 0}, [field](const R& r) { return SqlLiteral::Float(r.*field); }, {}};
}

template <class R>
typename TLiteralColumns<R>::TEntry Inteiro(const QString& name, int R::*field)
{
    return {{name, TColumnKind::Integer, 0}, [field](const R& r) { return SqlLiteral::Integer(r.*field); }, {}};
}

// A date-time field written as its calendar day, 'dd.mm.yyyy'.
template <class R>
typename TLiteralColumns<R>::TEntry Data(const QString& name, TDateTime R::*field)
{
    return {{name, TColumnKind::Date, 0}, [field](const R& r) { return SqlLiteral::Date(r.*field); }, {}};
}

// A date kept as text (day.month.year) and written as a text literal, which
// the destination reads as a date.
template <class R>
typename TLiteralColumns<R>::TEntry DataTexto(const QString& name, QString R::*field)
{
    return {{name, TColumnKind::Date, 0}, [field](const R& r) { return SqlLiteral::Text(r.*field); }, {}};
}

// A fixed value of the statement, written as it stands ("N" in double quotes
// is a text constant in the destination's dialect).
template <class R>
typename TLiteralColumns<R>::TEntry Constante(const QString& name, const QString& literal)
{
    return {{name, TColumnKind::Constant, 0}, [literal](const R&) { return literal; }, {}};
}

}  // namespace Coluna
