#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "base/RunJournal.h"
#include "base/StringList.h"

class TCsvFile;

// The report of one conversion run, written while the run goes: a folder with
// one spreadsheet file (CSV) per kind of event, streamed from the run's
// journal as the events come, and a readable summary (resumo.txt) written
// when the run has ended. Memory holds counts only.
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

    // Creates the folder and every file with its header, and attaches itself
    // to the journal. Throws Exception with the reason when it cannot.
    TRunReport(const QString& folder, TInfo info, TRunJournal& journal);
    ~TRunReport();
    TRunReport(const TRunReport&) = delete;
    TRunReport& operator=(const TRunReport&) = delete;

    // Detaches from the journal, closes the files and writes resumo.txt.
    // False when some of it could not be written (Error() says what).
    bool Finish();
    const QString& Error() const { return FError; }

    const QString& Folder() const { return FFolder; }
    // resumo.txt's text, with "\n" line ends.
    QString Summary() const;
    // What the command line prints after its lines per table.
    QStringList TerminalLines() const;

    static const char* const kSummaryFile;

private:
    void Record(const TRunJournal::TEvent& e);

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
    std::map<QString, QString> FMappedTo;  // source table -> destination table of its codes
};
