#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class TSourceRow;

// What happened to the rows of one run, beyond the gauge and the boxes: rows
// read, written and skipped per source table, every value that had to be
// changed before the destination could hold it, the reference rows the
// lookups created, the destination code of every written row, the document
// findings and the lookups' warnings. Only counts are kept here; each event
// also goes to an optional sink (the run's report), so nothing grows with
// the size of the source.
class TRunJournal {
public:
    enum class TEventKind {
        Fitted,            // a text the destination's character set could not hold was fitted
        Skipped,           // a source row was not written
        Warning,           // a lookup showed a warning and went on
        ReferenceCreated,  // a lookup added a reference row (city, group, unit, ...)
        CodeMapped,        // a written source row and the destination code it became
        Finding,           // a document of a written row is wrong (CPF/CNPJ, CEP, UF, e-mail) or was
                           // changed on the way (cut, emptied), or a value of it could not be stored
                           // as given (a date the destination cannot read)
        KeyCollision,      // a source row whose destination key another row also becomes
        Deleted,           // a destination row the run deletes that no source row writes again
    };
    // The source row an event belongs to is Table, Row and Key (empty when it
    // happened outside the row loop); the other fields by kind:
    //   Fitted            Column, Before (text read), After (text handed on)
    //   Skipped           Reason (for a row the destination refused, its message)
    //   Warning           DestinationTable (the lookup's table), Reason (the message)
    //   ReferenceCreated  DestinationTable, Code, Description
    //   CodeMapped        DestinationTable, Code
    //   Finding           Column, Before (the text the source held), After (the value as stored),
    //                     Reason (what is wrong), DestinationTable, Code
    //   KeyCollision      DestinationTable, Code (the key)
    //   Deleted           Table (whose conversion empties it), DestinationTable, Code (its
    //                     key), Description (its name); no source row
    struct TEvent {
        TEventKind Kind = TEventKind::Fitted;
        QString Table;   // source table
        int Row = 0;     // source row number, from 1, in the order the source gave
        QString Key;     // the row's key as the source holds it
        QString Column;  // source column
        QString Before;
        QString After;
        QString Reason;
        QString DestinationTable;
        QString Code;
        QString Description;
    };
    struct TTableCounts {
        int Read = 0;
        int Written = 0;
        int Skipped = 0;
        int Rejected = 0;   // of Skipped: rows whose writes the destination refused
        int Failed = 0;     // the row the run stopped at
        int Unchanged = 0;  // written rows whose code is the source's
        int Padded = 0;     // ... whose code only gained zeros in front
        int Changed = 0;    // ... whose code was cut or cleaned
        int Findings = 0;
        int Undone = 0;  // rows written, then taken back by the destination's rollback
        // The conversion went through every row (as the destination's last
        // commit has it, after a rollback).
        bool Finished = false;
    };

    // How a written row's destination code stands to its source code (the
    // row's key): the same, the same but for zeros in front, or cut or cleaned.
    enum class TCodeChange { Unchanged, Padded, Changed };
    static TCodeChange CodeChange(const QString& key, const QString& code);

    // Forgets everything but the sinks; a run starts with this.
    void Clear();
    void SetSink(std::function<void(const TEvent&)> sink) { FSink = std::move(sink); }
    // Told after each Committed (true) and RolledBack (false).
    void SetCommitSink(std::function<void(bool committed)> sink) { FCommitSink = std::move(sink); }

    // The destination committed what the run wrote so far: a rollback no
    // longer takes it back.
    void Committed();
    // The destination went back to its last commit: the rows written since
    // then count as undone, and what came with them (their codes, documents,
    // fitted values, the reference rows and warnings of their lookups) is no
    // longer counted, so that the counts are what the destination holds.
    void RolledBack();
    // Something the run wrote was committed.
    bool AnyCommitted() const { return FCommits > 0; }
    // The events a rollback takes back with the rows they came with: all but
    // the rows left out (still not written), and the colliding codes and the
    // rows to delete (found before anything was written).
    static bool TakenBackByRollback(TEventKind kind);

    // The run's choice: a row whose writes the destination refuses is left
    // out and reported (RowRejected) instead of ending the run.
    void SetSkipRejected(bool skip) { FSkipRejected = skip; }
    bool SkipRejected() const { return FSkipRejected; }

    // The row being converted, for events raised below the driver (lookups);
    // null outside the row loop.
    void SetCurrentRow(const TSourceRow* row) { FCurrentRow = row; }

    // A table's conversion starts: it is listed even when it has no row.
    void TableStarted(const QString& table);
    // A table's conversion went through every row.
    void TableFinished(const QString& table);
    void RowRead(const QString& table);
    void RowWritten(const QString& table);
    void RowFailed(const QString& table);
    void RowSkipped(const QString& table, int row, const QString& key, const QString& reason);
    // A skipped row whose writes the destination refused, with the server's message.
    void RowRejected(const QString& table, int row, const QString& key, const QString& message);
    void TextFitted(const QString& table, int row, const QString& key, const QString& column, const QString& before,
                    const QString& after);
    void CodeMapped(const QString& table, int row, const QString& key, const QString& destinationTable,
                    const QString& code);
    void DocumentFinding(const QString& table, int row, const QString& key, const QString& column,
                         const QString& source, const QString& value, const QString& problem,
                         const QString& destinationTable, const QString& code);
    void KeyCollision(const QString& table, int row, const QString& key, const QString& destinationTable,
                      const QString& code);
    // Before anything is emptied: a row of a destination table the conversion
    // of the source table empties, whose key no source row becomes.
    void DestinationRowDeleted(const QString& table, const QString& destinationTable, const QString& key,
                               const QString& name);
    // From the lookups: tied to the current row.
    void LookupWarning(const QString& destinationTable, const QString& message);
    // A lookup's note that it took a row whose name is spelled otherwise than
    // the one sought (letter case, accents, blanks): a warning, and counted
    // once per text.
    void LookupRespelled(const QString& destinationTable, const QString& message);
    void ReferenceCreated(const QString& destinationTable, const QString& code, const QString& description);

