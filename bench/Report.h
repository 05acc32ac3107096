#pragma once

#include <QString>
#include <vector>

#include "bench/Figures.h"

// The benchmark's section of docs/performance.md and its chart.
namespace Report {

struct TTargets {
    double CeilingFactor = 1.5;  // the whole command at the largest scale within this times the ceiling
    double Linearity = 1.0;  // the command's rows per second at the largest scale at least this share of the smallest's
    double PeakMiB = 400;    // the command's peak memory at the largest scale below this
    double GrowthMiB = 64;   // and not more above the smallest scale's
    double WindowOverhead = 0.25;  // the window at most this much slower than headless
};

// The figures and the targets as Markdown, starting with the machine.
QString Markdown(const std::vector<TScaleFigures>& scales, const TTargets& targets, const QString& machine,
                 const QString& chartFile);
// Rows per second against the number of source rows, as an SVG picture.
QString Chart(const std::vector<TScaleFigures>& scales);
// Replaces the text between the benchmark's markers in document (or appends
// it with the markers when they are missing).
QString ReplaceSection(const QString& document, const QString& section);
// True when every target is met.
bool TargetsMet(const std::vector<TScaleFigures>& scales, const TTargets& targets);

}  // namespace Report
