#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "base/ConversionDriver.h"
#include "base/SourceRow.h"

// What a driver does with one source row, one line per source column in the
// order the driver reads them: the source column, the destination columns
// its text is fitted to and how the line sets the converters' properties.
// The driver's text destinations (the character-set fitting) and its row
// mapping both come from these lines. Ctx holds the driver's converters and
// lookups for the row.
template <class Ctx>
class TSourceReading {
public:
    struct TLine {
        QString Column;
        QStringList Destinations;  // "TABLE.COLUMN", upper case
        std::function<void(Ctx&, TSourceRow&)> Map;

        // The text also lands in destination (a setter that copies it, a lookup's table).
        TLine Fits(const QString& destination) &&
        {
            Destinations << destination;
            return std::move(*this);
        }
    };

    explicit TSourceReading(std::vector<TLine> lines) : FLines(std::move(lines)) {}

    // The source column's text goes through the setter of the converter Ctx
    // holds at record, and lands in the column of R's description that setter feeds.
    template <class R>
    static TLine Text(const QString& column, R* Ctx::*record, void (R::*setter)(const QString&))
    {
        return {column, {R::Colunas().Destination(setter)}, [column, record, setter](Ctx& c, TSourceRow& row) {
                    ((c.*record)->*setter)(row.Text(column));
                }};
    }
    // A line of the driver's own rule (a lookup, a value another property gives
    // when the column is blank), fitted to the destinations given.
    static TLine Rule(const QString& column, QStringList destinations, std::function<void(Ctx&, TSourceRow&)> map)
    {
        return {column, std::move(destinations), std::move(map)};
    }

    // Each source column read as text with the destination columns it feeds.
    TTextDestinations Destinations() const
    {
        TTextDestinations out;
        for (const TLine& line : FLines) {
            if (line.Destinations.isEmpty())
                continue;
            TTextDestination* found = nullptr;
            for (TTextDestination& d : out)
                if (d.SourceColumn == line.Column)
                    found = &d;
            if (!found)
                found = &out.emplace_back(TTextDestination{line.Column, {}});
            for (const QString& destination : line.Destinations)
                if (!found->DestinationColumns.contains(destination))
                    found->DestinationColumns << destination;
        }
        return out;
    }

    // The source columns the lines read, in order.
    QStringList Columns() const
    {
        QStringList out;
        for (const TLine& line : FLines)
            out << line.Column;
        return out;
    }

    // Sets the converters' properties from the row, line by line.
    void Map(Ctx& c, TSourceRow& row) const
    {
        for (const TLine& line : FLines)
            line.Map(c, row);
    }

private:
    std::vector<TLine> FLines;
};
