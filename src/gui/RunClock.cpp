#include "gui/RunClock.h"

#include <algorithm>

using namespace std::chrono;

void TRunClock::Start(Moment now)
{
    FStart = now;
    FNewTable = true;
    FMax = 0;
    FProgress = 0;
    FTable = -1;
    FEarlierRows = 0;
    FEarlierTime = Moment(0);
    FTableFirstProgress = 0;
    FTableStart = now;
    FLastGauge = now;
}

QString TRunClock::TableText() const
{
    if (FPlan.empty() || FTable < 0)
        return {};
    return QStringLiteral("Tabela %1 de %2").arg(std::min(FTable + 1, int(FPlan.size()))).arg(FPlan.size());
}

void TRunClock::Gauge(Moment now, int max, int progress)
{
    // A gauge that went back or changed its maximum belongs to another table,
    // also when the table's own start fell between two looks.
    if (FNewTable || max != FMax || progress < FProgress) {
        // What the table before did counts for the pace of the run.
        if (FProgress > FTableFirstProgress) {
            FEarlierRows += FProgress - FTableFirstProgress;
            FEarlierTime += FLastGauge - FTableStart;
        }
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
    if (!FStart || FMax <= 0 || feitas <= 0 || tempo < kMinimumToJudge)
        return std::nullopt;
    // The rows still to do at the pace of those done.
    const double porLinha = double(tempo.count()) / feitas;
    double falta = porLinha * (FMax - std::min(FProgress, FMax));
    // The tables after this one, at the pace of every row so far.
    if (FTable >= 0 && FTable < int(FPlan.size())) {
        qint64 depois = 0;
        for (size_t i = size_t(FTable) + 1; i < FPlan.size(); ++i) {
            if (FPlan[i] < 0)
                return std::nullopt;
            depois += FPlan[i];
        }
        const double ritmo = double((FEarlierTime + tempo).count()) / double(FEarlierRows + feitas);
        falta += ritmo * double(depois);
    }
    if (falta <= 0)
        return std::nullopt;
    return Moment(static_cast<Moment::rep>(falta));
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
