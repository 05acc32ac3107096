#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/RunJournal.h"
#include "base/StringList.h"
#include "run/LikelyDuplicates.h"
#include "run/ReadBack.h"
#include "run/ReportPage.h"

class TCsvFile;
class TIBDatabase;
class TReportFile;

// The report of one conversion run, written while the run goes: a folder with
// one spreadsheet file (CSV) per kind of event, streamed from the run's
// journal as the events come, a readable summary (resumo.txt) and a page for
// the browser (relatorio.html), each written when the report is made (saying
// that the run goes on) and again when it is finished, in room kept for them
// on the disk. When the destination rolls back, the spreadsheets and the
// page leave out what the rollback undid, as the journal's counts do. No
// file is written through a link planted at its name. Memory holds counts,
// the page's first rows of each list and the codes of the reference rows the
// run created.
class TRunReport {
public:
    struct TInfo {
        QString Source;       // the source database
        QString Destination;  // the destination database the user named
        bool Simulation = false;
        QStringList Tables;  // the tables asked for, in run order
    };

    // The folder of a run's report: the given folder when there is one; else
    // next to a local destination, named after it with the run's date and
    // time (VANTORO.FB.relatorio-20250131-142500, with -2, -3, ... when taken);
    // a destination on a server has no folder here: the current folder then.
    static QString ChooseFolder(const QString& destination, const QString& folder, const QDateTime& when);
    static bool ServerDestination(const QString& destination);
    // The command-line names of the tables a parameter list ticks, in run order.
    static QStringList TablesOf(const TStringList& MParams);

    // Creates the folder, every file with its header and the first page, and
    // attaches itself to the journal. Throws Exception with the reason when it cannot.
    TRunReport(const QString& folder, TInfo info, TRunJournal& journal);
    ~TRunReport();
    TRunReport(const TRunReport&) = delete;
    TRunReport& operator=(const TRunReport&) = delete;

    // Detaches from the journal, closes the files, writes resumo.txt and the
    // final page. With the destination (still attached), the page also lists
    // the likely duplicates among the reference rows the run created, read
    // from it once per table. False when some of the report could not be
    // written (Error() says what).
    bool Finish(TIBDatabase* destination = nullptr);
    const QString& Error() const { return FError; }
    // Where the destination rows the run deletes are still kept (the safety
    // copy's path, or why there is none), for the rows journaled from now on.
    void SetDeletedRowsKeptIn(const QString& where) { FDeletedKeptIn = where; }

    // What reading back the rows the run wrote found (conferencia.csv is its own).
    void SetReadBack(const TReadBackResult& readBack) { FReadBack = readBack; }

    const QString& Folder() const { return FFolder; }
    // relatorio.html, with the system's separators.
    QString PagePath() const;
    // resumo.txt's text, with "\n" line ends.
    QString Summary() const;
    // What the command line prints after its lines per table.
    QStringList TerminalLines() const;

    static const char* const kSummaryFile;
    static const char* const kPageFile;

private:
    void Record(const TRunJournal::TEvent& e);
    void Commit(bool committed);
    // The spreadsheets, each with the events it lists, in the summary's order.
    std::vector<std::pair<TCsvFile*, TRunJournal::TEventKind>> Files() const;
    // Writes relatorio.html and resumo.txt whole.
    bool WritePage(QString& error) const;
    bool WriteSummary(QString& error) const;

    QString FFolder;
    TInfo FInfo;
    TRunJournal& FJournal;
    QDateTime FStart;
    QDateTime FEnd;
    bool FFinished = false;
    QString FError;
    std::unique_ptr<TCsvFile> FSkipped;
    std::unique_ptr<TCsvFile> FCodes;
    std::unique_ptr<TCsvFile> FFindings;
    std::unique_ptr<TCsvFile> FFitted;
    std::unique_ptr<TCsvFile> FCreated;
    std::unique_ptr<TCsvFile> FWarnings;
    std::unique_ptr<TCsvFile> FCollisions;
    std::unique_ptr<TCsvFile> FDeleted;
    QString FDeletedKeptIn;
    std::unique_ptr<TReportFile> FSummaryFile;
    std::unique_ptr<TReportFile> FPageFile;
    std::map<QString, QString> FMappedTo;  // source table -> destination table of its codes
    TReportPage FPage;
    TLikelyDuplicates FCreatedCodes;
    std::optional<TLikelyDuplicates::TResult> FDuplicates;
    bool FPageWritten = false;
    std::optional<TReadBackResult> FReadBack;
};
