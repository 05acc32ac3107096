#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/DestinationTable.h"
#include "db/FormatSettings.h"
#include "db/IBQuery.h"
#include "db/StatementValues.h"

// One destination table as a converter writes it: each column declared once,
// with its name, kind and width, the field of the record R it takes its
// value from and the setter that cleans that value (with the value the
// record's reset passes it). The statements are views of it (the insert, the
// updates), each with a text fixed per shape (which optional columns a row
// names) and a "?" for every value, bound as a value of its kind
// (TStatementValues); no value is ever written into the text itself. The
// drivers find here the destination column each source text feeds
// (Destination), and the records their reset (Reset).
template <class R>
class TTableColumns {
public:
    struct TEntry {
        TDestinationColumn Column;
        std::function<void(const R&, TStatementValues&)> Value;  // empty for a constant
        QString Constant;                       // a constant of the statement text ("N" in double quotes)
        std::function<bool(const R&)> Present;  // empty: always named
        std::function<bool(const R&)> Null;     // NULL instead of the value when it holds
        // A value that is no value when empty (a date kept as text): an
        // update sets such a column to NULL rather than leave it out.
        std::function<bool(const R&)> Empty;
        void (R::*Setter)(const QString&) = nullptr;  // the property's setter, for a column fed from the source
        std::optional<QString> ResetValue;            // what the reset passes the setter; nothing: left as it is

        // The setter that cleans the column's value.
        TEntry Via(void (R::*setter)(const QString&)) &&
        {
            Setter = setter;
            return std::move(*this);
        }
        // The same, and the record's reset passes it value.
        TEntry Via(void (R::*setter)(const QString&), QString value) &&
        {
            Setter = setter;
            ResetValue = std::move(value);
            return std::move(*this);
        }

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
        // An insert names the column only when its value is not empty.
        TEntry WhenFilled(bool inTheRun = true) &&
        {
            auto filled = [empty = Empty](const R& r) { return !empty(r); };
            return inTheRun ? std::move(*this).When(filled) : std::move(*this).WhenOutsideTheRun(filled);
        }
    };

    // One statement of the table: the entries it names, in order, and for an
    // update the key entry its condition compares.
    class TStatement {
    public:
        // The row's values, in the order of the text's markers, and the text of
        // its shape (composed the first time the shape comes).
        const QString& Bind(const R& r, TStatementValues& values) const
        {
            values.Clear();
            uint64_t shape = 0;
            int bit = 0;
            for (const TEntry& e : FEntries) {
                if (e.Present) {
                    const bool present = e.Present(r);
                    if (present)
                        shape |= uint64_t(1) << bit;
                    ++bit;
                    if (!present)
                        continue;
                }
                if (e.Null && e.Null(r))
                    values.AddNull();
                else if (e.Value)
                    e.Value(r, values);
            }
            if (FKey)
                FKey->Value(r, values);
            auto found = FTexts.find(shape);
            if (found == FTexts.end())
                found = FTexts.emplace(shape, Text(shape)).first;
            return found->second;
        }

        // Binds the row's values and runs the statement on query; the
        // prepared statement of each shape serves every row of that shape.
        void Run(TIBQuery& query, const R& r, TStatementValues& values) const
        {
            const QString& text = Bind(r, values);
            if (query.SQL().Text() != text)
                query.SQL().SetText(text);
            query.SetParameterWords(FParameterWords);
            query.ExecSQL(values);
        }

        // The insert the run's pre-flight check prepares: every column the run
        // may send, an optional one whatever the record holds, and none it
        // never sends.
        QString CheckText() const
        {
            std::vector<TEntry> required;
            for (const TEntry& e : FEntries)
                if (e.Column.Required)
                    required.push_back(e);
            TStatement all(FTable, std::move(required), nullptr, FUpdate, FParameterWords);
            for (TEntry& e : all.FEntries)
                e.Present = {};
            return all.Text(0);
        }

    private:
        friend class TTableColumns;