    // The character set the run writes text in: the destination's default,
    // or, when the destination declares none, the one the connection speaks.
    void SetTextCharacterSet(const QString& name, bool declaredByDestination);
    // One sentence for the summary; empty when not known.
    QString TextCharacterSetNote() const;

    // The run's outcome: the text of its closing message box.
    void RunEnded(bool succeeded, const QString& message);
    // How the destination gets back to where it was before the run (the
    // safety copy made for it), for the message of a run that stops; set by
    // whoever makes the copy, before the run, and kept by Clear.
    void SetRestoreNote(const QString& note) { FRestoreNote = note; }
    const QString& RestoreNote() const { return FRestoreNote; }

    // The run did not start (its checks refused it, the user would not have
    // rows deleted, the room on the disk, the safety copy, the user's stop):
    // nothing was changed.
    void RunRefused(const QString& message);
    bool Ended() const { return FEnded; }
    bool Succeeded() const { return FSucceeded; }
    bool Refused() const { return FRefused; }
    const QString& Outcome() const { return FOutcome; }

    // What each table asked for holds now, after a run that did not end
    // well, one line each ("- clientes: convertida (linhas gravadas:
    // 13.800)."): converted, emptied (with the rows written that stayed and
    // those undone), or not begun, as it was. tables: each one's name and
    // source table, in run order.
    QStringList TableStates(const std::vector<std::pair<QString, QString>>& tables) const;

    // Tables in the order they were first met.
    const std::vector<QString>& Tables() const { return FTables; }
    TTableCounts Counts(const QString& table) const;
    // Fitted values per source column of a table, in column order of first appearance.
    std::vector<std::pair<QString, int>> FittedColumns(const QString& table) const;
    int FittedTotal() const;
    // Document findings per source column of a table, in order of first appearance.
    std::vector<std::pair<QString, int>> FindingColumns(const QString& table) const;
    int FindingTotal() const;
    // Reference rows created per destination table, in order of first appearance.
    const std::vector<std::pair<QString, int>>& CreatedReferences() const { return FCreated; }
    int WarningTotal() const { return FWarnings; }
    // The different spellings the lookups of a destination table (CIDADES,
    // GRUPROD) found a row for.
    int RespelledTotal(const QString& destinationTable) const;
    int RejectedTotal() const;
    int CollisionTotal() const { return FCollisions; }
    // The destination rows the run deletes that no source row writes again, per table.
    struct TDeletedRows {
        QString Table;  // the source table whose conversion empties it
        QString DestinationTable;
        int Count = 0;
    };
    const std::vector<TDeletedRows>& DeletedRows() const { return FDeleted; }
    int DeletedTotal() const;
    // What became of them once the run has ended, a line per table:
    // "CLIENTE: 12 apagadas", or why they were not ("PRODUTO: 1 não apagada:
    // a conversão desta tabela não começou").
    QStringList DeletedFates(bool simulation) const;

private:
    // What the counts were at the last commit.
    struct TCommitted {
        std::map<QString, TTableCounts> Counts;
        std::map<QString, std::vector<std::pair<QString, int>>> Fitted;
        std::map<QString, std::vector<std::pair<QString, int>>> Findings;
        std::vector<std::pair<QString, int>> Created;
        int Warnings = 0;
        std::map<QString, int> Respelled;
        QSet<QString> RespelledTexts;
    };

    TTableCounts& CountsOf(const QString& table);
    void Emit(TEvent e);
    static void Increment(std::vector<std::pair<QString, int>>& counts, const QString& name);

    std::vector<QString> FTables;
    std::map<QString, TTableCounts> FCounts;
    std::map<QString, std::vector<std::pair<QString, int>>> FFitted;
    std::map<QString, std::vector<std::pair<QString, int>>> FFindings;
    std::vector<std::pair<QString, int>> FCreated;
    int FWarnings = 0;
    std::map<QString, int> FRespelled;  // by destination table
    QSet<QString> FRespelledTexts;
    int FCollisions = 0;
    std::vector<TDeletedRows> FDeleted;
    bool FSkipRejected = false;
    bool FEnded = false;
    bool FSucceeded = false;
    bool FRefused = false;
    QString FOutcome;
    TCommitted FCommitted;
    int FCommits = 0;
    QString FRestoreNote;
    QString FTextCharacterSet;
    bool FTextCharacterSetDeclared = false;
    const TSourceRow* FCurrentRow = nullptr;
    std::function<void(const TEvent&)> FSink;
    std::function<void(bool)> FCommitSink;
};
