/*
 * A ConversionUi that records instead of displaying. Each setter keeps the latest value for its
 * getter and appends to a history. ProcessMessages counts its calls and runs an optional hook.
 * ConfirmDeletions logs its arguments and answers with DeletionAnswer. Tests read the public
 * fields after a run.
 */
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "base/ConversionUi.h"

// Keeps every label text, gauge change and message box a run produces.
class RecordingUi : public ConversionUi {
public:
    struct Message {
        TMsgDlgType Type;
        QString Text;
    };

    void SetGaugeMaxValue(int value) override
    {
        Max = value;
        // MaxValues keeps every maximum in order, while Max keeps only the last.
        MaxValues.push_back(value);
    }
    int GaugeMaxValue() const override { return Max; }
    void SetGaugeProgress(int value) override
    {
        Progress = value;
        // Every call is counted, including one that repeats the current value.
        ++ProgressChanges;
    }
    int GaugeProgress() const override { return Progress; }
    void SetLabelCaption(const QString& text) override
    {
        Label = text;
        Labels.push_back(text);
    }
    QString LabelCaption() const override { return Label; }
    void ProcessMessages() override
    {
        ++ProcessCount;
        // An empty hook is skipped. A set hook runs on every call, so a test can act while a run
        // is in progress.
        if (OnProcessMessages)
            OnProcessMessages();
    }
    void ShowMessage(TMsgDlgType type, const QString& text) override { Messages.push_back({type, text}); }
    bool ConfirmDeletions(const TRowsToDelete& rows, bool dryRun) override
    {
        Deletions.push_back({rows, dryRun});
        // The answer defaults to true, which accepts every deletion.
        return DeletionAnswer;
    }

    // The texts of the boxes of one kind.
    std::vector<QString> MessagesOf(TMsgDlgType type) const
    {
        std::vector<QString> out;
        // Texts come back in the order the boxes were shown.
        for (const auto& m : Messages)
            if (m.Type == type)
                out.push_back(m.Text);
        return out;
    }

    int Max = 0;
    int Progress = 0;
    int ProgressChanges = 0;
    QString Label;
    int ProcessCount = 0;
    std::vector<int> MaxValues;
    std::vector<QString> Labels;
    std::vector<Message> Messages;
    struct DeletionQuestion {
        TRowsToDelete Rows;
        bool DryRun = false;
    };
    std::vector<DeletionQuestion> Deletions;  // every ConfirmDeletions, with what it was given
    bool DeletionAnswer = true;
    std::function<void()> OnProcessMessages;
};
