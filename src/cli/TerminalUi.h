#pragma once

#include <QString>
#include <chrono>
#include <cstdio>

#include "base/ConversionUi.h"

// The conversion's screen on a terminal. On a terminal, a one-line bar with
// the percentage and the label text, redrawn at most ten times a second;
// otherwise (a log, a pipe) a plain line when a table starts, every few
// seconds and when it ends. Message boxes become printed lines: information
// on standard output, warnings and errors on the progress stream.
class TerminalUi : public ConversionUi {
public:
    TerminalUi(std::FILE* progress, std::FILE* output, bool terminal);
    ~TerminalUi() override;

    void SetGaugeMaxValue(int value) override;
    int GaugeMaxValue() const override { return FMax; }
    void SetGaugeProgress(int value) override;
    int GaugeProgress() const override { return FProgress; }
    void SetLabelCaption(const QString& text) override { FLabel = text; }
    QString LabelCaption() const override { return FLabel; }
    void ProcessMessages() override;
    void ShowMessage(TMsgDlgType type, const QString& text) override;
    // Warns on the progress stream how many destination rows of each table
    // the run will delete, and goes on: scripts rely on the command line not
    // stopping to ask (--recusar-se-apagar refuses such a run instead).
    bool ConfirmDeletions(const TRowsToDelete& rows, bool dryRun) override;

    // Removes the bar from the screen.
    void Clear();

    // "[#####-----]  50% label", cut to width characters.
    static QString BarLine(int progress, int max, const QString& label, int width);

private:
    using Clock = std::chrono::steady_clock;
    void Draw();
    void PrintPlain(int percent);
    int Percent() const;
    int Columns() const;

    std::FILE* FOut;   // progress, warnings, errors
    std::FILE* FInfo;  // information
    bool FTerminal;
    int FMax = 0;
    int FProgress = 0;
    QString FLabel;
    bool FBarShown = false;
    bool FNewTable = false;
    Clock::time_point FLast{};
};
