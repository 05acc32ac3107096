#pragma once

#include <cstddef>
#include <vector>

#include "db/Column.h"

// The rows of one result that have been fetched, one of them current. Callers
// see only the current row's values, never how the rows are kept.
class TRowBuffer {
public:
    // Starts an empty result of these columns.
    void Start(std::vector<TColumnDesc> columns);
    // Forgets the rows and the columns.
    void Clear();
    const std::vector<TColumnDesc>& Columns() const { return FColumns; }

    // Keeps the values of one output message laid out as the columns say.
    void Append(const unsigned char* message);
    long Count() const { return long(FRowStart.size()); }

    // Makes a row current; -1 makes none current.
    void Select(long row);
    long Current() const { return FCurrent; }
    // The current row's value of a column; NULL when no row is current.
    TColumnValue Value(size_t column) const;

private:
    struct Slot {
        size_t Offset = 0;
        unsigned Size = 0;
        bool Null = true;
    };

    std::vector<TColumnDesc> FColumns;
    std::vector<unsigned char> FData;  // every row packed: per column a NULL byte, then the value
    std::vector<size_t> FRowStart;
    std::vector<Slot> FSlots;  // where the current row's values are
    long FCurrent = -1;
};
