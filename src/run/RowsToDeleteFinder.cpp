/*
 * Finds, for each registered table, the destination rows whose key is not among the hashes given
 * for it. Call Add before Find or Journal, with hashes sorted ascending, since Each
 * binary-searches them. Find counts these rows and keeps the first kListed; Journal reports each
 * one to the journal.
 */
#include "run/RowsToDeleteFinder.h"

#include <algorithm>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBQuery.h"
#include "run/KeyCollisions.h"

void TRowsToDeleteFinder::Add(const TConversionDriver& driver, std::vector<std::uint64_t> sortedHashes)
{
    // The driver is held by address, so it must outlive the finder.
    FTables.push_back({&driver, std::move(sortedHashes)});
}

void TRowsToDeleteFinder::Each(TIBDatabase& destino, ConversionUi& ui, const TTable& table,
                               const std::function<void(const QString& key, const QString& name)>& visit)
{
    const TDriverKeys& keys = table.Driver->Keys;
    // Names of the program's own registration, never a value read from a database.
    TIBQuery q(&destino);
    q.SQL().SetText(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                        .arg(keys.Column.toUpper(), keys.NameColumn.toUpper(), keys.DestinationTable.toUpper()));
    q.Open();
    // With n starting at 1, the UI gets to process messages at rows 1024, 2048 and so on.
    for (int n = 1; !q.Eof(); ++n, q.Next()) {
        if (n % 1024 == 0)
            ui.ProcessMessages();
        const QString key = q.Fields(0).AsString();
        // Only hashes are compared, so a key whose hash matches a hashed key is kept even if the
        // keys differ.
        if (!std::binary_search(table.Hashes.begin(), table.Hashes.end(), TKeyCollisions::Hash(key)))
            visit(key, q.Fields(1).AsString());
    }
    q.Close();
}

TRowsToDelete TRowsToDeleteFinder::Find(TIBDatabase& destino, ConversionUi& ui) const
{
    TRowsToDelete found;
    for (const TTable& table : FTables) {
        const TDriverKeys& keys = table.Driver->Keys;
        TRowsToDelete::TTable t{
            table.Driver->Requirements.SourceTable, keys.DestinationTable, keys.One, keys.Many, 0, {}};
        Each(destino, ui, table, [&](const QString& key, const QString& name) {
            // Count keeps growing past kListed, so the total stays exact while only the first rows
            // are stored.
            if (++t.Count <= TRowsToDelete::kListed)
                t.First.push_back({key, name});
        });
        // Tables with nothing to delete are left out.
        if (t.Count > 0)
            found.Tables.push_back(std::move(t));
    }
    return found;
}

void TRowsToDeleteFinder::Journal(TIBDatabase& destino, ConversionUi& ui) const
{
    for (const TTable& table : FTables)
        Each(destino, ui, table, [&](const QString& key, const QString& name) {
            ui.Journal().DestinationRowDeleted(table.Driver->Requirements.SourceTable,
                                               table.Driver->Keys.DestinationTable, key, name);
        });
}
