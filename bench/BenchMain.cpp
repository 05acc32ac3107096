// conversor-bench: the conversion's speed and memory at three sizes of the
// sample, against the database's own ceiling on the same machine, written to
// docs/performance.md with a chart. scripts/bench builds and runs it.
//
// Every conversion runs in a child process of its own (this program again,
// with --child-...), so that one run's memory and caches never reach the
// next one's figures.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <map>

#include "bench/Ceiling.h"
#include "bench/ConversionRun.h"
#include "bench/DestinationComparison.h"
#include "bench/Figures.h"
#include "bench/ProcessMemory.h"
#include "bench/Report.h"
#include "cli/TerminalUi.h"
#include "db/AccessSettings.h"
#include "db/DatabaseError.h"
#include "db/IBQuery.h"
#include "gui/GuiApplication.h"
#include "gui/TelaPrincipal.h"
#include "run/ClassesConversaoController.h"
#include "run/ReadBack.h"
#include "run/WrittenRowLog.h"
#include "tools/SampleData.h"

namespace {

using Clock = std::chrono::steady_clock;

// Printed as it stands: to standard output for --help, and to standard error for an unknown option
// or an empty scale list. The exit statuses it lists are the ones Parent and main return.
const char kUsage[] =
    "Usage: conversor-bench [--scales 25,125,500] [--work FOLDER] [--doc FILE] [--svg FILE]\n"
    "                       [--rounds 3] [--no-baseline] [--no-window] [--keep] [--program FILE]\n"
    "\n"
    "Generates the sample at each scale (scale 1 is about 400 source rows), converts all\n"
    "four tables headless with the speedups, measures the ceiling (the same rows by\n"
    "one prepared INSERT per table), times the whole command (the conversor program,\n"
    "--program, from its start to its exit) and converts through the window offscreen\n"
    "(unless --no-window), --rounds times each, keeping the medians; then converts once without\n"
    "the speedups (unless --no-baseline), compares the destinations written with and\n"
    "without the speedups, prints the figures and rewrites the benchmark's section of\n"
    "--doc and the chart --svg.\n"
    "Exit status: 0 when every run succeeded and every target was met, 1 when a\n"
    "target was missed, 2 when a run failed.\n";

// Progress and failure messages go to standard error. RunChild sends a child's standard error to
// the null device, so in a child only standard output reaches the parent. The flush keeps messages
// in order while a long child runs.
void Say(const QString& text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Standard output carries the machine-read lines ("table", "written", "total", "readback",
// "counters", "ceiling"). The parent splits them on single spaces. The flush makes sure every line
// is out before the child exits.
void Print(const QString& text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Elapsed time in seconds as a double, measured on the steady clock so that a change of the system
// time cannot distort or negate it.
double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// --- Children ------------------------------------------------------------------------

// Rows in a destination table, seen by the run's own transaction.
long CountRows(TIBDatabase& db, const QString& table)
{
    TIBQuery q(&db);
    // The table name is pasted into the SQL as given; callers pass the upper-cased name from a
    // driver's requirements.
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.Open();
    return long(q.Fields(0).AsInteger());
}

void PrintCounters()
{
    const TAccessCounters& c = AccessCounters();
    // The four counters are printed in the order ParseRun reads them back into Prepared, RunBound,
    // RunAsWritten and RowsToDisk.
    Print(QStringLiteral("counters %1 %2 %3 %4").arg(c.Prepared).arg(c.RunBound).arg(c.RunAsWritten).arg(c.RowsToDisk));
}

// conversor-bench --child-convert SOURCE DEST [--without-speedups] [--row-memory BYTES]
int ChildConvert(const QStringList& args)
{
    // Source and destination are both required; status 2 marks a bad call, while a failed
    // conversion returns 1.
    if (args.size() < 2)
        return 2;
    // Speedups are on unless --without-speedups appears anywhere in the arguments. When
    // --row-memory is given, the argument after it overrides the byte budget; an absent or
    // non-numeric value reads as 0.
    TSpeedupSettings settings = Speedups(!args.contains(QStringLiteral("--without-speedups")));
    if (const qsizetype at = args.indexOf(QStringLiteral("--row-memory")); at >= 0)
        settings.RowMemoryBytes = size_t(args.value(at + 1).toULongLong());
    TConversionSession session(args.at(0), args.at(1));

    // What each destination table holds before the run, then after each table's conversion.
    std::map<QString, long> before;
    // Each distinct destination table, keyed upper-case, is counted once, so a table shared by two
    // drivers gets one entry. Each count runs in its own committed transaction and sees only rows
    // present before the run.
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        for (const TDestinationTable& t : d.Requirements.DestinationTables)
            if (!before.count(t.Name.toUpper())) {
                TIBTransaction own(&session.Vantoro);
                TIBQuery q(&session.Vantoro);
                q.SetTransaction(&own);
                q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM ") + t.Name);
                q.Open();
                before[t.Name.toUpper()] = long(q.Fields(0).AsInteger());
                q.Close();
                own.Commit();
            }

    TerminalUi ui(stderr, stderr, false);
    double counting = 0;
    qint64 peak = 0;
    std::vector<QString> lines;
    // The program's drivers are copied so that each one's Run can be wrapped with timing and
    // counting without touching the program's own list.
    std::vector<TConversionDriver> drivers = TClassesConversaoController::DriversDoPrograma();
    for (TConversionDriver& d : drivers) {
        // The original Run is captured by value before d.Run is replaced; calling d.Run from
        // inside would re-enter this wrapper. The peak is reset per table, so tablePeak is that
        // table's own high-water mark, and peak keeps the largest of them.
        d.Run = [run = d.Run, d, &before, &counting, &peak, &lines](TIBDatabase& origem, TIBDatabase& destino,
                                                                    ConversionUi& ui, TRunSpeedups& aceleracoes) {
            ProcessMemory::ResetPeak();
            const auto wall = Clock::now();
            const double cpu = ProcessMemory::CpuSeconds();
            run(origem, destino, ui, aceleracoes);
            const double wallSeconds = Seconds(wall);
            const double cpuSeconds = ProcessMemory::CpuSeconds() - cpu;
            const qint64 tablePeak = ProcessMemory::PeakKiB();
            peak = std::max(peak, tablePeak);
            // Six space-separated fields: driver name, wall seconds, CPU seconds, peak KiB and
            // source rows read, which is the shape ParseRun expects for a "table" line.
            lines.push_back(QStringLiteral("table %1 %2 %3 %4 %5")
                                .arg(d.Name)
                                .arg(wallSeconds, 0, 'f', 4)
                                .arg(cpuSeconds, 0, 'f', 4)
                                .arg(tablePeak)
                                .arg(ui.Journal().Counts(d.Requirements.SourceTable).Read));
            // Rows written are the count now minus the count before, floored at 0. Before is then
            // updated, so a later driver writing the same table is credited only with its own
            // rows. Example: before 10, now 310 gives 300, and the next driver starts from 310.
            const auto start = Clock::now();
            for (const TDestinationTable& t : d.Requirements.DestinationTables) {
                const QString name = t.Name.toUpper();
                const long now = CountRows(destino, name);
                lines.push_back(
                    QStringLiteral("written %1 %2 %3").arg(d.Name, name).arg(std::max(0L, now - before[name])));
                before[name] = now;
            }
            // The time spent counting is accumulated so that the run's total can subtract it.
            counting += Seconds(start);
        };
    }
    // Reset again so that the total's peak covers the whole session, including work done outside
    // the wrapped drivers.
    ProcessMemory::ResetPeak();
    // What the run writes is kept for the read-back, as the program's run keeps it.
    TWrittenRowLog written(session.Vantoro);
    // The observer is attached only for the run and detached before the read-back, so the
    // read-back's own statements are never logged as written rows.
    session.Vantoro.SetStatementObserver(&written);
    const auto wall = Clock::now();
    const double cpu = ProcessMemory::CpuSeconds();
    const bool ok = session.Run(ui, drivers, settings);
    // Subtracting the counting time keeps the per-table COUNT(*) queries out of the run's wall
    // time; the CPU figure still includes them.
    const double wallSeconds = Seconds(wall) - counting;
    const double cpuSeconds = ProcessMemory::CpuSeconds() - cpu;
    session.Vantoro.SetStatementObserver(nullptr);
    const auto readBackStart = Clock::now();
    const TReadBackResult readBack = ReadBack(session.Vantoro, written, {}, QString(), ui);
    // The "readback" line holds seconds, rows read and differences; differences are -1 when the
    // read-back did not finish.
    Print(QStringLiteral("readback %1 %2 %3")
              .arg(Seconds(readBackStart), 0, 'f', 4)
              .arg(readBack.RowsRead)
              .arg(readBack.Done ? readBack.Differences : -1));
    peak = std::max(peak, ProcessMemory::PeakKiB());
    // The total's source rows are the sum of rows read over every table in the journal.
    long rows = 0;
    for (const QString& t : ui.Journal().Tables())
        rows += ui.Journal().Counts(t).Read;
    for (const QString& line : lines)
        Print(line);
    // The total line holds wall, CPU, peak KiB, source rows and a 1 or 0 for success. It is
    // printed after the per-table lines; the exit status follows the session's result.
    Print(QStringLiteral("total %1 %2 %3 %4 %5")
              .arg(wallSeconds, 0, 'f', 4)
              .arg(cpuSeconds, 0, 'f', 4)
              .arg(peak)
              .arg(rows)
              .arg(ok ? 1 : 0));
    PrintCounters();
    return ok ? 0 : 1;
}

// conversor-bench --child-window SOURCE DEST: the same run through the main
// window (QT_QPA_PLATFORM=offscreen), every table ticked.
int ChildWindow(int argc, char* argv[])
{
    // The GUI application is built here rather than in main. main dispatches this case before it
    // creates its QCoreApplication, and a process holds only one application object.
    GuiApplication app(argc, argv);
    // mid(2) drops the program path and the --child-window switch, leaving the source and the
    // destination.
    const QStringList args = app.arguments().mid(2);
    if (args.size() < 2)
        return 2;
    ApplyVisualStyle(app, QStringLiteral("Turquoise Gray"));
    TFPrincipal janela;
    // The global window pointer points at this stack window only while it lives and is cleared
    // before returning.
    FPrincipal = &janela;
    // The file chooser is answered from this list: the first request gets the source, the second
    // the destination, and any later one an empty string.
    QStringList answers = {args.at(0), args.at(1)};
    janela.SetEscolheArquivo(
        [&](const QString&, const QString&) { return answers.isEmpty() ? QString() : answers.takeFirst(); });
    QString outcome;
    // Only the last message shown is kept. Success is judged by comparing it with the exact
    // success text, so any other final message, or none at all, counts as failure.
    janela.SetExibeMensagem([&](TMsgDlgType, const QString& text) { outcome = text; });
    janela.show();
    // The open buttons consume the two answers in the order they are clicked, so the source's
    // button must come first.
    janela.btnAbrirOrigem->click();
    janela.btnAbrirVantoro->click();
    for (QCheckBox* box : {janela.chkClientes, janela.chkFornecedores, janela.chkGruposProdutos, janela.chkProdutos})
        box->setChecked(true);
    // Pending events are handled before the clock starts, so the window's setup stays out of the
    // figures.
    QCoreApplication::processEvents();
    ProcessMemory::ResetPeak();
    const auto wall = Clock::now();
    const double cpu = ProcessMemory::CpuSeconds();
    // The clock wraps the click, so the figures cover whatever the conversion does before click()
    // returns.
    janela.btnConverter->click();
    const double wallSeconds = Seconds(wall);
    const double cpuSeconds = ProcessMemory::CpuSeconds() - cpu;
    const bool ok = outcome == QStringLiteral("Conversão concluída com sucesso!");
    long rows = 0;
    for (const QString& t : janela.Journal().Tables())
        rows += janela.Journal().Counts(t).Read;
    // Same "total" format as the headless child, so ParseRun reads both; no "table" or "written"
    // lines are produced here.
    Print(QStringLiteral("total %1 %2 %3 %4 %5")
              .arg(wallSeconds, 0, 'f', 4)
              .arg(cpuSeconds, 0, 'f', 4)
              .arg(ProcessMemory::PeakKiB())
              .arg(rows)
              .arg(ok ? 1 : 0));
    if (!ok)
        Say(outcome);
    PrintCounters();
    FPrincipal = nullptr;
    return ok ? 0 : 1;
}

// conversor-bench --child-ceiling CONVERTED CEILING WRITTEN-LIST
int ChildCeiling(const QStringList& args)
{
    // Needs the converted database, the ceiling database and the list file. A missing argument or
    // an unreadable list gives status 2.
    if (args.size() < 3)
        return 2;
    QFile list(args.at(2));
    if (!list.open(QIODevice::ReadOnly))
        return 2;
    std::vector<TWrittenRows> written;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        // Only well-formed "written" lines with a positive count are kept, so a table the
        // conversion left untouched is neither cleared nor copied.
        if (f.size() == 4 && f[0] == QLatin1String("written") && f[3].toLong() > 0)
            written.push_back({f[1], f[2], f[3].toLong()});
    }
    const TCeiling c = MeasureCeiling(args.at(0), args.at(1), written);
    // One "ceiling" line per driver, then "ceiling-total" with wall, CPU and rows copied; Parent
    // parses these four-field lines.
    for (const auto& [driver, t] : c.PerDriver)
        Print(QStringLiteral("ceiling %1 %2 %3").arg(driver).arg(t.Wall, 0, 'f', 4).arg(t.Cpu, 0, 'f', 4));
    Print(
        QStringLiteral("ceiling-total %1 %2 %3").arg(c.Total.Wall, 0, 'f', 4).arg(c.Total.Cpu, 0, 'f', 4).arg(c.Rows));
    return 0;
}

// --- The parent ------------------------------------------------------------------------

struct Options {
    // The default scales; main replaces them with the --scales list sorted ascending.
    QList<int> Scales{25, 125, 500};
    // When empty, Parent works in a temporary folder.
    QString Work;
    QString Doc;
    QString Svg;
    bool Baseline = true;
    bool Window = true;
    bool Keep = false;
    // main keeps this at 1 or more.
    int Rounds = 3;
    // CONVERSOR_PROGRAM is a macro supplied by the build; --program overrides it.
    QString Program = QStringLiteral(CONVERSOR_PROGRAM);
};

// The index of the median of the items by key (the lower one of an even count).
template <typename T, typename Key>
size_t Median(const std::vector<T>& items, Key key)
{
    // Indices are sorted rather than items, so a caller can pick the matching element of a
    // parallel vector (runs and destinations share the index). With four items, (4-1)/2 = 1
    // selects the lower middle; with three, index 1 is the middle. Every caller passes a non-empty
    // vector.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(items[a]) < key(items[b]); });
    return order[(order.size() - 1) / 2];
}

// Runs this program as a child; its standard output, or the failure.
bool RunChild(const QStringList& args, QString& output, bool offscreen = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the window child gets the offscreen platform, so it runs without a display.
    if (offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // The child's standard error is discarded, keeping its messages out of the parent's.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationFilePath(), args);
    // Waits with no time limit. Only a start failure returns early.
    if (!p.waitForStarted(-1))
        return false;
    p.waitForFinished(-1);
    // Standard output is read even after a failure, so callers can still parse it or show it.
    output = QString::fromUtf8(p.readAllStandardOutput());
    // True only for a normal exit with status 0; a crash, or a status of 1 or 2, returns false.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TRunFigures ParseRun(const QString& output, bool ok)
{
    TRunFigures r;
    r.Ok = ok;
    // Each line is matched by its first word and its field count; unknown or malformed lines are
    // ignored.
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        if (f.value(0) == QLatin1String("table") && f.size() == 6)
            r.Tables.push_back({f[1], f[5].toLong(), {f[2].toDouble(), f[3].toDouble()}, f[4].toLongLong()});
        else if (f.value(0) == QLatin1String("written") && f.size() == 4)
            r.Written.push_back({f[1], f[2], f[3].toLong()});
        else if (f.value(0) == QLatin1String("total") && f.size() == 6) {
            r.Total = {f[1].toDouble(), f[2].toDouble()};
            r.PeakKiB = f[3].toLongLong();
            r.SourceRows = f[4].toLong();
            // Ok needs both a successful exit and a success flag in the total line. If the total
            // line is missing, Ok stays as the exit left it.
            r.Ok = r.Ok && f[5] == QLatin1String("1");
        } else if (f.value(0) == QLatin1String("readback") && f.size() == 4) {
            r.ReadBackWall = f[1].toDouble();
            r.ReadBackRows = f[2].toLongLong();
            r.ReadBackDifferences = f[3].toInt();
        } else if (f.value(0) == QLatin1String("counters") && f.size() == 5) {
            r.Prepared = f[1].toULongLong();
            r.RunBound = f[2].toULongLong();
            r.RunAsWritten = f[3].toULongLong();
            r.RowsToDisk = f[4].toULongLong();
        }
    }
    if (!r.Ok)
        r.Failure = output;
    return r;
}

bool CopyFile(const QString& from, const QString& to)
{
    // The target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString Machine(int rounds)
{
    QString cpu;
    // The CPU model is read from Linux's /proc files. When the file is absent or lacks the field,
    // the CPU falls back to the architecture name; likewise memory stays 0.
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
    qint64 memory = 0;
    QFile mem(QStringLiteral("/proc/meminfo"));
    if (mem.open(QIODevice::ReadOnly))
        for (const QByteArray& line : mem.readAll().split('\n'))
            if (line.startsWith("MemTotal:"))
                memory = line.mid(9).trimmed().split(' ').value(0).toLongLong();
    // Memory in kilobytes divided by 1024 twice gives GiB with no decimals. Example: 16,303,000 kB
    // is about 15.55, printed as "16".
    return QStringLiteral(
               "Measured on %1 (UTC) by `scripts/bench`: %2, %3 processors, %4 GiB of memory, %5; "
               "Firebird's embedded engine, forced writes on as in the sample. The whole command, the conversion "
               "with the speedups and the ceiling are the medians of %6 rounds; each round ran the headless "
               "conversion, its ceiling, the whole command and the window one after the other, and *window / "
               "headless* is the median of the rounds' ratios (the window's time is that round's); the "
               "conversion without the speedups ran once.")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             cpu.isEmpty() ? QSysInfo::currentCpuArchitecture() : cpu)
        .arg(QThread::idealThreadCount())
        .arg(memory / 1024.0 / 1024.0, 0, 'f', 0)
        .arg(QSysInfo::prettyProductName())
        .arg(rounds);
}

// Everything a run of the command left beside its destination (the report's
// folder, the safety copy) goes with it.
void RemoveWithItsFiles(const QString& destination)
{
    // The pattern is the file name followed by "*". It matches the destination itself and every
    // entry in the same folder whose name starts with it; folders are removed recursively.
    const QFileInfo info(destination);
    QDir dir = info.dir();
    for (const QFileInfo& f :
         dir.entryInfoList({info.fileName() + QStringLiteral("*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (f.isDir())
            QDir(f.filePath()).removeRecursively();
        else
            QFile::remove(f.filePath());
}

// The whole command on a fresh copy of the empty destination, as a user runs
// it: every table, the safety copy and the report included; the read-back,
// timed on its own in the headless run, is left out.
ProcessMemory::TCommandRun TimeCommand(const Options& o, const QString& source, const QString& empty,
                                       const QString& destination)
{
    // Each round starts the command on a fresh copy of the empty destination, with the previous
    // round's side files gone.
    RemoveWithItsFiles(destination);
    CopyFile(empty, destination);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password is handed to the command through Firebird's environment variable rather than on
    // its command line.
    env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    const QFileInfo at(destination);
    // The command runs in the destination's folder and gets the destination by file name, so its
    // side files land where RemoveWithItsFiles finds them. The source is made absolute because the
    // working folder differs.
    const ProcessMemory::TCommandRun run = ProcessMemory::RunCommand(
        o.Program,
        {QStringLiteral("--source"), QFileInfo(source).absoluteFilePath(), QStringLiteral("--dest"), at.fileName(),
         QStringLiteral("--tables"), QStringLiteral("all"), QStringLiteral("--sem-conferencia")},
        at.absolutePath(), env);
    return run;
}

int Parent(const Options& o)
{
    // Without --work, a temporary folder is made; it is removed on exit unless --keep is given.
    std::unique_ptr<QTemporaryDir> temporary;
    QString work = o.Work;
    if (work.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/conversor-bench-XXXXXX"));
        temporary->setAutoRemove(!o.Keep);
        work = temporary->path();
    }
    QDir().mkpath(work);
    std::vector<TScaleFigures> scales;
    bool failed = false;
    for (int scale : o.Scales) {
        TScaleFigures s;
        s.Scale = scale;
        // Each scale works in its own folder, named after the scale.
        const QString folder = QDir(work).filePath(QStringLiteral("escala-%1").arg(scale));
        Say(QStringLiteral("== scale %1: generating the sample in %2").arg(scale).arg(folder));
        SampleData::TSampleOptions sample;
        sample.Scale = scale;
        sample.Overwrite = true;
        sample.Password = QStringLiteral("masterkey");
        const SampleData::TSampleCounts counts = SampleData::CreateSample(folder, sample);
        s.SourceRows = counts.Total();
        const QDir dir(folder);
        const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
        const QString empty = dir.filePath(QStringLiteral("VANTORO-vazio.FB"));
        // A pristine copy of the empty destination is kept, so every run copies from the same
        // starting state even though the generated one may be removed later.
        CopyFile(dir.filePath(QStringLiteral("VANTORO.FB")), empty);
        const QString without = dir.filePath(QStringLiteral("sem.FB"));
        const QString ceiling = dir.filePath(QStringLiteral("teto.FB"));
        const QString window = dir.filePath(QStringLiteral("janela.FB"));
        QString out;

        // Rounds of a conversion and its ceiling, each on fresh copies; the
        // medians count, so that one run disturbed by the machine moves nothing.
        std::vector<TRunFigures> runs;
        std::vector<TCeiling> ceilings;
        std::vector<QString> destinations;
        std::vector<std::pair<TRunFigures, double>> windows;  // each round's window run and its ratio
        std::vector<ProcessMemory::TCommandRun> commands;
        const QString command = dir.filePath(QStringLiteral("comando.FB"));
        bool windowWanted = o.Window;
        const QString list = dir.filePath(QStringLiteral("gravadas.txt"));
        // Each round runs the headless conversion, its ceiling, the whole command and the window
        // run, in that order. A failure in any of the first three breaks out of the rounds but
        // keeps the figures of the rounds already completed.
        for (int round = 1; round <= o.Rounds; ++round) {
            Say(QStringLiteral("   round %1 of %2: converting with the speedups (%3 source rows)")
                    .arg(round)
                    .arg(o.Rounds)
                    .arg(s.SourceRows));
            const QString destination = dir.filePath(QStringLiteral("com-%1.FB").arg(round));
            CopyFile(empty, destination);
            const bool ok = RunChild({QStringLiteral("--child-convert"), source, destination}, out);
            TRunFigures run = ParseRun(out, ok);
            if (!run.Ok) {
                Say(QStringLiteral("   the conversion failed:\n") + out);
                failed = true;
                break;
            }
            Say(QStringLiteral("   %1 s; the ceiling: the same rows by one prepared INSERT per table")
                    .arg(run.Total.Wall, 0, 'f', 2));
            {
                // The list is rewritten each round from this round's written counts, in the format
                // ChildCeiling reads.
                QFile f(list);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                for (const TWrittenRows& w : run.Written)
                    f.write(QStringLiteral("written %1 %2 %3\n").arg(w.Driver, w.Table).arg(w.Rows).toUtf8());
            }
            CopyFile(empty, ceiling);
            TCeiling c;
            // The ceiling reads the rows from the destination this round just converted and writes
            // them into a fresh empty copy.
            if (!RunChild({QStringLiteral("--child-ceiling"), destination, ceiling, list}, out)) {
                Say(QStringLiteral("   the ceiling could not be measured:\n") + out);
                failed = true;
                break;
            }
            for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList f = line.split(u' ');
                if (f.value(0) == QLatin1String("ceiling") && f.size() == 4)
                    c.PerDriver.push_back({f[1], {f[2].toDouble(), f[3].toDouble()}});
                else if (f.value(0) == QLatin1String("ceiling-total") && f.size() == 4) {
                    c.Total = {f[1].toDouble(), f[2].toDouble()};
                    c.Rows = f[3].toLong();
                }
            }
            Say(QStringLiteral("   %1 s").arg(c.Total.Wall, 0, 'f', 2));
            runs.push_back(run);
            ceilings.push_back(c);
            destinations.push_back(destination);

            Say(QStringLiteral("   the whole command: %1 --tables all --sem-conferencia")
                    .arg(QFileInfo(o.Program).fileName()));
            const ProcessMemory::TCommandRun whole = TimeCommand(o, source, empty, command);
            if (whole.ExitCode != 0) {
                s.Command.Failure = whole.Started ? QStringLiteral("exit status %1").arg(whole.ExitCode)
                                                  : QStringLiteral("%1 could not be started").arg(o.Program);
                Say(QStringLiteral("   the command failed: ") + s.Command.Failure);
                failed = true;
                break;
            }
            Say(QStringLiteral("   %1 s, %2 MiB")
                    .arg(whole.WallSeconds, 0, 'f', 2)
                    .arg(whole.PeakKiB / 1024.0, 0, 'f', 0));
            commands.push_back(whole);
            s.Command.Rounds.push_back(whole.WallSeconds);
            // The ratio is the whole command's time over the ceiling's; it is 0 when the ceiling
            // took no measurable time, which avoids a division by zero. Example: 12 s against 4 s
            // gives 3.
            s.Command.Ratios.push_back(c.Total.Wall > 0 ? whole.WallSeconds / c.Total.Wall : 0);

            // A failed window run is recorded and marks the benchmark failed. It also stops window
            // runs for later rounds, but the rounds themselves go on.
            if (windowWanted) {
                Say(QStringLiteral("   converting through the window (offscreen)"));
                CopyFile(empty, window);
                const bool windowOk = RunChild({QStringLiteral("--child-window"), source, window}, out, true);
                TRunFigures w = ParseRun(out, windowOk);
                if (!w.Ok) {
                    Say(QStringLiteral("   the window's run failed"));
                    failed = true;
                    s.Window = w;
                    windowWanted = false;
                } else {
                    Say(QStringLiteral("   %1 s").arg(w.Total.Wall, 0, 'f', 2));
                    // Each ratio is this round's window time over this round's headless time,
                    // matching the report's description.
                    windows.push_back({w, run.Total.Wall > 0 ? w.Total.Wall / run.Total.Wall : 0});
                }
            }
        }
        // When no round completed, the scale is recorded as it stands and no later scale is run.
        if (runs.empty()) {
            scales.push_back(s);
            break;
        }
        // One median index selects both the run and its destination, so the comparison below uses
        // the median run's database. The ceiling's median is chosen independently.
        const size_t median = Median(runs, [](const TRunFigures& r) { return r.Total.Wall; });
        s.With = runs[median];
        s.Ceiling = ceilings[Median(ceilings, [](const TCeiling& c) { return c.Total.Wall; })];
        const QString with = destinations[median];
        // There can be fewer commands than runs when the command failed in the last round
        // attempted.
        if (!commands.empty()) {
            const ProcessMemory::TCommandRun& m =
                commands[Median(commands, [](const ProcessMemory::TCommandRun& r) { return r.WallSeconds; })];
            s.Command.Ok = true;
            s.Command.Total = {m.WallSeconds, m.CpuSeconds};
            s.Command.PeakKiB = m.PeakKiB;
        }

        if (!windows.empty()) {
            const auto& w = windows[Median(windows, [](const auto& r) { return r.second; })];
            s.Window = w.first;
            s.WindowRatio = w.second;
        }

        // The baseline without the speedups runs once per scale. A failed run, or any difference
        // between the two destinations, marks the benchmark failed.
        if (o.Baseline) {
            Say(QStringLiteral("   converting without the speedups"));
            CopyFile(empty, without);
            const bool ok = RunChild(
                {QStringLiteral("--child-convert"), source, without, QStringLiteral("--without-speedups")}, out);
            s.Without = ParseRun(out, ok);
            Say(s.Without->Ok ? QStringLiteral("   %1 s").arg(s.Without->Total.Wall, 0, 'f', 2)
                              : QStringLiteral("   the run without the speedups failed"));
            failed = failed || !s.Without->Ok;
            if (s.Without->Ok) {
                Say(QStringLiteral("   comparing both destinations, column by column"));
                // The destination's trigger stamps the time of writing there.
                s.Differences = CompareDatabases(with, without, {QStringLiteral("PRODUTO.DATA_ULT_ALTERACAO")});
                Say(s.Differences->isEmpty() ? QStringLiteral("   identical")
                                             : QStringLiteral("   DIFFERENT: ") + s.Differences->join(u'\n'));
                failed = failed || !s.Differences->isEmpty();
            }
        }
        scales.push_back(s);
        // Without --keep, each scale's databases are removed before the next scale starts. The
        // command's destination goes through RemoveWithItsFiles so its report folder and safety
        // copy go with it.
        if (!o.Keep) {
            for (const QString& f : destinations)
                QFile::remove(f);
            for (const QString& f :
                 {without, ceiling, window, empty, source, list, dir.filePath(QStringLiteral("VANTORO.FB"))})
                QFile::remove(f);
            RemoveWithItsFiles(command);
        }
    }

    // The default targets judge both the report and the exit status.
    const Report::TTargets targets;
    // Only the chart's file name goes into the section, not its path.
    const QString chartName = QFileInfo(o.Svg).fileName();
    const QString section = Report::Markdown(scales, targets, Machine(o.Rounds), chartName);
    Print(section);
    // The existing document is read, and comes out empty when it cannot be opened. It is then
    // rewritten with the benchmark's section replaced; other text is kept as far as ReplaceSection
    // keeps it.
    if (!o.Doc.isEmpty()) {
        QFile doc(o.Doc);
        QString text;
        if (doc.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(doc.readAll());
        doc.close();
        if (doc.open(QIODevice::WriteOnly | QIODevice::Truncate))
            doc.write(Report::ReplaceSection(text, section).toUtf8());
        else
            Say(QStringLiteral("could not write %1").arg(o.Doc));
    }
    if (!o.Svg.isEmpty()) {
        QFile svg(o.Svg);
        if (svg.open(QIODevice::WriteOnly | QIODevice::Truncate))
            svg.write(Report::Chart(scales).toUtf8());
    }
    // Any failed run gives 2, regardless of targets; otherwise 0 when every target is met and 1
    // when one is missed.
    if (failed)
        return 2;
    return Report::TargetsMet(scales, targets) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The window child is dispatched before any application object exists, because ChildWindow
    // creates its own GUI application.
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first == QLatin1String("--child-window"))
        return ChildWindow(argc, argv);
    QCoreApplication app(argc, argv);
    // mid(1) drops the program path; the child handlers then drop their switch with another
    // mid(1).
    QStringList args = app.arguments().mid(1);
    try {
        if (first == QLatin1String("--child-convert"))
            return ChildConvert(args.mid(1));
        if (first == QLatin1String("--child-ceiling"))
            return ChildCeiling(args.mid(1));

        Options o;
        // Defaults point into the source tree through a build macro; --doc and --svg override
        // them.
        o.Doc = QStringLiteral(CONVERSOR_SOURCE_DIR "/docs/performance.md");
        o.Svg = QStringLiteral(CONVERSOR_SOURCE_DIR "/docs/performance.svg");
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args.at(i);
            // value consumes the next argument by advancing i. At the end of the list it returns
            // an empty string, which for --rounds becomes 1 through the max.
            auto value = [&]() { return i + 1 < args.size() ? args.at(++i) : QString(); };
            // Non-numeric and non-positive entries are dropped and the rest sorted. Example:
            // "500,0,25" gives {25, 500}.
            if (a == QLatin1String("--scales")) {
                o.Scales.clear();
                for (const QString& v : value().split(u',', Qt::SkipEmptyParts))
                    if (v.toInt() > 0)
                        o.Scales << v.toInt();
                std::sort(o.Scales.begin(), o.Scales.end());
            } else if (a == QLatin1String("--work"))
                o.Work = value();
            else if (a == QLatin1String("--doc"))
                o.Doc = value();
            else if (a == QLatin1String("--svg"))
                o.Svg = value();
            else if (a == QLatin1String("--no-baseline"))
                o.Baseline = false;
            else if (a == QLatin1String("--no-window"))
                o.Window = false;
            else if (a == QLatin1String("--keep"))
                o.Keep = true;
            else if (a == QLatin1String("--program"))
                o.Program = value();
            else if (a == QLatin1String("--rounds"))
                o.Rounds = std::max(1, value().toInt());
            else {
                std::fputs(kUsage, a == QLatin1String("--help") ? stdout : stderr);
                return a == QLatin1String("--help") ? 0 : 2;
            }
        }
        // If every scale was filtered out, the usage is printed and status 2 returned.
        if (o.Scales.isEmpty()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return Parent(o);
    } catch (const std::exception& e) {
        // Any std::exception raised in the convert child, the ceiling child or the parent ends
        // with status 2, the "run failed" status. The window child runs outside this try.
        Say(QStringLiteral("conversor-bench: ") + ExceptionMessage(e));
        return 2;
    }
}