        TStatement(QString table, std::vector<TEntry> entries, const TEntry* key, bool update, bool parameterWords)
            : FTable(std::move(table)), FEntries(std::move(entries)), FUpdate(update), FParameterWords(parameterWords)
        {
            int optional = 0;
            for (const TEntry& e : FEntries)
                optional += e.Present ? 1 : 0;
            if (optional > 64)
                throw std::logic_error("more than 64 optional columns in one statement");
            if (key) {
                FKeyEntry = *key;
                FKey = &FKeyEntry;
            }
        }
        TStatement(const TStatement& other)
            : TStatement(other.FTable, other.FEntries, other.FKey, other.FUpdate, other.FParameterWords)
        {
        }

        QString Text(uint64_t shape) const
        {
            QString names, values;
            int bit = 0;
            for (const TEntry& e : FEntries) {
                if (e.Present && !(shape & (uint64_t(1) << bit++)))
                    continue;
                const QString value = e.Value ? QStringLiteral("?") : e.Constant;
                if (!names.isEmpty()) {
                    names += QLatin1String(", ");
                    values += QLatin1String(", ");
                }
                if (FUpdate) {
                    names += e.Column.Name + QStringLiteral(" = ") + value;
                } else {
                    names += e.Column.Name;
                    values += value;
                }
            }
            if (FUpdate)
                return QStringLiteral("UPDATE ") + FTable + QStringLiteral(" SET ") + names +
                       (FKey ? QStringLiteral(" WHERE ") + FKey->Column.Name + QStringLiteral(" = ?") : QString());
            return QStringLiteral("INSERT INTO ") + FTable + QStringLiteral(" (") + names +
                   QStringLiteral(") VALUES (") + values + u')';
        }

        QString FTable;
        std::vector<TEntry> FEntries;
        TEntry FKeyEntry;
        const TEntry* FKey = nullptr;
        bool FUpdate = false;
        bool FParameterWords = false;
        mutable std::unordered_map<uint64_t, QString> FTexts;
    };

    // The words of a value the destination refuses: those of the refusal
    // itself, or, for a table whose statements always named their parameters,
    // the server's for a parameter (TIBQuery::SetParameterWords).
    enum class TRefusalWords { OfTheValue, OfAParameter };

    TTableColumns(QString table, std::vector<TEntry> entries, TRefusalWords words = TRefusalWords::OfTheValue)
        : FTable(std::move(table)), FEntries(std::move(entries)), FParameterWords(words == TRefusalWords::OfAParameter)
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

    // INSERT INTO table (c1, c2, ...) VALUES (?, ?, ...), the optional columns present or not.
    TStatement Insert() const { return TStatement(FTable, FEntries, nullptr, false, FParameterWords); }

    // "TABLE.COLUMN" (upper case, as the catalog holds it) of the column whose
    // value setter cleans: where a source text given to it lands.
    QString Destination(void (R::*setter)(const QString&)) const
    {
        for (const TEntry& e : FEntries)
            if (e.Setter == setter)
                return FTable.toUpper() + u'.' + e.Column.Name.toUpper();
        throw std::logic_error("no column of this setter");
    }

    // The record's reset: every setter with a reset value gets it, in the
    // order of the columns; the other properties keep what they hold.
    void Reset(R& r) const
    {
        for (const TEntry& e : FEntries)
            if (e.Setter && e.ResetValue)
                (r.*e.Setter)(*e.ResetValue);
    }

    // UPDATE table SET c1 = ?, ... WHERE key = ?: every column but the key and
    // those left out, in the insert's order, each one always (a value empty
    // that is no value set to NULL); replacements take the place of the
    // entries of their names. keyName is the key as the condition writes it.
    TStatement Update(const QString& keyName, const QStringList& leftOut,
                      const std::vector<TEntry>& replacements = {}) const
    {
        std::vector<TEntry> set;
        for (const TEntry& e : FEntries) {
            if (SameName(e.Column.Name, keyName) || Contains(leftOut, e.Column.Name))
                continue;
            TEntry u = e;
            for (const TEntry& r : replacements)
                if (SameName(r.Column.Name, e.Column.Name))
                    u = r;
            u.Present = {};
            if (u.Empty && !u.Null)
                u.Null = u.Empty;
            set.push_back(std::move(u));
        }
        return TStatement(FTable, std::move(set), &KeyEntry(keyName), true, FParameterWords);
    }

