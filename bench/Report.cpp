/*
 * Turns the figures measured at each scale into the benchmark's Markdown section, its SVG chart
 * and a verdict on the targets. Measure derives the checked quantities from the first and last
 * entries of the scales, taken as the smallest and largest, and both TargetsMet and the targets
 * table in Markdown use it, so the verdict and the report agree. Markdown writes the explanation,
 * the summary, the read-back, a section per scale, the comparison of rows and the targets, in that
 * order. ReplaceSection then puts such a section between the two markers of a larger document.
 */
#include "bench/Report.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace Report {

namespace {

// Both markers delimit the generated block; ReplaceSection looks for them to find what it
// replaces.
const QString kBegin = QStringLiteral("<!-- bench:begin -->");
const QString kEnd = QStringLiteral("<!-- bench:end -->");
// The per-scale table lists drivers in this order; a driver reported by the run but not named here
// gets no row.
const QStringList kTables = {QStringLiteral("clientes"), QStringLiteral("fornecedores"), QStringLiteral("grupos"),
                             QStringLiteral("produtos")};

QString Fixed(double x, int decimals = 2)
{
    return QString::number(x, 'f', decimals);
}

QString Count(double x)
{
    // Thousands apart with a thin space: readable in every locale.
    QString digits = QString::number(qint64(std::llround(x)));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x202F));
    return digits;
}

QString MiB(qint64 kib)
{
    // A size of 0 or less means unknown and prints as n/a; 204800 KiB prints as "200".
    return kib > 0 ? Fixed(kib / 1024.0, 0) : QStringLiteral("n/a");
}

QString Ratio(double a, double b)
{
    // Two decimals and a times sign: 3 over 2 gives "1.50×"; a zero or negative divisor prints as
    // n/a.
    return b > 0 ? Fixed(a / b) + QStringLiteral("×") : QStringLiteral("n/a");
}

