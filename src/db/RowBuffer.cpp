/*
 * Packs each fetched output message into append-only blocks and keeps at most the budget's worth
 * of bytes resident, moving the least recently used blocks to a temporary file and reading them
 * back when one of their rows is selected. Append writes to the tail block and may then unload
 * others. Select finds a row's block by binary search on FirstRow, reloads the block if needed,
 * and records each column's slot, which Value then reads. FRow and FSlots must be refreshed
 * whenever the current block's bytes move. A zero budget keeps every block in memory.
 */
#include "db/RowBuffer.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <firebird/Interface.h>

#include "db/AccessSettings.h"
#include "db/DatabaseError.h"

namespace {

bool HasSizeWord(unsigned type)
{
    // Only these two types store a 16-bit length before their bytes; every other type is stored as
    // exactly its column's Length bytes.
    return type == SQL_VARYING || type == SQL_TEXT;
}

EDatabaseError FileError(const QTemporaryFile& file)
{
    return EDatabaseError(
        QStringLiteral("As linhas lidas do banco de dados não puderam ser guardadas no arquivo temporário \"%1\": %2")
            .arg(file.fileName(), file.errorString()));
}

}  // namespace

TRowBuffer::~TRowBuffer()
{
    Clear();
}

TRowBuffer& TRowBuffer::operator=(TRowBuffer&& other) noexcept
{
    if (this == &other)
        return *this;
    Clear();
    FColumns = std::move(other.FColumns);
    FBlocks = std::move(other.FBlocks);
    FCount = other.FCount;
    FResidentBytes = other.FResidentBytes;
    FUse = other.FUse;
    FFile = std::move(other.FFile);
    FBudget = other.FBudget;
    FCurrent = other.FCurrent;
    FRow = other.FRow;  // points into a block, which moved with its buffer
    FSlots = std::move(other.FSlots);
    other.Clear();
    return *this;
}

void TRowBuffer::Start(std::vector<TColumnDesc> columns, size_t memoryBytes)
{
    Clear();
    FColumns = std::move(columns);
    FBudget = memoryBytes;
}

void TRowBuffer::Clear() noexcept
{
    FColumns.clear();
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    FCount = 0;
    FResidentBytes = 0;
    FFile.reset();
    FCurrent = -1;
    FRow = nullptr;
    FSlots.clear();
}

size_t TRowBuffer::BlockBytes() const
{
    // Sixteen blocks fill the budget; a row longer than a block gets one of its own.
    if (FBudget == 0)
        return size_t(256) << 10;
    // Example: a 1 MiB budget gives 65536-byte blocks; 32 KiB gives 2048, raised to 4096; 64 MiB
    // gives 4 MiB, capped at 256 KiB.
    return std::clamp<size_t>(FBudget / 16, 4096, size_t(256) << 10);
}

void TRowBuffer::Append(const unsigned char* message)
{
    // The tail takes rows until its bytes reach BlockBytes(). A block with no rows yet takes any
    // row, however long. The full tail's spare capacity is released because it will never grow
    // again.
    if (FBlocks.empty() || (FBlocks.back().Rows > 0 && FBlocks.back().Bytes >= BlockBytes())) {
        if (!FBlocks.empty())
            FBlocks.back().Data.shrink_to_fit();
        Block b;
        b.FirstRow = FCount;
        b.Data.reserve(BlockBytes() + 1024);
        FBlocks.push_back(std::move(b));
    }
    Block& tail = FBlocks.back();
    std::vector<unsigned char>& data = tail.Data;
    const unsigned char* const before = data.data();
    const size_t start = data.size();
    data.resize(start + sizeof(uint32_t));
    for (const TColumnDesc& c : FColumns) {
        short nullFlag = 0;
        std::memcpy(&nullFlag, message + c.NullOffset, sizeof nullFlag);
        if (nullFlag) {
            data.push_back(1);
            continue;
        }
        data.push_back(0);
        const unsigned char* from = message + c.Offset;
        unsigned short size = static_cast<unsigned short>(c.Length);
        // A VARYING value's real length is its leading 16-bit word, which is then skipped. A TEXT
        // value keeps its declared Length.
        if (c.Type == SQL_VARYING) {
            std::memcpy(&size, from, sizeof size);
            from += sizeof size;
        }
        if (HasSizeWord(c.Type)) {
            const auto* sp = reinterpret_cast<const unsigned char*>(&size);
            data.insert(data.end(), sp, sp + sizeof size);
        }
        data.insert(data.end(), from, from + size);
    }
    // Example: a non-null column of Length 4 followed by a NULL column gives 1 + 4 + 1 = 6 bytes
    // after the length word, 10 bytes added in all.
    const uint32_t rowBytes = uint32_t(data.size() - start - sizeof(uint32_t));
    std::memcpy(data.data() + start, &rowBytes, sizeof rowBytes);
    tail.RowStarts.push_back(start);
    tail.Rows += 1;
    const size_t added = data.size() - start;
    tail.Bytes += added;
    FResidentBytes += added;
    tail.LastUse = ++FUse;
    ++FCount;
    // The current row's bytes move when the tail grows into new memory.
    if (FCurrent >= tail.FirstRow && data.data() != before)
        Select(FCurrent);
    // The tail is passed as the block to keep, so the row just written stays in memory.
    KeepWithinBudget(&tail);
}

