#pragma once

#include <QString>
#include <chrono>
#include <optional>

// How long a run has taken and how long its gauge still needs, judged from the
// rows the gauge has advanced since its table began. Knows no clock of its
// own: every call is given the moment it is about.
class TRunClock {
public:
    using Moment = std::chrono::nanoseconds;

    void Start(Moment now);
    void Stop() { FStart.reset(); }
    bool Running() const { return FStart.has_value(); }

    // A new table has set the gauge's maximum; its rows are timed from the next Gauge.
    void NewTable() { FNewTable = true; }
    // Where the gauge stands at this moment.
    void Gauge(Moment now, int max, int progress);

    Moment Elapsed(Moment now) const;
    // What the gauge's table still needs at the pace of its rows so far, as
    // of the last Gauge; none until the table has run long enough (and done a row) to judge.
    std::optional<Moment> Remaining() const;
    // "Decorrido 00:01:05 · faltam cerca de 00:03:10", or only the elapsed part.
    QString Text(Moment now) const;

    // Whole seconds as hours, minutes and seconds: "00:01:05" (hours grow past 99).
    static QString Format(Moment duration);
    // Before this much of a table has passed, its pace says too little.
    static constexpr Moment kMinimumToJudge = std::chrono::seconds(1);

private:
    std::optional<Moment> FStart;
    bool FNewTable = false;
    int FMax = 0;
    int FProgress = 0;
    // The gauge's progress and the moment when this table was first seen.
    int FTableFirstProgress = 0;
    Moment FTableStart{};
    Moment FLastGauge{};
};
