#pragma once

#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// What happened to the rows of one run, beyond the gauge and the boxes: rows
// read, written and skipped per source table, and every value that had to be
// changed before the destination could hold it. Counts are kept here; each
// event also goes to an optional sink (a report writer), so nothing grows
// with the size of the source.
class TRunJournal {
public:
    enum class TEventKind {
        Fitted,   // a text the destination's character set could not hold was fitted
        Skipped,  // a source row was not written
    };
    struct TEvent {
        TEventKind Kind = TEventKind::Fitted;
        QString Table;   // source table
        int Row = 0;     // source row number, from 1, in the order the source gave
        QString Key;     // the row's key as the source holds it
        QString Column;  // source column (Fitted)
        QString Before;  // Fitted: the text read; Skipped: the reason
        QString After;   // Fitted: the text handed on
    };
    struct TTableCounts {
        int Read = 0;
        int Written = 0;
        int Skipped = 0;
    };

    // Forgets everything; a run starts with this.
    void Clear();
    void SetSink(std::function<void(const TEvent&)> sink) { FSink = std::move(sink); }

    // A table's conversion starts: it is listed even when it has no row.
    void TableStarted(const QString& table);
    void RowRead(const QString& table);
    void RowWritten(const QString& table);
    void RowSkipped(const QString& table, int row, const QString& key, const QString& reason);
    void TextFitted(const QString& table, int row, const QString& key, const QString& column, const QString& before,
                    const QString& after);

    // Tables in the order they were first met.
    const std::vector<QString>& Tables() const { return FTables; }
    TTableCounts Counts(const QString& table) const;
    // Fitted values per source column of a table, in column order of first appearance.
    std::vector<std::pair<QString, int>> FittedColumns(const QString& table) const;
    int FittedTotal() const;

private:
    TTableCounts& CountsOf(const QString& table);
    void Emit(const TEvent& e);

    std::vector<QString> FTables;
    std::map<QString, TTableCounts> FCounts;
    std::map<QString, std::vector<std::pair<QString, int>>> FFitted;
    std::function<void(const TEvent&)> FSink;
};
