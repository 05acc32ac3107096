#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Finds the source rows of one table that become the same destination key.
// Two passes over the source, so that memory holds eight bytes per row and
// the rows of the collisions only: the first pass keeps a hash of every key;
// the second keeps the rows whose hash was seen twice, and groups them by the
// key itself (rows whose hashes only happen to meet are dropped there).
class TKeyCollisions {
public:
    struct TSourceRowKey {
        int Row = 0;        // source row number, from 1
        QString SourceKey;  // the key as the source holds it
    };
    struct TGroup {
        QString Key;  // the destination key
        std::vector<TSourceRowKey> Rows;
    };

    // First pass: every key, then Suspects() says whether a second pass is needed.
    void Add(const QString& key);
    bool Suspects();
    // After Suspects(): the hash of every key of the first pass, sorted (and
    // forgotten here), for telling which destination keys no source row becomes.
    std::vector<std::uint64_t> TakeHashes() { return std::move(FHashes); }
    // Second pass: every key again, with its row.
    void AddRow(const QString& key, int row, const QString& sourceKey);
    // The keys two or more rows become, in the order of their first row.
    std::vector<TGroup> Groups() const;

    // The destination compares keys without their trailing blanks.
    static QString Comparable(const QString& key);
    // The 64-bit hash both passes keep of a key (as the destination compares it).
    static std::uint64_t Hash(const QString& key);

private:
    std::vector<std::uint64_t> FHashes;
    std::vector<std::uint64_t> FRepeated;  // sorted
    bool FSorted = false;
    std::vector<std::pair<QString, TSourceRowKey>> FSuspects;
};
