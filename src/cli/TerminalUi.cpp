/*
 * Shows a conversion's progress on the command line, as one redrawn bar on a terminal or as plain
 * lines elsewhere. The run sets the maximum when a table starts and the progress on each row, and
 * calls ProcessMessages often. FLast, the time of the last output, holds those calls to the
 * intervals below, while a table's last row is shown at once. FBarShown lets Clear, ShowMessage
 * and the destructor erase the bar before other text is printed.
 */
#include "cli/TerminalUi.h"

#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

constexpr auto kBarInterval = std::chrono::milliseconds(100);
constexpr auto kPlainInterval = std::chrono::seconds(5);
constexpr int kBarWidth = 30;
constexpr int kMinBarWidth = 10;

// Flushes each write, since a bar line ends without a newline and would otherwise stay in the
// buffer.
void Put(std::FILE* f, const QString& text)
{
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
}

}  // namespace

TerminalUi::TerminalUi(std::FILE* progress, std::FILE* output, bool terminal)
    : FOut(progress), FInfo(output), FTerminal(terminal)
{
}

TerminalUi::~TerminalUi()
{
    Clear();
}

QString TerminalUi::BarLine(int progress, int max, const QString& label, int width)
{
    // Progress is clamped to 0..max and held in 64 bits so that done*100 cannot overflow; a max of
    // zero or less gives 0%.
    const qint64 done = max > 0 ? qBound(0, progress, max) : 0;
    const int percent = max > 0 ? int(done * 100 / max) : 0;
    // The bar gives way first, then the start of the label: the row numbers
    // at its end are what the user watches.
    const int fixed = 2 + 6;  // brackets, " 100% "
    int bar = kBarWidth;
    QString text = label;
    if (width > 0) {
        // Width 79 and a 20-character label: the bar gets 79-8-20=51, capped to 30, leaving room
        // 41, so the label stays whole. Width 40 and a 50-character label: the bar floors at 10,
        // room is 22, and the label becomes "..." plus its last 19 characters; with room of 3 or
        // less it is dropped.
        bar = qBound(kMinBarWidth, width - fixed - int(text.size()), kBarWidth);
        const int room = width - fixed - bar;
        if (text.size() > room)
            text = room > 3 ? QStringLiteral("...") + text.right(room - 3) : QString();
    }
    // For example, 250 of 1000 rows on a 30-wide bar: 250*30/1000 = 7500/1000, which truncates to
    // 7 marks.
    const int filled = max > 0 ? int(done * bar / max) : 0;
    return u'[' + QString(filled, u'#') + QString(bar - filled, u'-') + u']' + QStringLiteral(" %1% ").arg(percent, 3) +
           text;
}

int TerminalUi::Percent() const
{
    return FMax > 0 ? int(qint64(qBound(0, FProgress, FMax)) * 100 / FMax) : 0;
}

int TerminalUi::Columns() const
{
#ifndef _WIN32
    struct winsize ws {};
    // The terminal width comes from the progress stream; failing that, from COLUMNS, and then 80.
    if (::ioctl(::fileno(FOut), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
#endif
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

void TerminalUi::SetGaugeMaxValue(int value)
{
    // A change to a positive maximum marks a new table, so plain output prints its first line
    // without waiting for the interval.
    if (value > 0 && value != FMax)
        FNewTable = true;
    FMax = value;
    // No maximum and no label means no table is under way, so the bar is removed.
    if (value == 0 && FLabel.isEmpty())
        Clear();
}

void TerminalUi::SetGaugeProgress(int value)
{
    FProgress = value;
    // The last row of a table: say so at once, whatever the interval.
    if (FMax > 0 && value == FMax) {
        if (FTerminal)
            Draw();
        else
            PrintPlain(100);
    }
}

void TerminalUi::ProcessMessages()
{
    const Clock::time_point now = Clock::now();
    if (FTerminal) {
        if (now - FLast >= kBarInterval)
            Draw();
        return;
    }
    if (FNewTable || now - FLast >= kPlainInterval) {
        FNewTable = false;
        PrintPlain(Percent());
    }
}

void TerminalUi::Draw()
{
    FLast = Clock::now();
    if (FMax <= 0 && FLabel.isEmpty()) {
        Clear();
        return;
    }
    // Columns()-1 keeps the line off the last column, where a terminal may wrap; the carriage
    // return rewrites the same line, and the escape sequence erases what a longer earlier line
    // left behind.
    Put(FOut, u'\r' + BarLine(FProgress, FMax, FLabel, Columns() - 1) + QStringLiteral("\x1b[K"));
    FBarShown = true;
}

void TerminalUi::PrintPlain(int percent)
{
    FLast = Clock::now();
    if (FLabel.isEmpty())
        return;
    Put(FOut, QStringLiteral("%1 (%2%)\n").arg(FLabel).arg(percent));
}

void TerminalUi::Clear()
{
    if (FBarShown) {
        Put(FOut, QStringLiteral("\r\x1b[K"));
        FBarShown = false;
    }
}

void TerminalUi::ShowMessage(TMsgDlgType type, const QString& text)
{
    Clear();
    // Boxes separate their lines with a carriage return, which would
    // overwrite the line on a terminal.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    Put(type == TMsgDlgType::mtInformation ? FInfo : FOut, lines + u'\n');
}

bool TerminalUi::ConfirmDeletions(const TRowsToDelete& rows, bool dryRun)
{
    // The verb and the pronouns take their plural forms when Several() is true.
    const QString quantas = rows.Counted();
    const QString vem = rows.Several() ? QStringLiteral("vêm") : QStringLiteral("vem");
    const QString os = rows.Several() ? QStringLiteral("os") : QStringLiteral("o");
    const QString los = rows.Several() ? QStringLiteral("los") : QStringLiteral("lo");
    ShowMessage(TMsgDlgType::mtWarning,
                dryRun ? QStringLiteral("Simulação: o destino tem %1 que não %2 da origem; uma conversão de verdade "
                                        "%3 apagaria. A lista fica em apagadas.csv, no relatório.")
                             .arg(quantas, vem, os)
                       : QStringLiteral("Atenção: o destino tem %1 que não %2 da origem; a conversão vai apagá-%3. A "
                                        "lista fica em apagadas.csv, no relatório; use --recusar-se-apagar para que "
                                        "a conversão não seja feita nesse caso.")
                             .arg(quantas, vem, los));
    return true;
}
