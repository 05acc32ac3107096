#include "db/RowBuffer.h"

#include <cstring>
#include <firebird/Interface.h>

namespace {

bool HasSizeWord(unsigned type)
{
    return type == SQL_VARYING || type == SQL_TEXT;
}

}  // namespace

void TRowBuffer::Start(std::vector<TColumnDesc> columns)
{
    Clear();
    FColumns = std::move(columns);
}

void TRowBuffer::Clear()
{
    FColumns.clear();
    FData.clear();
    FData.shrink_to_fit();
    FRowStart.clear();
    FRowStart.shrink_to_fit();
    FSlots.clear();
    FCurrent = -1;
}

void TRowBuffer::Append(const unsigned char* message)
{
    FRowStart.push_back(FData.size());
    for (const TColumnDesc& c : FColumns) {
        short nullFlag = 0;
        std::memcpy(&nullFlag, message + c.NullOffset, sizeof nullFlag);
        if (nullFlag) {
            FData.push_back(1);
            continue;
        }
        FData.push_back(0);
        const unsigned char* from = message + c.Offset;
        unsigned short size = static_cast<unsigned short>(c.Length);
        if (c.Type == SQL_VARYING) {
            std::memcpy(&size, from, sizeof size);
            from += sizeof size;
        }
        if (HasSizeWord(c.Type)) {
            const auto* sp = reinterpret_cast<const unsigned char*>(&size);
            FData.insert(FData.end(), sp, sp + sizeof size);
        }
        FData.insert(FData.end(), from, from + size);
    }
}

void TRowBuffer::Select(long row)
{
    if (row < 0 || row >= Count()) {
        FCurrent = -1;
        FSlots.clear();
        return;
    }
    FCurrent = row;
    FSlots.assign(FColumns.size(), Slot{});
    size_t at = FRowStart[size_t(row)];
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnDesc& c = FColumns[i];
        Slot& s = FSlots[i];
        s.Null = FData[at++] != 0;
        if (s.Null)
            continue;
        if (HasSizeWord(c.Type)) {
            unsigned short size = 0;
            std::memcpy(&size, FData.data() + at, sizeof size);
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
    if (FCurrent < 0 || column >= FSlots.size())
        return {};
    const Slot& s = FSlots[column];
    if (s.Null)
        return {};
    return {false, FData.data() + s.Offset, s.Size};
}