TRowBuffer::Block& TRowBuffer::BlockOf(long row)
{
    // upper_bound finds the first block that starts after row, so the block before it holds the
    // row. The row must lie in 0..Count()-1, or there is no such block.
    auto it =
        std::upper_bound(FBlocks.begin(), FBlocks.end(), row, [](long r, const Block& b) { return r < b.FirstRow; });
    return *(it - 1);
}

void TRowBuffer::Load(Block& block)
{
    // Reads back the bytes Unload wrote at FileOffset, then rebuilds RowStarts by walking the
    // rows' 32-bit length words, because Unload freed RowStarts.
    block.Data.resize(block.Bytes);
    if (!FFile->seek(block.FileOffset) ||
        FFile->read(reinterpret_cast<char*>(block.Data.data()), qint64(block.Bytes)) != qint64(block.Bytes))
        throw FileError(*FFile);
    block.RowStarts.clear();
    block.RowStarts.reserve(size_t(block.Rows));
    for (size_t at = 0; at < block.Bytes;) {
        block.RowStarts.push_back(at);
        uint32_t rowBytes = 0;
        std::memcpy(&rowBytes, block.Data.data() + at, sizeof rowBytes);
        at += sizeof rowBytes + rowBytes;
    }
    block.Resident = true;
    FResidentBytes += block.Bytes;
}

void TRowBuffer::Unload(Block& block)
{
    // A block is written only the first time it leaves memory. Only the tail receives rows and the
    // tail is never unloaded, so the copy in the file stays current; later unloads just drop the
    // memory.
    if (block.FileOffset < 0) {
        if (!FFile) {
            FFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/conversor-linhas-XXXXXX"));
            if (!FFile->open())
                throw FileError(*FFile);
        }
        const qint64 at = FFile->size();
        if (!FFile->seek(at) ||
            FFile->write(reinterpret_cast<const char*>(block.Data.data()), qint64(block.Bytes)) != qint64(block.Bytes))
            throw FileError(*FFile);
        block.FileOffset = at;
        AccessCounters().RowsToDisk += uint64_t(block.Rows);
    }
    // Gives the memory back: assigning an empty list would keep the capacity.
    std::vector<unsigned char>().swap(block.Data);
    std::vector<size_t>().swap(block.RowStarts);
    block.Resident = false;
    FResidentBytes -= block.Bytes;
}

void TRowBuffer::KeepWithinBudget(const Block* keep)
{
    if (FBudget == 0)
        return;
    // The current row's block is spared so that FRow stays valid.
    const Block* current = FCurrent >= 0 ? &BlockOf(FCurrent) : nullptr;
    while (FResidentBytes > FBudget) {
        // The least recently used block other than the one being filled or read.
        Block* victim = nullptr;
        for (Block& b : FBlocks)
            if (b.Resident && &b != keep && &b != current && &b != &FBlocks.back() &&
                (!victim || b.LastUse < victim->LastUse))
                victim = &b;
        // When only the protected blocks remain in memory, the budget is exceeded rather than
        // looping forever.
        if (!victim)
            return;
        Unload(*victim);
    }
}

void TRowBuffer::Select(long row)
{
    if (row < 0 || row >= Count()) {
        FCurrent = -1;
        FRow = nullptr;
        FSlots.clear();
        return;
    }
    Block& block = BlockOf(row);
    if (!block.Resident) {
        Load(block);
        FCurrent = row;  // kept in memory while the others make room
        KeepWithinBudget(&block);
    }
    block.LastUse = ++FUse;
    FCurrent = row;
    // FRow skips the row's length word. Slots are then found by walking the flag bytes and sizes
    // in column order, the same layout Append wrote.
    FRow = block.Data.data() + block.RowStarts[size_t(row - block.FirstRow)] + sizeof(uint32_t);
    FSlots.assign(FColumns.size(), Slot{});
    size_t at = 0;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnDesc& c = FColumns[i];
        Slot& s = FSlots[i];
        s.Null = FRow[at++] != 0;
        if (s.Null)
            continue;
        if (HasSizeWord(c.Type)) {
            unsigned short size = 0;
            std::memcpy(&size, FRow + at, sizeof size);
            s.Size = size;
            at += sizeof size;
        } else {
            s.Size = c.Length;
        }
        s.Offset = at;
        at += s.Size;
    }
}

TColumnValue TRowBuffer::Value(size_t column) const
{
    // A default TColumnValue is returned when no row is current, the column is out of range, or
    // the value is NULL.
    if (FCurrent < 0 || column >= FSlots.size())
        return {};
    const Slot& s = FSlots[column];
    if (s.Null)
        return {};
    return {false, FRow + s.Offset, s.Size};
}