QString Row(const QStringList& cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

QString Header(const QStringList& cells)
{
    QString line = Row(cells);
    QStringList rule;
    for (int i = 0; i < cells.size(); ++i)
        rule << (i == 0 ? QStringLiteral("---") : QStringLiteral("---:"));
    return line + Row(rule);
}

const TTiming* CeilingOf(const TScaleFigures& s, const QString& driver)
{
    // The ceiling's timing for a driver by name; nullptr when the ceiling timed no rows for it.
    for (const auto& [name, timing] : s.Ceiling.PerDriver)
        if (name == driver)
            return &timing;
    return nullptr;
}

double RowsPerSecond(const TRunFigures& r)
{
    return PerSecond(double(r.SourceRows), r.Total.Wall);
}

QString Verdict(bool met)
{
    return met ? QStringLiteral("**met**") : QStringLiteral("**missed**");
}

struct Checks {
    // The whole command's median time over the ceiling's total at the largest scale; 0 when the
    // command failed or the ceiling has no time.
    double CeilingRatio = 0;
    // The command's rows per second at the largest scale over that at the smallest; 0.9 means it
    // kept 90% of its speed.
    double Linearity = 0;
    double PeakMiB = 0;
    double GrowthMiB = 0;
    // How much slower the window was than headless, as a fraction: a ratio of 1.08 gives 0.08;
    // empty when the window was not measured.
    std::optional<double> WindowOverhead;
};

double CommandRowsPerSecond(const TScaleFigures& s)
{
    // A failed command counts as 0 rows per second, which makes Linearity 0 when the smallest
    // scale's command failed.
    return s.Command.Ok ? PerSecond(double(s.SourceRows), s.Command.Total.Wall) : 0;
}

Checks Measure(const std::vector<TScaleFigures>& scales)
{
    Checks c;
    if (scales.empty())
        return c;
    // The vector's order decides which scale is small and which large: callers must list scales
    // from smallest to largest.
    const TScaleFigures& small = scales.front();
    const TScaleFigures& large = scales.back();
    // With a command of 12 s against a ceiling of 10 s the ratio is 1.2; with 50000 rows/s at the
    // smallest scale and 45000 at the largest, Linearity is 0.9.
    c.CeilingRatio =
        large.Command.Ok && large.Ceiling.Total.Wall > 0 ? large.Command.Total.Wall / large.Ceiling.Total.Wall : 0;
    const double first = CommandRowsPerSecond(small);
    c.Linearity = first > 0 ? CommandRowsPerSecond(large) / first : 0;
    c.PeakMiB = large.Command.PeakKiB / 1024.0;
    // Growth is the largest scale's peak minus the smallest's; with a single scale both are the
    // same entry and it is 0.
    c.GrowthMiB = (large.Command.PeakKiB - small.Command.PeakKiB) / 1024.0;
    if (large.WindowRatio)
        c.WindowOverhead = *large.WindowRatio - 1;
    return c;
}

// What stands between the whole command and the target at one scale: the
// seconds over it, split into the time around the run controller and each
// table's time over its share of the target.
QString WhatIsLeft(const TScaleFigures& s, double factor)
{
    // With a ceiling of 10 s and a factor of 1.5 the target is 15 s; a command of 18 s is 3 s
    // over, and with a conversion of 14 s, 4 s are credited to the time around the run controller.
    const double target = s.Ceiling.Total.Wall * factor;
    const double over = s.Command.Total.Wall - target;
    if (over <= 0)
        return QString();
    QStringList parts;
    parts << QStringLiteral(
                 "%1 s around the run controller (start-up, opening, checks outside it, the safety "
                 "copy, the report, the summary)")
                 .arg(Fixed(std::max(0.0, s.Command.Total.Wall - s.With.Total.Wall)));
    double tables = 0;
    for (const TTableFigures& t : s.With.Tables) {
        const TTiming* ceiling = CeilingOf(s, t.Name);
        // A table without a ceiling entry has a share of 0, so its whole time counts as excess;
        // excesses of 5 ms or less are not listed.
        const double excess = t.Time.Wall - (ceiling ? ceiling->Wall * factor : 0);
        tables += t.Time.Wall;
        if (excess > 0.005)
            parts << QStringLiteral("%1 %2 s").arg(t.Name, Fixed(excess));
    }
    // Whatever of the run's time no table accounts for is put down to the run's checks and
    // commits, clamped at 0.
    parts << QStringLiteral("the run's checks and commits %1 s").arg(Fixed(std::max(0.0, s.With.Total.Wall - tables)));
    return QStringLiteral("%1 s over %2× the ceiling (%3 s); above their share: %4")
        .arg(Fixed(over), Fixed(factor, 1), Fixed(target), parts.join(QStringLiteral(", ")));
}

QString Seconds(const std::vector<double>& values, bool ratio = false)
{
    QStringList texts;
    // Two decimals each, with a times sign when the values are ratios.
    for (double v : values)
        texts << (ratio ? Fixed(v) + QStringLiteral("×") : Fixed(v));
    return texts.join(QStringLiteral(", "));
}

}  // namespace

bool TargetsMet(const std::vector<TScaleFigures>& scales, const TTargets& t)
{
    const Checks c = Measure(scales);
    // Every target must hold; a CeilingRatio of 0 counts as missed, and the window check is only
    // applied when the window was measured.
    return c.CeilingRatio > 0 && c.CeilingRatio <= t.CeilingFactor && c.Linearity >= t.Linearity &&
           c.PeakMiB < t.PeakMiB && c.GrowthMiB <= t.GrowthMiB &&
           (!c.WindowOverhead || *c.WindowOverhead <= t.WindowOverhead);
}

