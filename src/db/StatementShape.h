#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "db/Column.h"
#include "db/Param.h"

// One literal value taken out of a statement text.
struct TLiftedLiteral {
    enum class TKind { Text, Integer, Decimal };
    TKind Kind = TKind::Text;
    QString Value;  // a text's characters (apostrophes no longer doubled); a number as written, its sign included
};

// A statement whose literal values have been taken out: the text that one
// prepared statement runs for every statement of the same shape, and the
// values to bind in place of the literals.
struct TStatementShape {
    QString Text;                          // the statement with "?" where each literal stood
    std::vector<TLiftedLiteral> Literals;  // one per "?", in order
};

// The shape of a statement, or nothing when it must run as written: it is no
// INSERT, UPDATE, DELETE or SELECT, has no literal to take out, already has
// parameters, or holds a literal whose value a parameter might not carry
// exactly (a decimal in dialect 3, where it is an exact number; more digits
// than a double holds; an integer beyond 32 bits, which dialect 1 reads as a
// double). Only literals that stand alone as a whole value are taken out: an
// INSERT value, the value of an UPDATE assignment, one side of a WHERE
// comparison whose other side is a column. Double-quoted text (a constant in
// dialect 1), NULL, expressions and everything else stay in the text.
std::optional<TStatementShape> LiftLiterals(const QString& text, int dialect);

// The values to bind for the shape's literals into parameters described by
// params (the prepared shape's input), with the capacity in bytes to give each
// text. False when one of them might be stored or compared otherwise than the
// literal it replaces: a text for anything but a text or date parameter, a
// date in any form but day.month.year, a number for anything but a number,
// text or a character set the connection's text does not pass through as it
// is (NONE, OCTETS), text longer than the parameter. Such a statement then runs
// as written.
bool BindableValues(const TStatementShape& shape, const std::vector<TColumnDesc>& params,
                    std::vector<TParam::Value>& values, std::vector<unsigned>& textCapacities);
