#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "base/RunJournal.h"
#include "run/LikelyDuplicates.h"

// The run's report as one page for a browser (relatorio.html): the outcome, a
// chart per source table, and the first rows of every list the report's
// spreadsheets hold in full, grouped by what they have in common (a
// document's problem, the reason a row was not written, the column of a
// fitted value, ...). Fed by the journal's events like the spreadsheets, it
// keeps counts and the first rows of each group only, and knows no database.
// The page stands alone: style and charts inline, no script, nothing fetched;
// every text from a database or a file name is escaped.
class TReportPage {
public:
    static constexpr int kFirstRows = 20;  // rows shown per group
    static constexpr int kMaxGroups = 30;  // groups per list; the rows of further groups are only counted

    // A spreadsheet of the report folder, linked from the page.
    struct TFile {
        QString Name;
        QString Description;
        int Rows = 0;
        std::optional<TRunJournal::TEventKind> Kind;  // the events it lists in full
    };
    // What the page tells beside the journal's figures.
    struct TFacts {
        QDateTime Start;
        QDateTime End;  // invalid while the run goes
        QString Source;
        QString Destination;
        bool Simulation = false;
        QString ServerNote;   // where the report went when the destination is on a server
        QStringList Tables;   // the tables asked for
        QString FailureNote;  // after a failed run's message: what the destination holds now
        QString Error;        // why the report is incomplete
        std::vector<TFile> Files;
        QString Summary;                      // the summary's file name, once it is written
        std::map<QString, QString> MappedTo;  // source table -> destination table of its codes
        // Absent when they were not looked for (the run goes, or there was no destination to read).
        std::optional<TLikelyDuplicates::TResult> Duplicates;
        QString DeletedKeptIn;  // where the destination rows the run deletes are still kept
        // What reading back the rows written found: its lines, how many
        // differences, and the first of them (table, key, column, written,
        // stored, reason). Empty when there was none.
        QStringList ReadBack;
        int ReadBackDifferences = 0;
        std::vector<QStringList> ReadBackRows;
    };

    void Record(const TRunJournal::TEvent& e);
    // What was recorded so far stays; RolledBack() goes back to here.
    void Committed();
    // Forgets what was recorded since the last Committed() of the kinds a
    // rollback takes back (TRunJournal::TakenBackByRollback).
    void RolledBack();
    // The whole page.
    QString Html(const TFacts& facts, const TRunJournal& journal) const;

    // "3 lidas = 2 gravadas + 1 não gravada", then, when there are any, how
    // many of the skipped the destination refused (withRejected), the rows
    // the destination's rollback undid and the row the run stopped at.
    static QString Account(const TRunJournal::TTableCounts& c, bool withRejected);
    // "1 linha", "2 linhas".
    static QString Plural(int n, const char* one, const char* many);

    // Text made safe for an element or a quoted attribute.
    static QString Escape(const QString& text);
    // What reasons and problems are grouped by: the first line, without the
    // details after " (" or ": ", numbers made "…" ("CEP com 7 dígitos (deve
    // ter 8)" and "CEP com 4 dígitos (deve ter 8)" are "CEP com … dígitos").
    static QString GroupOf(const QString& text);

private:
    struct TGroup {
        QString Title;
        int Count = 0;
        std::vector<QStringList> Rows;  // the first kFirstRows
    };
    struct TList {
        int Total = 0;
        int Outside = 0;  // rows of groups beyond kMaxGroups
        std::vector<TGroup> Groups;
        void Add(const QString& title, QStringList row);
    };

    TList FSkipped;
    TList FFindings;
    TList FCodes;  // cut or cleaned only
    TList FFitted;
    TList FCreated;
    TList FWarnings;
    TList FCollisions;
    TList FDeleted;
    TList FOther;  // events of kinds this page has no section for
    // The lists a rollback takes back, and what they held at the last commit.
    std::vector<TList*> TakenBack();
    std::vector<TList> FCommitted;
};
