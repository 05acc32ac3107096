/*
 * Add() stores one hash per key. Suspects() sorts the hashes and keeps each repeated one once, so
 * FRepeated comes out sorted. AddRow() binary-searches that list, and Groups() groups the suspects
 * by exact comparable key. Calls must follow that order.
 */
#include "run/KeyCollisions.h"

#include <algorithm>
#include <map>

QString TKeyCollisions::Comparable(const QString& key)
{
    qsizetype end = key.size();
    // Only trailing spaces go: "AB  " matches "AB", " AB" does not.
    while (end > 0 && key.at(end - 1) == u' ')
        --end;
    return key.left(end);
}

std::uint64_t TKeyCollisions::Hash(const QString& key)
{
    // FNV-1a over the UTF-16 code units: the same on every platform and run.
    std::uint64_t h = 14695981039346656037ull;
    for (QChar c : Comparable(key)) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void TKeyCollisions::Add(const QString& key)
{
    FHashes.push_back(Hash(key));
}

bool TKeyCollisions::Suspects()
{
    std::sort(FHashes.begin(), FHashes.end());
    FRepeated.clear();
    // Sorted input puts equal hashes side by side, so 5,7,7,7,9 gives FRepeated {7}.
    for (size_t i = 1; i < FHashes.size(); ++i)
        if (FHashes[i] == FHashes[i - 1] && (FRepeated.empty() || FRepeated.back() != FHashes[i]))
            FRepeated.push_back(FHashes[i]);
    return !FRepeated.empty();
}

void TKeyCollisions::AddRow(const QString& key, int row, const QString& sourceKey)
{
    if (std::binary_search(FRepeated.begin(), FRepeated.end(), Hash(key)))
        FSuspects.push_back({Comparable(key), {row, sourceKey}});
}

std::vector<TKeyCollisions::TGroup> TKeyCollisions::Groups() const
{
    std::map<QString, std::vector<TSourceRowKey>> byKey;
    for (const auto& [key, row] : FSuspects)
        byKey[key].push_back(row);
    std::vector<TGroup> groups;
    for (auto& [key, rows] : byKey)
        if (rows.size() > 1)
            groups.push_back({key, std::move(rows)});
    // front() is a group's first row in AddRow order, and groups are sorted by it.
    std::sort(groups.begin(), groups.end(),
              [](const TGroup& a, const TGroup& b) { return a.Rows.front().Row < b.Rows.front().Row; });
    return groups;
}