    // An update of the columns named only (in the insert's order).
    TStatement UpdateOnly(const QString& keyName, const QStringList& columns) const
    {
        QStringList leftOut;
        for (const TEntry& e : FEntries)
            if (!Contains(columns, e.Column.Name))
                leftOut << e.Column.Name;
        return Update(keyName, leftOut);
    }

private:
    static bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
    static bool Contains(const QStringList& names, const QString& name)
    {
        return names.contains(name, Qt::CaseInsensitive);
    }
    const TEntry& KeyEntry(const QString& keyName) const
    {
        for (const TEntry& e : FEntries)
            if (SameName(e.Column.Name, keyName)) {
                FKey = e;
                FKey.Column.Name = keyName;
                return FKey;
            }
        throw std::logic_error("no such key column");
    }

    QString FTable;
    std::vector<TEntry> FEntries;
    bool FParameterWords = false;
    mutable TEntry FKey;
};

// The entries, deducing the record from the field.
namespace Coluna {

// A column of the kind and width whose value value adds.
template <class R>
typename TTableColumns<R>::TEntry Valor(const QString& name, TColumnKind kind, int width,
                                        std::function<void(const R&, TStatementValues&)> value)
{
    typename TTableColumns<R>::TEntry e;
    e.Column = {name, kind, width};
    e.Value = std::move(value);
    return e;
}

template <class R>
typename TTableColumns<R>::TEntry Texto(const QString& name, int width, QString R::*field)
{
    return Valor<R>(name, TColumnKind::Text, width, [field](const R& r, TStatementValues& v) { v.AddText(r.*field); });
}

template <class R>
typename TTableColumns<R>::TEntry Numero(const QString& name, double R::*field)
{
    return Valor<R>(name, TColumnKind::Number, 0, [field](const R& r, TStatementValues& v) { v.AddNumber(r.*field); });
}

template <class R>
typename TTableColumns<R>::TEntry Inteiro(const QString& name, int R::*field)
{
    return Valor<R>(name, TColumnKind::Integer, 0,
                    [field](const R& r, TStatementValues& v) { v.AddInteger(r.*field); });
}

// A date-time field sent as its calendar day, the text 'dd.mm.yyyy' the
// destination reads as a date.
template <class R>
typename TTableColumns<R>::TEntry Data(const QString& name, TDateTime R::*field)
{
    return Valor<R>(name, TColumnKind::Date, 0, [field](const R& r, TStatementValues& v) { v.AddDay(r.*field); });
}

// A date kept as text (day.month.year), sent as that text, which the
// destination reads as a date by its own rules (two-digit years and all).
template <class R>
typename TTableColumns<R>::TEntry DataTexto(const QString& name, QString R::*field)
{
    typename TTableColumns<R>::TEntry e = Texto(name, 0, field);
    e.Column.Kind = TColumnKind::Date;
    e.Empty = [field](const R& r) { return (r.*field).isEmpty(); };
    return e;
}

// A date and time bound as one, from what conversion makes of the field.
template <class R, class F>
typename TTableColumns<R>::TEntry DataHora(const QString& name, F conversion)
{
    return Valor<R>(name, TColumnKind::Date, 0,
                    [conversion](const R& r, TStatementValues& v) { v.AddTimestamp(conversion(r)); });
}

// A fixed value of the statement, written as it stands ("N" in double quotes
// is a text constant in the destination's dialect).
template <class R>
typename TTableColumns<R>::TEntry Constante(const QString& name, const QString& literal)
{
    typename TTableColumns<R>::TEntry e;
    e.Column = {name, TColumnKind::Constant, 0};
    e.Constant = literal;
    return e;
}

}  // namespace Coluna
