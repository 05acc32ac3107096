#include "shell/RunClock.h"

#include <algorithm>

using namespace std::chrono;

void TRunClock::Start(Moment now)
{
    FStart = now;
    FNewTable = true;
    FMax = 0;
    FProgress = 0;
}

void TRunClock::Gauge(Moment now, int max, int progress)
{
    // A gauge that went back or changed its maximum belongs to another table,
    // also when the table's own start fell between two looks.
    if (FNewTable || max != FMax || progress < FProgress) {
        FNewTable = false;
        FTableStart = now;
        FTableFirstProgress = progress;
    }
    FMax = max;
    FProgress = progress;
    FLastGauge = now;
}

TRunClock::Moment TRunClock::Elapsed(Moment now) const
{
    return FStart ? std::max(Moment(0), now - *FStart) : Moment(0);
}

std::optional<TRunClock::Moment> TRunClock::Remaining() const
{
    const int feitas = FProgress - FTableFirstProgress;
    const Moment tempo = FLastGauge - FTableStart;
    if (!FStart || FMax <= 0 || feitas <= 0 || FProgress >= FMax || tempo < kMinimumToJudge)
        return std::nullopt;
    // The rows still to do at the pace of those done.
    const double porLinha = double(tempo.count()) / feitas;
    return Moment(static_cast<Moment::rep>(porLinha * (FMax - FProgress)));
}

QString TRunClock::Text(Moment now) const
{
    QString texto = QStringLiteral("Decorrido ") + Format(Elapsed(now));
    if (const auto falta = Remaining()) {
        // Rounded up: a table with rows to do never says nothing is left.
        texto += QStringLiteral(" · faltam cerca de ") + Format(ceil<seconds>(*falta));
    }
    return texto;
}

QString TRunClock::Format(Moment duration)
{
    const qint64 total = std::max<qint64>(0, duration_cast<seconds>(duration).count());
    const QChar zero(u'0');
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, zero)
        .arg(total / 60 % 60, 2, 10, zero)
        .arg(total % 60, 2, 10, zero);
}