QString Markdown(const std::vector<TScaleFigures>& scales, const TTargets& targets, const QString& machine,
                 const QString& chartFile)
{
    QString md;
    md += QStringLiteral("## Figures\n\n");
    md += machine + QStringLiteral("\n\n");
    md += QStringLiteral(
        "*Command* is the whole command as a user runs it, `conversor --source ORIGEM.FDB --dest VANTORO.FB "
        "--tables all` on a fresh copy of the empty destination, timed from outside from its start to its exit: "
        "start-up, opening both files, the checks, the safety copy, the run, the report and the summary; its peak "
        "memory is the kernel's account of the process. *Conversion* is the run controller alone in a headless "
        "process of the benchmark's own (from its first check to its commit; opening the files and generating "
        "the sample are not in it), with its figures per table. *Rows/s* counts source rows. *Ceiling* is the "
        "same destination rows written again into a fresh copy of the empty destination by one prepared INSERT "
        "per table with the values bound, in one transaction. *Read-back* is the check of every row written "
        "against what the destination holds after the run, timed on its own in the headless run and not "
        "counted in the command's time (the command runs with `--sem-conferencia`).\n\n");

    md += QStringLiteral("### Summary\n\n");
    md += Header({QStringLiteral("scale"), QStringLiteral("source rows"), QStringLiteral("command (s)"),
                  QStringLiteral("rows/s"), QStringLiteral("ceiling (s)"), QStringLiteral("command / ceiling"),
                  QStringLiteral("peak memory (MiB)"), QStringLiteral("read-back (s)"),
                  QStringLiteral("conversion (s)"), QStringLiteral("conversion / ceiling"),
                  QStringLiteral("without speedups (s)"), QStringLiteral("rows/s without"), QStringLiteral("speed-up"),
                  QStringLiteral("window (s)"), QStringLiteral("window / headless")});
    for (const TScaleFigures& s : scales) {
        // The without-speedups columns are filled only when that run took place and ended well;
        // otherwise they print n/a.
        const bool without = s.Without && s.Without->Ok;
        const bool command = s.Command.Ok;
        md += Row({QString::number(s.Scale), Count(double(s.SourceRows)),
                   command ? Fixed(s.Command.Total.Wall) : QStringLiteral("n/a"),
                   command ? Count(CommandRowsPerSecond(s)) : QStringLiteral("n/a"), Fixed(s.Ceiling.Total.Wall),
                   command ? Ratio(s.Command.Total.Wall, s.Ceiling.Total.Wall) : QStringLiteral("n/a"),
                   command ? MiB(s.Command.PeakKiB) : QStringLiteral("n/a"),
                   s.With.ReadBackWall ? Fixed(*s.With.ReadBackWall) : QStringLiteral("n/a"), Fixed(s.With.Total.Wall),
                   Ratio(s.With.Total.Wall, s.Ceiling.Total.Wall),
                   without ? Fixed(s.Without->Total.Wall) : QStringLiteral("n/a"),
                   without ? Count(RowsPerSecond(*s.Without)) : QStringLiteral("n/a"),
                   without ? Ratio(s.Without->Total.Wall, s.With.Total.Wall) : QStringLiteral("n/a"),
                   s.Window && s.Window->Ok ? Fixed(s.Window->Total.Wall) : QStringLiteral("n/a"),
                   s.WindowRatio ? Fixed(*s.WindowRatio) + QStringLiteral("×") : QStringLiteral("n/a")});
    }
    md += u'\n';
    md += QStringLiteral("![Rows per second against the number of source rows](%1)\n\n").arg(chartFile);

    // After the conversion's commit, every row it wrote is read back and
    // compared with what was bound (its peak memory is in the one above).
    md += QStringLiteral("### Read-back\n\n");
    md += Header({QStringLiteral("scale"), QStringLiteral("conversion (s)"), QStringLiteral("read-back (s)"),
                  QStringLiteral("read-back / conversion"), QStringLiteral("rows read back"),
                  QStringLiteral("differences")});
    // Only scales whose read-back was timed get a row; its share is of the conversion's time, so
    // 1.2 s of read-back after a 6 s conversion prints "20%".
    for (const TScaleFigures& s : scales) {
        if (!s.With.ReadBackWall)
            continue;
        md += Row({QString::number(s.Scale), Fixed(s.With.Total.Wall), Fixed(*s.With.ReadBackWall),
                   Fixed(s.With.Total.Wall > 0 ? *s.With.ReadBackWall / s.With.Total.Wall * 100 : 0, 0) + u'%',
                   Count(double(s.With.ReadBackRows)),
                   s.With.ReadBackDifferences < 0 ? QStringLiteral("not read back")
                                                  : QString::number(s.With.ReadBackDifferences)});
    }
    md += u'\n';

    for (const TScaleFigures& s : scales) {
        md += QStringLiteral("### Scale %1 (%2 source rows)\n\n").arg(s.Scale).arg(Count(double(s.SourceRows)));
        md += Header({QStringLiteral("table"), QStringLiteral("source rows"), QStringLiteral("time (s)"),
                      QStringLiteral("CPU (s)"), QStringLiteral("rows/s"), QStringLiteral("peak memory (MiB)"),
                      QStringLiteral("ceiling (s)"), QStringLiteral("conversion / ceiling"),
                      QStringLiteral("without speedups (s)"), QStringLiteral("CPU without (s)")});
        // One row per driver in kTables order; the all row below gives the run's totals, not the
        // sum of these rows.
        for (const QString& name : kTables) {
            const TTableFigures* t = s.With.Table(name);
            if (!t)
                continue;
            const TTiming* ceiling = CeilingOf(s, name);
            const TTableFigures* w = s.Without ? s.Without->Table(name) : nullptr;
            md +=
                Row({name, Count(double(t->SourceRows)), Fixed(t->Time.Wall), Fixed(t->Time.Cpu),
                     Count(PerSecond(double(t->SourceRows), t->Time.Wall)), MiB(t->PeakKiB),
                     ceiling ? Fixed(ceiling->Wall) : QStringLiteral("n/a"),
                     ceiling ? Ratio(t->Time.Wall, ceiling->Wall) : QStringLiteral("n/a"),
                     w ? Fixed(w->Time.Wall) : QStringLiteral("n/a"), w ? Fixed(w->Time.Cpu) : QStringLiteral("n/a")});
        }
        md += Row({QStringLiteral("**all**"), Count(double(s.SourceRows)), Fixed(s.With.Total.Wall),
                   Fixed(s.With.Total.Cpu), Count(RowsPerSecond(s.With)), MiB(s.With.PeakKiB),
                   Fixed(s.Ceiling.Total.Wall), Ratio(s.With.Total.Wall, s.Ceiling.Total.Wall),
                   s.Without ? Fixed(s.Without->Total.Wall) : QStringLiteral("n/a"),
                   s.Without ? Fixed(s.Without->Total.Cpu) : QStringLiteral("n/a")});
        md += u'\n';
        // The round-by-round paragraph appears only when the command ran; a failure with a reason
        // is reported instead, and a failure with none adds nothing.
        if (s.Command.Ok)
            md += QStringLiteral(
                      "The whole command: %1 s in the rounds, %2 over each round's ceiling; the median round took "
                      "%3 s of processor time and at most %4 MiB, %5 s of it around the run controller.\n\n")
                      .arg(Seconds(s.Command.Rounds), Seconds(s.Command.Ratios, true), Fixed(s.Command.Total.Cpu),
                           MiB(s.Command.PeakKiB), Fixed(std::max(0.0, s.Command.Total.Wall - s.With.Total.Wall)));
        else if (!s.Command.Failure.isEmpty())
            md += QStringLiteral("The whole command failed: %1.\n\n").arg(s.Command.Failure);
        md += QStringLiteral(
                  "Destination rows written: %1 (the ceiling wrote them with %2 s of CPU and %3 s of waiting). "
                  "Statements prepared: %4 (without speedups: %5); run with their values bound: %6; "
                  "run again with literals to report a refusal: %7; source rows kept on disk instead of memory: "
                  "%8.\n\n")
                  .arg(Count(double(s.Ceiling.Rows)), Fixed(s.Ceiling.Total.Cpu),
                       Fixed(std::max(0.0, s.Ceiling.Total.Wall - s.Ceiling.Total.Cpu)), Count(double(s.With.Prepared)),
                       s.Without ? Count(double(s.Without->Prepared)) : QStringLiteral("n/a"),
                       Count(double(s.With.RunBound)), Count(double(s.With.RunAsWritten)),
                       Count(double(s.With.RowsToDisk)));
    }

    md += QStringLiteral("### The same rows\n\n");
    // The single statement needs every scale compared and every list empty; otherwise each scale
    // gets its own line, whether not compared, identical or listing its differences.
    bool allCompared = true, allSame = true;
    for (const TScaleFigures& s : scales) {
        allCompared = allCompared && s.Differences.has_value();
        allSame = allSame && s.Differences && s.Differences->isEmpty();
    }
    if (allCompared && allSame)
        md += QStringLiteral(
            "At every scale the destination written with the speedups and the one written without them hold the "
            "same rows: every table, row by row, every column, numbers and dates to the last bit (only "
            "PRODUTO.DATA_ULT_ALTERACAO is left out: the destination's trigger stamps it with the time of "
            "writing).\n\n");
    else
        for (const TScaleFigures& s : scales) {
            if (!s.Differences)
                md += QStringLiteral("- scale %1: not compared\n").arg(s.Scale);
            else if (s.Differences->isEmpty())
                md += QStringLiteral("- scale %1: identical\n").arg(s.Scale);
            else
                md += QStringLiteral("- scale %1: **differences**: %2\n")
                          .arg(s.Scale)
                          .arg(s.Differences->join(QStringLiteral("; ")));
        }

    const Checks c = Measure(scales);
    md += QStringLiteral("### Targets\n\n");
    md += Header({QStringLiteral("target"), QStringLiteral("measured"), QStringLiteral("")});
    // A ratio of 0, from a failed command or a ceiling without time, counts as missed here just as
    // in TargetsMet.
    const bool ceilingMet = c.CeilingRatio > 0 && c.CeilingRatio <= targets.CeilingFactor;
    md += Row({QStringLiteral("the whole command at the largest scale within %1× the ceiling (median of the rounds)")
                   .arg(Fixed(targets.CeilingFactor, 1)),
               Fixed(c.CeilingRatio) + QStringLiteral("×"), Verdict(ceilingMet)});
    md += Row({QStringLiteral("the command's rows/s at the largest scale at least %1% of the smallest's")
                   .arg(Fixed(targets.Linearity * 100, 0)),
               Fixed(c.Linearity * 100, 0) + u'%', Verdict(c.Linearity >= targets.Linearity)});
    md += Row(
        {QStringLiteral("the command's peak memory at the largest scale under %1 MiB").arg(Fixed(targets.PeakMiB, 0)),
         Fixed(c.PeakMiB, 0) + QStringLiteral(" MiB"), Verdict(c.PeakMiB < targets.PeakMiB)});
    md += Row({QStringLiteral("peak memory independent of the source: at most %1 MiB above the smallest scale's")
                   .arg(Fixed(targets.GrowthMiB, 0)),
               Fixed(c.GrowthMiB, 0) + QStringLiteral(" MiB"), Verdict(c.GrowthMiB <= targets.GrowthMiB)});
    md += Row({QStringLiteral("the window (offscreen) at most %1% slower than headless, largest scale")
                   .arg(Fixed(targets.WindowOverhead * 100, 0)),
               c.WindowOverhead ? Fixed(*c.WindowOverhead * 100, 0) + u'%' : QStringLiteral("not measured"),
               c.WindowOverhead ? Verdict(*c.WindowOverhead <= targets.WindowOverhead) : QString()});
    // The read-back row appears only when the largest scale has a timed read-back and a conversion
    // time above 0; its limit of 25% is fixed here, not in TTargets.
    if (!scales.empty() && scales.back().With.ReadBackWall && scales.back().With.Total.Wall > 0) {
        const double share = *scales.back().With.ReadBackWall / scales.back().With.Total.Wall;
        md += Row({QStringLiteral("the read-back at most 25% of the conversion's time, largest scale"),
                   Fixed(share * 100, 0) + u'%', Verdict(share <= 0.25)});
    }
    md += u'\n';
    // The breakdown is only written when the ceiling target was missed and the command at the
    // largest scale ran; WhatIsLeft returns nothing when the time is within the target.
    if (!scales.empty() && !ceilingMet && scales.back().Command.Ok) {
        const QString left = WhatIsLeft(scales.back(), targets.CeilingFactor);
        if (!left.isEmpty())
            md += QStringLiteral(
                      "What is left at the largest scale: %1. Where the run's time goes is the profile "
                      "under *Where the time went*.\n\n")
                      .arg(left);
    }
    return md;
}

