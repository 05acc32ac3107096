#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "db/PreparedStatement.h"

// The statements one query has prepared, by text: a query that runs the same
// texts over and over prepares each once. At most kCapacity are kept; the
// least recently used goes first, but never the one given as in use.
class TStatementCache {
public:
    static constexpr size_t kCapacity = 16;

    // The statement prepared for text, now the most recently used; nullptr when none.
    TPreparedStatement* Find(const QString& text);
    TPreparedStatement& Add(std::unique_ptr<TPreparedStatement> statement, const TPreparedStatement* inUse);
    // Frees every statement (before the connection detaches).
    void Clear() noexcept { FStatements.clear(); }

private:
    std::vector<std::unique_ptr<TPreparedStatement>> FStatements;  // most recently used last
};
