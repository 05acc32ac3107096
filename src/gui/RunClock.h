#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

// How long a run has taken and how long it still needs: the gauge's table at
// the pace of its own rows so far, the tables after it (their rows known up
// front) at the pace of every row the run has converted. Knows no clock of
// its own: every call is given the moment it is about.
class TRunClock {
public:
    using Moment = std::chrono::nanoseconds;

    void Start(Moment now);
    void Stop() { FStart.reset(); }
    bool Running() const { return FStart.has_value(); }

    // The run's tables in run order, with their source rows (-1: not known).
    void Plan(std::vector<int> rows) { FPlan = std::move(rows); }
    // Which of the planned tables the gauge is on now, from 0 (-1: none yet).
    void Table(int index) { FTable = index; }
    // "Tabela 2 de 4"; empty without a plan or before its first table.
    QString TableText() const;

    // A new table has set the gauge's maximum; its rows are timed from the next Gauge.
    void NewTable() { FNewTable = true; }
    // Where the gauge stands at this moment.
    void Gauge(Moment now, int max, int progress);

    Moment Elapsed(Moment now) const;
    // What the run still needs, as of the last Gauge: the gauge's table at
    // the pace of its rows so far, the planned tables after it at the pace of
    // all rows so far; none until the table has run long enough (and done a
    // row) to judge, or when a later table's rows are not known.
    std::optional<Moment> Remaining() const;
    // "Decorrido 00:01:05 · faltam cerca de 00:03:10", or only the elapsed part.
    QString Text(Moment now) const;

    // Whole seconds as hours, minutes and seconds: "00:01:05" (hours grow past 99).
    static QString Format(Moment duration);
    // Before this much of a table has passed, its pace says too little.
    static constexpr Moment kMinimumToJudge = std::chrono::seconds(1);

private:
    std::optional<Moment> FStart;
    std::vector<int> FPlan;
    int FTable = -1;
    // Rows and time of the tables before the gauge's.
    qint64 FEarlierRows = 0;
    Moment FEarlierTime{};
    bool FNewTable = false;
    int FMax = 0;
    int FProgress = 0;
    // The gauge's progress and the moment when this table was first seen.
    int FTableFirstProgress = 0;
    Moment FTableStart{};
    Moment FLastGauge{};
};
