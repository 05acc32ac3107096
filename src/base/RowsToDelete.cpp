/*
 * Builds the texts about the destination's own rows a run is about to delete: the total, the
 * counted phrase, the question that asks to go on, the refusal and the list per table. Question
 * and Refusal both take the phrase from Counted and choose singular or plural verbs through
 * Several, so one row in all reads "vem" and "será apagado", and more rows read "vêm" and "serão
 * apagados".
 */
#include "base/RowsToDelete.h"

#include <QStringList>

namespace {

// Parts joined the Portuguese way: {"12 clientes", "1 produto", "3 fornecedores"} gives "12
// clientes, 1 produto e 3 fornecedores"; a single part comes back as it is, and no parts give the
// empty text.
QString Joined(const QStringList& parts)
{
    if (parts.size() <= 1)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + parts.last();
}

}  // namespace

int TRowsToDelete::Total() const
{
    int total = 0;
    for (const TTable& t : Tables)
        total += t.Count;
    return total;
}

QString TRowsToDelete::Counted() const
{
    QStringList parts;
    for (const TTable& t : Tables)
        parts << QStringLiteral("%1 %2").arg(t.Count).arg(t.Count == 1 ? t.One : t.Many);
    return Joined(parts);
}

QString TRowsToDelete::Question() const
{
    return QStringLiteral("O destino tem %1 que não %2 da origem e %3. Continuar?")
        .arg(Counted(), Several() ? QStringLiteral("vêm") : QStringLiteral("vem"),
             Several() ? QStringLiteral("serão apagados") : QStringLiteral("será apagado"));
}

QString TRowsToDelete::Refusal() const
{
    return QStringLiteral("A conversão não foi feita: o destino tem %1 que não %2 da origem e %3. Nada foi alterado.")
        .arg(Counted(), Several() ? QStringLiteral("vêm") : QStringLiteral("vem"),
             Several() ? QStringLiteral("seriam apagados") : QStringLiteral("seria apagado"));
}

QString TRowsToDelete::List() const
{
    QStringList lines;
    for (const TTable& t : Tables) {
        lines << QStringLiteral("%1 (%2 %3):").arg(t.DestinationTable).arg(t.Count).arg(t.Count == 1 ? t.One : t.Many);
        for (const TRow& r : t.First)
            lines << QStringLiteral("  %1  %2").arg(r.Key, r.Name.isEmpty() ? QStringLiteral("(sem nome)") : r.Name);
        // Rows counted but not listed: a Count of 1200 with 1000 in First adds "e mais 200";
        // nothing is added when every row is listed.
        if (const int more = t.Count - int(t.First.size()); more > 0)
            lines << QStringLiteral("  e mais %1, todos em apagadas.csv, no relatório da conversão").arg(more);
    }
    return lines.join(u'\n');
}
