#include "base/RunJournal.h"

#include <algorithm>

void TRunJournal::Clear()
{
    FTables.clear();
    FCounts.clear();
    FFitted.clear();
}

TRunJournal::TTableCounts& TRunJournal::CountsOf(const QString& table)
{
    auto it = FCounts.find(table);
    if (it == FCounts.end()) {
        FTables.push_back(table);
        it = FCounts.emplace(table, TTableCounts{}).first;
    }
    return it->second;
}

void TRunJournal::Emit(const TEvent& e)
{
    if (FSink)
        FSink(e);
}

void TRunJournal::TableStarted(const QString& table)
{
    CountsOf(table);
}

void TRunJournal::RowRead(const QString& table)
{
    ++CountsOf(table).Read;
}

void TRunJournal::RowWritten(const QString& table)
{
    ++CountsOf(table).Written;
}

void TRunJournal::RowSkipped(const QString& table, int row, const QString& key, const QString& reason)
{
    ++CountsOf(table).Skipped;
    Emit({TEventKind::Skipped, table, row, key, QString(), reason, QString()});
}

void TRunJournal::TextFitted(const QString& table, int row, const QString& key, const QString& column,
                             const QString& before, const QString& after)
{
    CountsOf(table);
    auto& columns = FFitted[table];
    auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.first == column; });
    if (it == columns.end())
        columns.emplace_back(column, 1);
    else
        ++it->second;
    Emit({TEventKind::Fitted, table, row, key, column, before, after});
}

TRunJournal::TTableCounts TRunJournal::Counts(const QString& table) const
{
    const auto it = FCounts.find(table);
    return it == FCounts.end() ? TTableCounts{} : it->second;
}

std::vector<std::pair<QString, int>> TRunJournal::FittedColumns(const QString& table) const
{
    const auto it = FFitted.find(table);
    return it == FFitted.end() ? std::vector<std::pair<QString, int>>{} : it->second;
}

int TRunJournal::FittedTotal() const
{
    int total = 0;
    for (const auto& [table, columns] : FFitted)
        for (const auto& c : columns)
            total += c.second;
    return total;
}