QString Chart(const std::vector<TScaleFigures>& scales)
{
    // Pixel sizes of the picture and its margins; the wide right margin holds the legend.
    const double width = 720, height = 420, left = 80, right = 200, top = 40, bottom = 60;
    struct Series {
        QString Name;
        QString Colour;
        bool Dashed = false;
        std::vector<std::pair<double, double>> Points;  // source rows, rows/s
    };
    // Six series in a fixed order: the code below fills them by index, so the order of this list
    // must match.
    std::vector<Series> series{{QStringLiteral("ceiling (prepared INSERT)"), QStringLiteral("#2e7d32"), false, {}},
                               {QStringLiteral("target: the ceiling's / 1.5"), QStringLiteral("#2e7d32"), true, {}},
                               {QStringLiteral("whole command"), QStringLiteral("#e65100"), false, {}},
                               {QStringLiteral("conversion"), QStringLiteral("#1565c0"), false, {}},
                               {QStringLiteral("window (offscreen)"), QStringLiteral("#8e24aa"), false, {}},
                               {QStringLiteral("without speedups"), QStringLiteral("#9e9e9e"), false, {}}};
    for (const TScaleFigures& s : scales) {
        const double rows = double(s.SourceRows);
        if (s.Ceiling.Total.Wall > 0) {
            series[0].Points.push_back({rows, PerSecond(rows, s.Ceiling.Total.Wall)});
            // The target line is the ceiling's rows per second divided by a default TTargets'
            // CeilingFactor: with a factor of 1.5, 30000 rows/s of ceiling puts the target at
            // 20000.
            series[1].Points.push_back({rows, PerSecond(rows, s.Ceiling.Total.Wall) / TTargets().CeilingFactor});
        }
        if (s.Command.Ok)
            series[2].Points.push_back({rows, CommandRowsPerSecond(s)});
        series[3].Points.push_back({rows, RowsPerSecond(s.With)});
        if (s.Window && s.Window->Ok)
            series[4].Points.push_back({rows, RowsPerSecond(*s.Window)});
        if (s.Without && s.Without->Ok)
            series[5].Points.push_back({rows, RowsPerSecond(*s.Without)});
    }
    // Bounds over every point of every series; with no points at all xmax stays 0 and the range
    // falls back to 1 to 10, keeping the logarithms defined.
    double xmin = 1e300, xmax = 0, ymax = 0;
    for (const Series& s : series)
        for (const auto& [x, y] : s.Points) {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymax = std::max(ymax, y);
        }
    if (xmax <= 0) {
        xmin = 1;
        xmax = 10;
    }
    // The logarithmic x range is widened by a tenth of a decade on each side, so the end points do
    // not sit on the frame and a single scale still gets a range of non-zero width.
    const double lx0 = std::log10(xmin) - 0.1, lx1 = std::log10(xmax) + 0.1;
    // A round top for the y axis.
    double step = std::pow(10, std::floor(std::log10(std::max(ymax, 1.0))));
    while (ymax / step > 8)
        step *= 2;
    const double ytop = std::ceil(std::max(ymax, 1.0) / step) * step;
    auto px = [&](double x) { return left + (std::log10(x) - lx0) / (lx1 - lx0) * (width - left - right); };
    // SVG's y grows downwards, so 0 rows per second maps to the bottom margin and ytop to the top
    // one.
    auto py = [&](double y) { return height - bottom - y / ytop * (height - top - bottom); };

    QString svg =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
            "font-family=\"sans-serif\" font-size=\"12\">\n"
            "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
            "<text x=\"%3\" y=\"22\" font-size=\"15\">Source rows per second against the sample's size</text>\n")
            .arg(width)
            .arg(height)
            .arg(left);
    // Axes and grid.
    for (double y = 0; y <= ytop + step / 2; y += step) {
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#e0e0e0\"/>\n")
                   .arg(left)
                   .arg(Fixed(py(y), 1))
                   .arg(width - right);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
                   .arg(left - 6)
                   .arg(Fixed(py(y) + 4, 1))
                   .arg(Count(y));
    }
    // A vertical grid line and a label at each scale's source rows, on the same logarithmic
    // mapping as the points.
    for (const TScaleFigures& s : scales) {
        const double x = px(double(s.SourceRows));
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#e0e0e0\"/>\n")
                   .arg(Fixed(x, 1))
                   .arg(top)
                   .arg(height - bottom);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(Fixed(x, 1))
                   .arg(height - bottom + 18)
                   .arg(Count(double(s.SourceRows)));
    }
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">source rows (logarithmic)</text>\n")
               .arg(Fixed((left + width - right) / 2, 1))
               .arg(height - 14);
    svg += QStringLiteral(
               "<text x=\"18\" y=\"%1\" transform=\"rotate(-90 18 %1)\" text-anchor=\"middle\">rows per "
               "second</text>\n")
               .arg(Fixed((top + height - bottom) / 2, 1));
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"black\"/>\n")
               .arg(left)
               .arg(top)
               .arg(height - bottom);
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"black\"/>\n")
               .arg(left)
               .arg(height - bottom)
               .arg(width - right);
    // The lines, and the legend on the right.
    int legend = 0;
    for (const Series& s : series) {
        // A series without points gets no line and no legend entry, so the legend has no gaps.
        if (s.Points.empty())
            continue;
        QStringList points;
        for (const auto& [x, y] : s.Points)
            points << Fixed(px(x), 1) + u',' + Fixed(py(y), 1);
        const QString dash = s.Dashed ? QStringLiteral(" stroke-dasharray=\"6 4\"") : QString();
        svg += QStringLiteral("<polyline fill=\"none\" stroke=\"%1\" stroke-width=\"2\"%2 points=\"%3\"/>\n")
                   .arg(s.Colour, dash, points.join(u' '));
        for (const auto& [x, y] : s.Points)
            svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"4\" fill=\"%3\"/>\n")
                       .arg(Fixed(px(x), 1), Fixed(py(y), 1), s.Colour);
        // Legend entries are 22 pixels apart, counted only over the series drawn.
        const double ly = top + 10 + legend * 22;
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\" stroke-width=\"3\"%5/>\n")
                   .arg(Fixed(width - right + 16, 1), Fixed(ly, 1), Fixed(width - right + 40, 1), s.Colour, dash);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                   .arg(Fixed(width - right + 46, 1), Fixed(ly + 4, 1), s.Name);
        ++legend;
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QString ReplaceSection(const QString& document, const QString& section)
{
    const QString block = kBegin + u'\n' + section + kEnd;
    const qsizetype begin = document.indexOf(kBegin);
    const qsizetype end = document.indexOf(kEnd);
    // Without both markers, or with the end marker before the begin marker, the block is appended
    // after one blank line, with a newline added first when the document lacks a final one; an
    // empty document becomes the block alone.
    if (begin < 0 || end < begin) {
        QString out = document;
        if (!out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
        return out + (out.isEmpty() ? QString() : QStringLiteral("\n")) + block + u'\n';
    }
    // Everything from the begin marker to the end of the end marker is replaced, and the text on
    // either side is kept; section goes straight before the end marker, so it should end with a
    // newline.
    return document.left(begin) + block + document.mid(end + kEnd.size());
}

}  // namespace Report
