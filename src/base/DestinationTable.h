#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A destination table as a converter writes it: the columns its statements
// name and, for text, the most characters its setters leave. The run's
// pre-flight check and the schema tests read these; the statements of the
// literal-writing converters are composed from them.
enum class TColumnKind {
    Text,      // a text literal or a text parameter
    Number,    // a floating-point number
    Integer,   // decimal digits
    Date,      // a date (a text literal the destination reads as a date, or a date parameter)
    Constant,  // a fixed value of the statement itself
};

struct TDestinationColumn {
    QString Name;
    TColumnKind Kind = TColumnKind::Text;
    int Width = 0;  // Text: the most characters written; 0 when any length may come
    // False for a column a statement names only under a condition that the
    // program's run never meets (no driver sets what the condition reads):
    // the destination need not have it.
    bool Required = true;
};

struct TDestinationTable {
    QString Name;
    std::vector<TDestinationColumn> Columns;
    // The columns that tell its rows apart, upper case, in order: the
    // read-back matches the rows a run wrote by them.
    QStringList Key;
};
