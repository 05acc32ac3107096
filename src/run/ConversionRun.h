#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/ConversionUi.h"
#include "base/RunJournal.h"
#include "base/StringList.h"
#include "run/ReadBack.h"
#include "run/SafetyCopy.h"

class TDryRunCopy;
class TIBDatabase;
class TIBTransaction;
class TRunReport;
class TWrittenRowLog;

// What one run did, for a front end to print or show.
struct TConversionResult {
    // What kept the run from starting; nothing was changed then.
    enum class TRefusal {
        None,             // the run took place (Ok says how it ended)
        SameFile,         // the source and the destination are one file
        DryRunCopy,       // the dry run's copy of the destination could not be made
        OpenSource,       // the source could not be opened
        OpenDestination,  // the destination could not be opened
        Report,           // a report the run needs could not be made
        SafetyCopy,       // the safety copy could not be made
        Deletions,        // it would delete destination rows no source row writes again, and was not to
        NoRoom,           // the disk of the destination cannot hold what the run would write
        Stopped,          // the user stopped the run before it began
    };
    TRefusal Refused = TRefusal::None;
    QString RefusalMessage;  // the failure's own text; may be empty for OpenDestination

    bool Ok = false;           // the run ended with the commit and the success message
    QString Outcome;           // the text of the run's closing message
    bool DryRun = false;       // the run converted a temporary copy of the destination
    int Rejected = 0;          // rows the destination refused and the run left out
    QString CharacterSetNote;  // the character set text was written in, one sentence

    // The run emptied tables of the destination (a dry run changes none).
    bool Changed = false;

    // The copy of the destination made before the first clearing (Made false:
    // the destination is on a server); none for a dry run, a run of no table
    // or a run its checks refused.
    std::optional<TSafetyCopy> SafetyCopy;

    struct TReport {
        bool Made = false;  // false: none could be made, Error says why
        QString Folder;
        QString Page;               // relatorio.html, with the system's separators
        QString Error;              // what could not be written, or why no report was made
        QStringList TerminalLines;  // the figures the command line prints, the folder and the page last
    };
    TReport Report;

    // Each table the run was asked for, in run order.
    struct TTable {
        QString Param;         // CLIENTES
        QString Name;          // clientes
        QString SourceTable;   // CLIENTES
        bool Started = false;  // its conversion began
        TRunJournal::TTableCounts Counts;
        std::vector<std::pair<QString, int>> Fitted;  // values fitted per source column
        // Read from the databases after the run when the options ask for it:
        // the source table's rows (nothing when they could not be counted)
        // and those of each destination table the conversion writes that
        // could be counted.
        std::optional<int> SourceRows;
        std::vector<std::pair<QString, int>> DestinationRows;

        // Every row read accounted for: "R lidas = W gravadas + S não
        // gravadas", plus those the destination's rollback undid and the one
        // the run stopped at; or that the table's conversion did not begin.
        // No closing full stop.
        QString Accounting() const;
    };
    std::vector<TTable> Tables;

    // What reading back the rows the run wrote found, after its last commit
    // (with Verify: the destination as it is, against what the conversion
    // of the source writes now).
    TReadBackResult ReadBack;
    // The run wrote and committed, and the read-back was done or switched
    // off: the read-back found nothing to say against it.
    bool ReadBackClean() const
    {
        return Ok && (!ReadBack.Ran || ReadBack.Off || (ReadBack.Done && ReadBack.Differences == 0));
    }
};

// One conversion run as both front ends start it: the command line with the
// two files it was given, the window with the connections its "Abrir"
// buttons attached. Checks the two files are not one, makes the dry run's
// copy, opens what must be opened, writes the report, calls the run
// controller with the run's options (whose checks come before the question about
// the destination rows the run would delete and the safety copy), finishes
// the report and reads back what the front ends show. The run's progress and its
// closing message go through the ConversionUi; what the front end shows
// while the run gets ready goes through the notices.
class TConversionRun {
public:
    struct TOptions {
        QStringList Tables;    // parameter names of the tables to convert (CLIENTES, ...)
        bool DryRun = false;   // convert a temporary copy; the destination stays as it was
        QString ReportFolder;  // empty: next to the destination, named after it and the time
        // A report that cannot be made refuses the run, before anything is
        // written; otherwise the run goes on without one (Report.Error says why).
        bool ReportRequired = true;
        bool SafetyCopy = true;     // copy the destination before the first clearing
        bool SkipRejected = false;  // leave out a row the destination refuses instead of ending
        // The code page a destination of no character set is written in, for
        // a destination the run opens from its file name; attached
        // connections (and a dry run's copy of one) keep their own.
        QString CodePageForNone = QStringLiteral("WIN1252");
        bool CountRows = false;  // count each table's rows after the run
        // A run that would delete destination rows no source row writes again
        // does not start; otherwise the UI is asked (ConfirmDeletions).
        bool RefuseDeletions = false;
        // After the last commit, read back every row written and compare it
        // with the values bound for it.
        bool ReadBack = true;
        // Check the destination against its source, changing neither: the
        // conversion runs on a temporary copy of the destination (from a
        // copy of the source, when the run opens the files itself), and the
        // rows it writes are compared with another copy of the destination
        // as it is. Implies DryRun.
        bool Verify = false;
    };

