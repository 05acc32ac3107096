#pragma once

#include <QString>

#include "base/RowsToDelete.h"
#include "base/RunJournal.h"
#include "base/StopRequest.h"

enum class TMsgDlgType { mtWarning, mtError, mtInformation };

// Everything the conversion code asks of the screen: the gauge (Barra), the
// progress label (lblInfo), a chance for the window to process its pending
// messages, modal message boxes with one OK button, the run's journal and the
// user's request to stop the run. The Qt window, the command line and the
// tests each implement it; nothing else reaches a screen.
class ConversionUi {
public:
    virtual ~ConversionUi() = default;

    virtual void SetGaugeMaxValue(int value) = 0;
    virtual int GaugeMaxValue() const = 0;
    virtual void SetGaugeProgress(int value) = 0;
    virtual int GaugeProgress() const = 0;
    void AddGaugeProgress(int delta) { SetGaugeProgress(GaugeProgress() + delta); }

    virtual void SetLabelCaption(const QString& text) = 0;
    virtual QString LabelCaption() const = 0;

    virtual void ProcessMessages() = 0;

    // Returns once the user has closed the box.
    virtual void ShowMessage(TMsgDlgType type, const QString& text) = 0;

    // Once the checks have passed and before the first table is emptied: the
    // destination rows the run will delete (a dry run, would delete in a real
    // one) that no source row writes again. True: the run goes on; false: it
    // does not start, and nothing is changed. Unless a front end asks, it goes on.
    virtual bool ConfirmDeletions([[maybe_unused]] const TRowsToDelete& rows, [[maybe_unused]] bool dryRun)
    {
        return true;
    }

    // What the run did to its rows; the run controller clears it as a run starts.
    TRunJournal& Journal() { return FJournal; }
    const TRunJournal& Journal() const { return FJournal; }

    // The user's request to stop the run, read at every row: a front end asks
    // through it (its stop button, Ctrl+C) and clears it before a run.
    TStopRequest& Stop() { return FStop; }
    const TStopRequest& Stop() const { return FStop; }

private:
    TRunJournal FJournal;
    TStopRequest FStop;
};
