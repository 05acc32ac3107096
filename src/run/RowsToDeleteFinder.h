#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/RowsToDelete.h"

class ConversionUi;
class TIBDatabase;
struct TConversionDriver;

// Which rows of the destination tables a run empties no source row writes
// again. The check of colliding codes hands over, per ticked table, the
// sorted hashes of the keys its source rows become (eight bytes a row, read
// once); the destination table's keys are then looked up among them: once
// to count those rows and keep the first ones, before anything is decided,
// and once more to journal every one for the report. A destination key whose
// 64-bit hash some other source key shares would pass for written: with a
// million keys on each side, about one chance in twenty million.
class TRowsToDeleteFinder {
public:
    void Add(const TConversionDriver& driver, std::vector<std::uint64_t> sortedHashes);

    TRowsToDelete Find(TIBDatabase& destino, ConversionUi& ui) const;
    // Every such row to the journal (and so to the report), in the order of Find.
    void Journal(TIBDatabase& destino, ConversionUi& ui) const;

private:
    struct TTable {
        const TConversionDriver* Driver = nullptr;
        std::vector<std::uint64_t> Hashes;  // sorted
    };
    // The key and name of each row of the table no source row becomes, in key order.
    static void Each(TIBDatabase& destino, ConversionUi& ui, const TTable& table,
                     const std::function<void(const QString& key, const QString& name)>& visit);

    std::vector<TTable> FTables;
};
