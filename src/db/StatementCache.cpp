/*
 * Keeps prepared statements in a vector ordered from least to most recently used. Find moves a hit
 * to the back by rotation, and Add evicts from the front when the cache is full.
 */
#include "db/StatementCache.h"

#include <algorithm>

TPreparedStatement* TStatementCache::Find(const QString& text)
{
    const auto it =
        std::find_if(FStatements.begin(), FStatements.end(), [&](const auto& s) { return s->Text() == text; });
    if (it == FStatements.end())
        return nullptr;
    std::rotate(it, it + 1, FStatements.end());
    return FStatements.back().get();
}

TPreparedStatement& TStatementCache::Add(std::unique_ptr<TPreparedStatement> statement, const TPreparedStatement* inUse)
{
    // The oldest statement other than inUse is dropped, so the statement a query is still running
    // is never freed under it.
    if (FStatements.size() >= kCapacity) {
        const auto victim =
            std::find_if(FStatements.begin(), FStatements.end(), [&](const auto& s) { return s.get() != inUse; });
        if (victim != FStatements.end())
            FStatements.erase(victim);
    }
    FStatements.push_back(std::move(statement));
    return *FStatements.back();
}
