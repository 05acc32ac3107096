#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/StatementObserver.h"
#include "run/StoredValues.h"

class TIBDatabase;

// What a run asked the destination to store, row by row, for the read-back:
// told of every statement the destination accepted, it keeps per row written
// into a table of known key its key, a digest of the values bound for the
// columns it named, and where those values wait in a temporary file, so that
// memory holds a few bytes per row whatever the row's width. A table emptied
// whole ("DELETE FROM T") forgets its rows and holds only what follows; a
// rollback to a savepoint forgets what followed the savepoint.
class TWrittenRowLog : public TStatementObserver {
public:
    struct TRow {
        uint64_t Key = 0;     // digest of the key columns' values
        uint64_t Digest = 0;  // digest of every compared column's value
        qint64 Offset = 0;    // where the values are in the file
        uint32_t Shape = 0;   // which columns the row named
    };
    struct TTable {
        QString Name;
        QStringList Key;                  // its key columns
        bool Emptied = false;             // the run deleted every row first: any other row is one too many
        std::vector<QStringList> Shapes;  // the compared columns of each kind of row, key first
        QSet<QString> Named;              // every column a statement named, compared or not
        std::vector<TRow> Rows;
    };

    // The tables whose rows are matched by key, with the keys their descriptions name.
    static const std::vector<std::pair<QString, QStringList>>& Keys();

    // The types of the keyed tables' columns, read from destino, which reads
    // the date texts of forms the run does not know.
    explicit TWrittenRowLog(TIBDatabase& destino);
    ~TWrittenRowLog();
    TWrittenRowLog(const TWrittenRowLog&) = delete;
    TWrittenRowLog& operator=(const TWrittenRowLog&) = delete;

    void StatementRan(const QString& text, const TStatementValues& values) override;
    void StatementRan(const QString& text, const QStringList& names,
                      const std::vector<const TParam::Value*>& values) override;

    // The tables written, in the order they were first written.
    const std::vector<TTable>& Tables() const { return FTables; }
    // Tables written that have no key here: not read back.
    QStringList Unkeyed() const;
    const StoredValues::TTypes& Types() const { return FTypes; }
    // The values a row was written with, in its shape's order.
    std::vector<StoredValues::TBound> Values(const TRow& row);
    // Rows kept, in every table.
    qint64 RowCount() const;
    // Why a row's values could not be kept (the temporary file), or nothing.
    const QString& Error() const { return FError; }

private:
    struct TStatement;
    const TStatement& Parse(const QString& text);
    // A row of the statement with the values its items stand for.
    void Record(const TStatement& s, const std::vector<StoredValues::TBound>& bound);
    void Spool(const std::vector<StoredValues::TBound>& values);
    void Flush();

    StoredValues::TTypes FTypes;
    StoredValues::TServerReading FServer;  // date texts of other forms, read by the destination
    std::vector<TTable> FTables;
    QHash<QString, int> FTableIndex;
    QSet<QString> FUnkeyed;
    QHash<QString, std::shared_ptr<TStatement>> FStatements;
    // Per savepoint: how many rows each table had.
    QHash<QString, std::vector<size_t>> FSavepoints;
    QTemporaryFile FFile;
    QByteArray FPending;
    qint64 FSize = 0;  // bytes written to the file or pending
    QString FError;
    std::vector<StoredValues::TBound> FRowValues;  // reused from row to row
};
