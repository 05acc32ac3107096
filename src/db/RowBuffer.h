#pragma once

#include <QTemporaryFile>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "db/Column.h"

// The rows of one result that have been fetched, one of them current. Callers
// see only the current row's values, never how the rows are kept: in blocks,
// of which at most a fixed number of bytes stay in memory (the connection's settings);
// the others wait in a temporary file until a row of theirs is selected. A
// result read whole to learn its row count thus costs disk, not memory.
class TRowBuffer {
public:
    TRowBuffer() = default;
    ~TRowBuffer();
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;
    // Take the other's rows, columns and temporary file; the other is left empty.
    TRowBuffer(TRowBuffer&& other) noexcept { *this = std::move(other); }
    TRowBuffer& operator=(TRowBuffer&& other) noexcept;

    // Starts an empty result of these columns.
    void Start(std::vector<TColumnDesc> columns, size_t memoryBytes);
    // Forgets the rows and the columns (the temporary file goes too).
    void Clear() noexcept;
    const std::vector<TColumnDesc>& Columns() const { return FColumns; }

    // Keeps the values of one output message laid out as the columns say.
    void Append(const unsigned char* message);
    long Count() const { return FCount; }

    // Makes a row current; -1 makes none current.
    void Select(long row);
    long Current() const { return FCurrent; }
    // The current row's value of a column; NULL when no row is current. The
    // bytes stay valid until the next Append, Select or Clear.
    TColumnValue Value(size_t column) const;

    // Bytes of row data in memory now (for the tests).
    size_t BytesInMemory() const { return FResidentBytes; }

private:
    struct Slot {
        size_t Offset = 0;
        unsigned Size = 0;
        bool Null = true;
    };
    // Consecutive rows, each a 32-bit length followed by per column a NULL
    // byte, then the value (a text with its 16-bit length first).
    struct Block {
        long FirstRow = 0;
        long Rows = 0;
        size_t Bytes = 0;
        qint64 FileOffset = -1;  // where it was written; -1 while only in memory
        bool Resident = true;
        std::vector<unsigned char> Data;
        std::vector<size_t> RowStarts;  // only while resident
        unsigned long LastUse = 0;
    };

    size_t BlockBytes() const;
    Block& BlockOf(long row);
    void Load(Block& block);
    void Unload(Block& block);
    void KeepWithinBudget(const Block* keep);

    std::vector<TColumnDesc> FColumns;
    std::vector<Block> FBlocks;
    long FCount = 0;
    size_t FResidentBytes = 0;
    unsigned long FUse = 0;
    std::unique_ptr<QTemporaryFile> FFile;
    size_t FBudget = 0;  // taken from the settings when the result starts

    long FCurrent = -1;
    const unsigned char* FRow = nullptr;  // the current row's bytes
    std::vector<Slot> FSlots;             // where the current row's values are
};