    // What the front end shows while the run gets ready.
    struct TNotices {
        // The dry run's copy of the destination is being made.
        std::function<void()> DryRunCopyStarting;
        // The tables about to be converted, in run order, with their source
        // rows (-1 where they could not be counted).
        std::function<void(const std::vector<std::pair<QString, int>>&)> Plan;
        std::function<void()> SafetyCopyStarting;
        std::function<void(const TSafetyCopy&)> SafetyCopyMade;
        // Everything the run opens is ready: the conversion begins with its
        // checks; the safety copy, when one is made, once they have passed.
        std::function<void()> ConversionStarting;
    };

    // A run that opens the two files itself, as "Abrir" would.
    TConversionRun(QString source, QString destination, TOptions options, ConversionUi& ui);
    // A run on connections attached by the caller, which keeps them: a dry
    // run attaches a copy of the destination beside them.
    TConversionRun(TIBDatabase& origem, TIBTransaction& transacaoOrigem, TIBDatabase& destino,
                   TIBTransaction& transacaoDestino, TOptions options, ConversionUi& ui);
    ~TConversionRun();
    TConversionRun(const TConversionRun&) = delete;
    TConversionRun& operator=(const TConversionRun&) = delete;

    void SetNotices(TNotices notices) { FNotices = std::move(notices); }

    // Runs once. A refusal or the run's own failure comes back in the
    // result; a failure outside the run controller's error handling
    // (starting the destination transaction, for one) travels on.
    TConversionResult Execute();

    // The six bare names every parameter list starts with.
    static void StartParameterList(TStringList& params);

private:
    struct TConnection;

    bool POpen(TConversionResult& result);
    bool PMakeReport(TConversionResult& result);
    // Verify: the copy of the destination as it is, taken from the dry run's copy.
    bool PCopyForVerify(TConversionResult& result);
    bool POpenPristine(TConversionResult& result);
    // Verify: the copy of the source that the conversion reads.
    bool PCopySource(TConversionResult& result);
    // Refuses when the user asked to stop meanwhile.
    bool PNotStopped(TConversionResult& result);
    // Before anything is emptied: room on the destination's disk for the
    // safety copy (when one will be made), the rows of the tables asked for
    // and a margin.
    bool PCheckRoom(TConversionResult& result, bool withSafetyCopy);
    // Once the checks have passed, before the first clearing: the question
    // about the destination's own rows, then the safety copy. Why the run
    // does not start, or nothing.
    std::optional<QString> PBeforeClearing(const TRowsToDelete& apagadas, TConversionResult& result);
    // The tables asked for, in run order, with their source rows.
    std::vector<std::pair<QString, int>> PPlan();
    // The names of the registered tables asked for (clientes, ...), in run order.
    QStringList PTableNames() const;
    void PReadBack(TConversionResult& result);
    // After the run's last commit: reads back what written recorded (with
    // Verify, from the destination as it was), into result.ReadBack and the report.
    void PConfere(TWrittenRowLog* written, TConversionResult& result);

    TOptions FOptions;
    ConversionUi& FUi;
    TNotices FNotices;
    QString FSource;       // as the user named it
    QString FDestination;  // as the user named it, also in a dry run
    // The dry run's copy: it outlives the connection attached to it.
    std::unique_ptr<TDryRunCopy> FCopy;
    // Verify: the copy of the source converted, and the destination as it
    // was, which the converted copy is compared with.
    std::unique_ptr<TDryRunCopy> FSourceCopy;
    std::unique_ptr<TDryRunCopy> FPristine;
    std::unique_ptr<TConnection> FPristineConnection;
    // Connections the run opened itself.
    std::unique_ptr<TConnection> FOwnSource;
    std::unique_ptr<TConnection> FOwnDestination;
    // The connections the run works on.
    TIBDatabase* FOrigem = nullptr;
    TIBTransaction* FTransacaoOrigem = nullptr;
    TIBDatabase* FDestino = nullptr;
    TIBTransaction* FTransacaoDestino = nullptr;
    std::unique_ptr<TRunReport> FReport;
    bool FExecuted = false;
};
