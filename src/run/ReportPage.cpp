/*
 * Builds the run's report as one standalone HTML page. Record takes the journal's events one at a
 * time and files each into a list (TList) by kind and group title, keeping counts and only the
 * first rows of each group. Committed snapshots the lists a destination rollback can take back,
 * and RolledBack restores them. Html then renders the run's facts and the journal: the outcome, an
 * index with counts, a bar chart per source table, the read-back, the likely duplicates, each
 * list, and links to the report's files. Every text that comes from data passes through Escape,
 * and the style is inline, because the page's content policy allows no other source.
 */
#include "run/ReportPage.h"

#include "base/TextRules.h"

#include <QUrl>
#include <algorithm>

#include "run/ProgramVersion.h"

namespace {

using TEventKind = TRunJournal::TEventKind;

QString E(const QString& text)
{
    return TReportPage::Escape(text);
}

QString N(int n)
{
    return CountText(n);
}

QString Time(const QDateTime& t)
{
    // Day, month, year and a 24-hour clock, in the order a Brazilian reader expects.
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// "00:01:05" from the run's start to its end.
QString Duration(const QDateTime& start, const QDateTime& end)
{
    // A negative span becomes zero, and hours are not wrapped at a day. 3725 seconds give
    // "01:02:05"; 90000 seconds give "25:00:00".
    const qint64 total = std::max<qint64>(0, start.secsTo(end));
    const QChar zero(u'0');
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, zero)
        .arg(total / 60 % 60, 2, 10, zero)
        .arg(total % 60, 2, 10, zero);
}

// "11%", "0,5%": of the whole, with a decimal comma below 10%.
QString Percent(int part, int whole)
{
    // A whole of zero or less gives "0%" and so avoids dividing by zero. 1 of 200 is 0.5, giving
    // "0,5%"; 23 of 200 is 11.5, rounded to "12%".
    if (whole <= 0)
        return QStringLiteral("0%");
    const double p = 100.0 * part / whole;
    QString text = p < 10 ? QString::number(p, 'f', 1) : QString::number(qRound(p));
    return text.replace(u'.', u',') + u'%';
}

QString RowNumber(int row)
{
    // Zero or a negative row number means the event has no row, which leaves the cell empty.
    return row > 0 ? N(row) : QString();
}

QString Link(const QString& file)
{
    // The href is the whole name percent-encoded, so it reaches only a file beside the page, then
    // escaped for the attribute. The visible text is the name, escaped.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(E(QString::fromLatin1(QUrl::toPercentEncoding(file))), E(file));
}

// Bars of read, written and not written rows (and the rows the destination's
// rollback undid and the row the run stopped at, when there are any), each
// with its number: readable without colour too.
QString Chart(const QString& table, const TRunJournal::TTableCounts& c)
{
    // Each bar's label, value and fill colour; the colours are fixed for each kind of bar.
    struct TBar {
        const char* Label;
        int Value;
        const char* Colour;
    };
    std::vector<TBar> bars = {
        {"Lidas", c.Read, "#4e79a7"}, {"Gravadas", c.Written, "#59a14f"}, {"Não gravadas", c.Skipped, "#f28e2b"}};
    // Undone and failed bars appear only when they are above zero, so most charts have three bars.
    if (c.Undone > 0)
        bars.push_back({"Desfeitas", c.Undone, "#b07aa1"});
    if (c.Failed > 0)
        bars.push_back({"Com erro", c.Failed, "#e15759"});
    // Starts at 1 so that an all-zero table still divides safely and draws bars of width zero.
    int largest = 1;
    for (const TBar& b : bars)
        largest = std::max(largest, b.Value);
    // Labels take the first 110 units, bars scale up to 330 more, and each bar takes 28 units of
    // height. Three bars give a height of 3 × 28 + 6 = 90.
    const int labels = 110, full = 330, step = 28;
    const int height = int(bars.size()) * step + 6;
    // The same numbers in words make the chart's accessible label, for readers who do not see it.
    QStringList said;
    for (const TBar& b : bars)
        said << QStringLiteral("%1 %2").arg(N(b.Value), QString::fromUtf8(b.Label).toLower());
    // As wide as the page allows, 500 pixels at most: the drawing scales with it.
    QString svg = QStringLiteral(
                      "<svg class=\"barras\" width=\"100%\" viewBox=\"0 0 500 %1\" role=\"img\" "
                      "aria-label=\"%2\">\n")
                      .arg(QString::number(height), E(table + QStringLiteral(": ") + said.join(QStringLiteral(", "))));
    for (size_t i = 0; i < bars.size(); ++i) {
        const TBar& b = bars[i];
        const int y = int(i) * step + 6;
        // Rounded up, so any value above zero shows at least one unit. With 1 out of 1000 the
        // width is (330 + 999) / 1000 = 1, while 0 stays 0 and the largest value takes all 330.
        const int width = int((qint64(full) * b.Value + largest - 1) / largest);
        // The label sits on the bar's baseline, y + 15 for a bar 20 high, and the number follows 8
        // units past the bar's end.
        svg +=
            QStringLiteral(
                "<text x=\"0\" y=\"%1\">%2</text><rect x=\"%3\" y=\"%4\" width=\"%5\" height=\"20\" rx=\"3\" "
                "fill=\"%6\"/><text x=\"%7\" y=\"%1\" class=\"valor\">%8</text>\n")
                .arg(QString::number(y + 15), QString::fromUtf8(b.Label), QString::number(labels), QString::number(y),
                     QString::number(width), QLatin1String(b.Colour), QString::number(labels + width + 8), N(b.Value));
    }
    return svg + QStringLiteral("</svg>\n");
}

// Every header and cell is escaped; rows come from data.
QString Table(const QStringList& header, const std::vector<QStringList>& rows)
{
    // A table wider than a narrow screen scrolls in its own box, never the page.
    QString h = QStringLiteral("<div class=\"rolagem\">\n<table>\n<thead><tr>");
    for (const QString& column : header)
        h += QStringLiteral("<th>") + E(column) + QStringLiteral("</th>");
    h += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const QStringList& row : rows) {
        h += QStringLiteral("<tr>");
        for (const QString& value : row)
            h += QStringLiteral("<td>") + E(value) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
    }
    return h + QStringLiteral("</tbody>\n</table>\n</div>\n");
}

// The body goes in as HTML, unescaped, so callers must build it from escaped parts. The id is not
// escaped either; each caller passes a fixed literal.
QString Section(const QString& id, const QString& title, const QString& body)
{
    return QStringLiteral("<section id=\"%1\">\n<h2>%2</h2>\n%3</section>\n").arg(id, E(title), body);
}

// The text is escaped; the class is not and comes only from literals.
QString Paragraph(const QString& text, const QString& cls = QString())
{
    return (cls.isEmpty() ? QStringLiteral("<p>") : QStringLiteral("<p class=\"%1\">").arg(cls)) + E(text) +
           QStringLiteral("</p>\n");
}

// Inlined into the page, since the page's own Content-Security-Policy allows inline style and
// nothing else. The class names used here are the ones Html and its helpers write.
const char* const kStyle = R"(
body { font-family: "Liberation Sans", Tahoma, Arial, sans-serif; font-size: 15px; color: #222; background: #f4f6f8; margin: 0; }
main { max-width: 1100px; margin: 0 auto; padding: 24px 28px 48px; background: #fff; }
h1 { font-size: 26px; margin: 0 0 4px; color: #1d4e63; }
h2 { font-size: 20px; margin: 32px 0 8px; padding-bottom: 4px; border-bottom: 2px solid #d6e2e8; color: #1d4e63; }
h3 { font-size: 16px; margin: 18px 0 6px; }
.sub { color: #667; margin: 0 0 16px; }
table { border-collapse: collapse; margin: 4px 0 8px; font-size: 14px; }
th, td { border: 1px solid #d8dde2; padding: 4px 8px; text-align: left; vertical-align: top; }
td { white-space: pre-wrap; overflow-wrap: anywhere; }
thead th { background: #e9f0f3; }
tbody tr:nth-child(even) { background: #f8fafb; }
table.dados th { background: #f1f4f6; width: 90px; }
.resultado { padding: 12px 16px; border-radius: 6px; margin: 16px 0; border-left: 6px solid; white-space: pre-wrap; }
.resultado.ok { background: #e8f5e9; border-color: #43a047; }
.resultado.falha { background: #fdecea; border-color: #e53935; }
.resultado.incompleto { background: #fff8e1; border-color: #f9a825; }
.resultado.atencao { background: #fff3e0; border-color: #fb8c00; }
.aviso { background: #fff8e1; padding: 8px 12px; border-radius: 4px; }
.simulacao { background: #e3f2fd; padding: 8px 12px; border-radius: 4px; }
nav ul { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 8px; }
nav li a { display: block; padding: 8px 12px; border: 1px solid #cfdbe1; border-radius: 6px; text-decoration: none; color: #1d4e63; background: #f7fafb; }
nav li a strong { font-size: 18px; margin-right: 4px; }
.graficos { display: grid; grid-template-columns: repeat(auto-fill, minmax(min(500px, 100%), 1fr)); gap: 4px 32px; }
svg.barras { max-width: 500px; height: auto; display: block; }
.rolagem { overflow-x: auto; max-width: 100%; }
@media (max-width: 600px) { main { padding: 16px 12px 32px; } table.dados th { width: auto; } }
figure { margin: 12px 0 16px; }
figcaption { margin-bottom: 4px; }
svg.barras text { font-size: 14px; fill: #222; }
svg.barras text.valor { font-weight: bold; }
.codigos { margin: 0; color: #445; }
.n { color: #667; font-weight: normal; }
.nada { color: #556; }
.mais { color: #556; font-size: 14px; }
.criado { font-weight: bold; }
)";

}  // namespace

// Escapes the five markup characters, so the result is safe in text and in quoted attributes.
// Works on UTF-16 units, so surrogate pairs pass through unchanged.
QString TReportPage::Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default:
            // Control characters and non-characters have no place in a page.
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE ||
                u == 0xFFFF)
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
    return out;
}

// Makes the group title for a reason. The text is cut at the first CR, LF, " (" or ": " found past
// its first character, each cut applied to what the one before left. Every run of digits then
// becomes one ellipsis, so "Valor 123 inválido: x" and "Valor 45 inválido" share the group "Valor
// … inválido". An empty result becomes "(sem descrição)".
QString TReportPage::GroupOf(const QString& text)
{
    QString first = text;
    for (const QString& end : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral(" ("), QStringLiteral(": ")})
        if (const qsizetype at = first.indexOf(end); at > 0)
            first.truncate(at);
    QString out;
    bool inNumber = false;
    for (const QChar c : first) {
        if (c.isDigit()) {
            if (!inNumber)
                out += QChar(0x2026);
            inNumber = true;
        } else {
            out += c;
            inNumber = false;
        }
    }
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("(sem descrição)") : out;
}

QString TReportPage::Plural(int n, const char* one, const char* many)
{
    // The singular only for exactly one; zero takes the plural.
    return N(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

// Read 10, written 7 and skipped 3 give "10 lidas = 7 gravadas + 3 não gravadas". Rejected rows
// are a part of the skipped ones, so they go in parentheses and only when asked for; the chart
// captions pass false. Undone and failed rows are added only when there are any.
QString TReportPage::Account(const TRunJournal::TTableCounts& c, bool withRejected)
{
    QString line = QStringLiteral("%1 = %2 + %3")
                       .arg(Plural(c.Read, "lida", "lidas"), Plural(c.Written, "gravada", "gravadas"),
                            Plural(c.Skipped, "não gravada", "não gravadas"));
    if (withRejected && c.Rejected > 0)
        line += QStringLiteral(" (%1 pelo destino)").arg(Plural(c.Rejected, "recusada", "recusadas"));
    if (c.Undone > 0)
        line += QStringLiteral(" + %1").arg(Plural(c.Undone, "desfeita", "desfeitas"));
    if (c.Failed > 0)
        line += QStringLiteral(" + %1 com erro").arg(c.Failed);
    return line;
}

// The lists that a rollback of the destination takes back, in a fixed order that FCommitted
// follows by index. FSkipped, FCollisions, FDeleted and FOther are not among them and keep what
// was recorded after a rollback.
std::vector<TReportPage::TList*> TReportPage::TakenBack()
{
    return {&FFindings, &FCodes, &FFitted, &FCreated, &FWarnings};
}

void TReportPage::Committed()
{
    // Replaces the previous snapshot whole, so each commit becomes the new point a rollback
    // returns to.
    FCommitted.clear();
    for (const TList* list : TakenBack())
        FCommitted.push_back(*list);
}

// With no Committed call before, every list taken back is emptied.
void TReportPage::RolledBack()
{
    const std::vector<TList*> lists = TakenBack();
    for (size_t i = 0; i < lists.size(); ++i)
        *lists[i] = i < FCommitted.size() ? FCommitted[i] : TList();
}

// Total counts every row. A new title opens a group only while there are fewer than kMaxGroups,
// otherwise the row is only counted in Outside. A group keeps its first kFirstRows rows and counts
// the rest. Groups stay in the order their titles first appeared.
void TReportPage::TList::Add(const QString& title, QStringList row)
{
    ++Total;
    auto it = std::find_if(Groups.begin(), Groups.end(), [&](const TGroup& g) { return g.Title == title; });
    if (it == Groups.end()) {
        if (int(Groups.size()) >= kMaxGroups) {
            ++Outside;
            return;
        }
        it = Groups.insert(Groups.end(), TGroup{title, 0, {}});
    }
    ++it->Count;
    if (int(it->Rows.size()) < kFirstRows)
        it->Rows.push_back(std::move(row));
}

void TReportPage::Record(const TRunJournal::TEvent& e)
{
    const QString row = RowNumber(e.Row);
    switch (e.Kind) {
    // Skipped events go into FSkipped grouped by reason, with the table, the row, the source key
    // and the full reason as cells.
    case TEventKind::Skipped: {
        // A row the destination refused is grouped by the server's reason.
        static const QString kRecusada = QStringLiteral("recusada pelo destino: ");
        const QString grupo =
            e.Reason.startsWith(kRecusada) ? kRecusada + GroupOf(e.Reason.mid(kRecusada.size())) : GroupOf(e.Reason);
        FSkipped.Add(grupo, {e.Table, row, e.Key, e.Reason});
        break;
    }
    case TEventKind::Finding:
        FFindings.Add(GroupOf(e.Reason), {e.Table, row, e.Key, e.Code, e.Column, e.Before, e.After, e.Reason});
        break;
    case TEventKind::CodeMapped:
        // Only codes that were cut or cleaned are listed; codes equal to the source, or only
        // padded with zeros, are counted in the table's chart instead.
        if (TRunJournal::CodeChange(e.Key, e.Code) == TRunJournal::TCodeChange::Changed)
            FCodes.Add(e.Table + QStringLiteral(" → ") + e.DestinationTable, {row, e.Key, e.Code});
        break;
    case TEventKind::Fitted: FFitted.Add(e.Table + u'.' + e.Column, {row, e.Key, e.Before, e.After}); break;
    case TEventKind::ReferenceCreated:
        FCreated.Add(e.DestinationTable, {e.Code, e.Description, e.Table, row, e.Key});
        break;
    case TEventKind::Warning: FWarnings.Add(e.DestinationTable, {e.Table, row, e.Key, e.Reason}); break;
    case TEventKind::KeyCollision:
        // Rows that would share one code in the destination are grouped by that table and code.
        FCollisions.Add(QStringLiteral("%1 \"%2\"").arg(e.DestinationTable, e.Code), {e.Table, row, e.Key});
        break;
    case TEventKind::Deleted: FDeleted.Add(e.DestinationTable, {e.Code, e.Description}); break;
    // Any other kind of event is kept, grouped by its numeric kind, with its non-empty fields
    // joined by " | " in one cell.
    default: {
        QStringList details;
        for (const QString* v :
             {&e.DestinationTable, &e.Code, &e.Column, &e.Before, &e.After, &e.Reason, &e.Description})
            if (!v->isEmpty())
                details << *v;
        FOther.Add(QStringLiteral("Registro do tipo %1").arg(int(e.Kind)),
                   {e.Table, row, e.Key, details.join(QStringLiteral(" | "))});
    }
    }
}

// The page is rebuilt whole each time it is written. Before the run has ended it omits the
// journal's outcome, tables and counts, because the journal may still hold an earlier run.
QString TReportPage::Html(const TFacts& facts, const TRunJournal& journal) const
{
    const bool finished = facts.End.isValid();
    // The first listed file of that kind, or null when that kind was not written to a file.
    auto fileOf = [&](TEventKind kind) -> const TFile* {
        for (const TFile& f : facts.Files)
            if (f.Kind == kind)
                return &f;
        return nullptr;
    };
    // A list's groups, each with its first rows, and where the rest are.
    auto list = [&](const TList& l, TEventKind kind, const QStringList& header, const QString& none) {
        // An empty list gives its none text. Otherwise each group gets a heading with its count
        // and a table of its first rows, a note when rows were left out, and a link to the full
        // file when there is one.
        if (l.Total == 0)
            return Paragraph(none, QStringLiteral("nada"));
        const TFile* file = fileOf(kind);
        const QString whole = file ? QStringLiteral("; todas estão em ") + Link(file->Name) : QString();
        QString h;
        for (const TGroup& g : l.Groups) {
            h += QStringLiteral("<h3>%1 <span class=\"n\">(%2)</span></h3>\n").arg(E(g.Title), N(g.Count));
            h += Table(header, g.Rows);
            if (g.Count > int(g.Rows.size()))
                h += QStringLiteral("<p class=\"mais\">As primeiras %1 de %2%3.</p>\n")
                         .arg(N(int(g.Rows.size())), N(g.Count), whole);
        }
        if (l.Outside > 0)
            h += QStringLiteral("<p class=\"mais\">Mais %1 em outros grupos%2.</p>\n").arg(N(l.Outside), whole);
        return h;
    };

    // The policy lets the page load nothing and run no script; only inline style applies.
    QString h = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Relatório da conversão - Conversor Lavrantino</title>\n<style>");
    h += QString::fromUtf8(kStyle);
    h += QStringLiteral("</style>\n</head>\n<body>\n<main>\n<h1>Relatório da conversão</h1>\n");
    h += QStringLiteral("<p class=\"sub\">%1</p>\n<table class=\"dados\">\n").arg(E(ProgramNameAndVersion()));
    // The name goes in unescaped; each call passes a literal.
    auto fact = [](const QString& name, const QString& value) {
        return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(name, E(value));
    };
    h += fact(QStringLiteral("Início"), Time(facts.Start));
    if (finished) {
        h += fact(QStringLiteral("Fim"), Time(facts.End));
        h += fact(QStringLiteral("Duração"), Duration(facts.Start, facts.End));
    }
    h += fact(QStringLiteral("Origem"), facts.Source);
    h += fact(QStringLiteral("Destino"), facts.Destination);
    h += fact(QStringLiteral("Tabelas"), facts.Tables.join(QStringLiteral(", ")));
    h += QStringLiteral("</table>\n");
    if (facts.Simulation)
        h += Paragraph(QStringLiteral("Simulação: a conversão foi feita numa cópia temporária do destino, apagada ao "
                                      "fim; o destino não foi alterado."),
                       QStringLiteral("simulacao"));
    if (!facts.ServerNote.isEmpty())
        h += Paragraph(facts.ServerNote, QStringLiteral("aviso"));

    // The outcome, as the run's closing message said it. Until the run has
    // ended the journal may still hold an earlier run: it is not read.
    if (!finished) {
        h += Paragraph(QStringLiteral("A conversão está em andamento: esta página é refeita quando ela terminar. Se "
                                      "a página ficar assim, a conversão foi interrompida antes do fim; as planilhas "
                                      "desta pasta têm o que ela fez até ali."),
                       QStringLiteral("resultado incompleto"));
    } else if (journal.Ended() && journal.Succeeded()) {
        // Rows refused or documents to fix: a run to look at, not a plain success.
        QStringList conferir;
        // The sum of rows read over all tables, the base for the share of rows refused.
        int lidas = 0;
        for (const QString& t : journal.Tables())
            lidas += journal.Counts(t).Read;
        if (const int recusadas = journal.RejectedTotal())
            conferir << QStringLiteral("%1 pelo destino (%2 das linhas lidas)")
                            .arg(Plural(recusadas, "linha recusada", "linhas recusadas"), Percent(recusadas, lidas));
        if (const int documentos = journal.FindingTotal())
            conferir << Plural(documentos, "documento a corrigir", "documentos a corrigir");
        if (facts.ReadBackDifferences > 0)
            conferir << Plural(facts.ReadBackDifferences, "diferença na conferência", "diferenças na conferência");
        // Success with nothing to check shows as ok; rows refused, documents to fix or read-back
        // differences turn it into a warning that names each.
        if (conferir.isEmpty())
            h += Paragraph(journal.Outcome(), QStringLiteral("resultado ok"));
        else
            h += Paragraph(
                journal.Outcome() + QStringLiteral("\nConfira: ") + conferir.join(QStringLiteral("; ")) + u'.',
                QStringLiteral("resultado atencao"));
    } else if (journal.Ended()) {
        // A div rather than a paragraph; the resultado class keeps the message's line breaks.
        h += QStringLiteral("<div class=\"resultado falha\">") + E(journal.Outcome()) + QStringLiteral("</div>\n");
        if (!facts.FailureNote.isEmpty())
            h += Paragraph(facts.FailureNote);
    } else {
        h += Paragraph(QStringLiteral("A conversão não chegou ao fim."), QStringLiteral("resultado incompleto"));
    }
    if (!facts.Error.isEmpty())
        h += Paragraph(QStringLiteral("Atenção: o relatório está incompleto, porque ") + facts.Error,
                       QStringLiteral("aviso"));

    // Counts groups of duplicates, not rows, and zero when they were not looked for.
    const int duplicates = facts.Duplicates ? int(facts.Duplicates->Groups.size()) : 0;
    struct TEntry {
        const char* Id;
        const char* Title;
        int Count;
    };
    // Each index entry links to the section with the same id below, so the two sets of ids must
    // stay in step.
    const TEntry index[] = {
        {"nao-gravadas", "Linhas não gravadas", FSkipped.Total},
        {"documentos", "Documentos a corrigir", FFindings.Total},
        {"codigos", "Códigos cortados ou limpos", FCodes.Total},
        {"ajustados", "Valores ajustados", FFitted.Total},
        {"criados", "Cadastros criados", FCreated.Total},
        {"duplicados", "Prováveis duplicados", duplicates},
        {"avisos", "Avisos das buscas", FWarnings.Total},
        {"colisoes", "Códigos repetidos", FCollisions.Total},
        {"apagadas", "Apagadas do destino", FDeleted.Total},
    };
    h += QStringLiteral("<nav>\n<ul>\n");
    for (const TEntry& e : index)
        h += QStringLiteral("<li><a href=\"#%1\"><strong>%2</strong> %3</a></li>\n")
                 .arg(QLatin1String(e.Id), N(e.Count), QString::fromUtf8(e.Title));
    h += QStringLiteral("</ul>\n</nav>\n");

    // One chart per source table, in the order the run met them.
    QString charts;
    // Before the end no journal table is read: the loop runs over an empty list and only the note
    // is shown.
    if (!finished)
        charts = Paragraph(QStringLiteral("As linhas de cada tabela aparecem aqui quando a conversão termina."),
                           QStringLiteral("nada"));
    else if (journal.Tables().empty())
        charts = Paragraph(QStringLiteral("Nenhuma linha da origem foi convertida."), QStringLiteral("nada"));
    const std::vector<QString> noTables;
    for (const QString& t : finished ? journal.Tables() : noTables) {
        const TRunJournal::TTableCounts c = journal.Counts(t);
        // The paragraph on codes appears only for tables that facts map to a destination table.
        const auto to = facts.MappedTo.find(t);
        const QString caption = t + QStringLiteral(": ") + Account(c, false);
        charts += QStringLiteral("<figure>\n<figcaption>") + E(caption) + QStringLiteral("</figcaption>\n");
        charts += Chart(t, c);
        if (to != facts.MappedTo.end())
            charts += Paragraph(QStringLiteral("Códigos em %1: %2 iguais aos da origem, %3 só com zeros à esquerda, "
                                               "%4 cortados ou limpos.")
                                    .arg(to->second, N(c.Unchanged), N(c.Padded), N(c.Changed)),
                                QStringLiteral("codigos"));
        charts += QStringLiteral("</figure>\n");
    }
    // The grid wrapper is added only when there are charts, not around the lone note.
    if (!journal.Tables().empty() && finished)
        charts = QStringLiteral("<div class=\"graficos\">\n") + charts + QStringLiteral("</div>\n");
    h += Section(QStringLiteral("tabelas"), QStringLiteral("Linhas de cada tabela da origem"), charts);
    // Whether the destination holds what was written: next to the rows' account.
    if (!facts.ReadBack.isEmpty()) {
        QString body;
        for (const QString& line : facts.ReadBack)
            body += Paragraph(line);
        if (!facts.ReadBackRows.empty()) {
            body += QStringLiteral(
                "<div class=\"rolagem\"><table>\n<thead><tr><th>Tabela</th><th>Chave</th>"
                "<th>Coluna</th><th>Valor gravado</th><th>Valor no destino</th><th>Motivo</th>"
                "</tr></thead>\n<tbody>\n");
            for (const QStringList& row : facts.ReadBackRows) {
                body += QStringLiteral("<tr>");
                for (const QString& cell : row)
                    body += QStringLiteral("<td>") + E(cell) + QStringLiteral("</td>");
                body += QStringLiteral("</tr>\n");
            }
            body += QStringLiteral("</tbody>\n</table></div>\n");
            // The note appears only when there are more differences than rows shown on the page.
            if (facts.ReadBackDifferences > int(facts.ReadBackRows.size()))
                body += Paragraph(
                    QStringLiteral("As %1 diferenças estão em conferencia.csv.").arg(facts.ReadBackDifferences));
        }
        h += Section(QStringLiteral("conferencia"), QStringLiteral("Conferência do que foi gravado"), body);
    }

    const QString origem = QStringLiteral("Tabela de origem");
    const QString registro = QStringLiteral("Registro");
    const QString codigoOrigem = QStringLiteral("Código na origem");
    // The none text depends on how the run went: refused before starting, succeeded, or stopped.
    h += Section(QStringLiteral("nao-gravadas"), QStringLiteral("Linhas não gravadas"),
                 list(FSkipped, TEventKind::Skipped, {origem, registro, codigoOrigem, QStringLiteral("Motivo")},
                      journal.Refused()     ? QStringLiteral("Nenhuma linha foi lida: a conversão foi recusada antes "
                                                                 "de começar.")
                      : journal.Succeeded() ? QStringLiteral("Todas as linhas lidas foram gravadas.")
                                            : QStringLiteral("Nenhuma linha foi deixada de fora antes de a conversão "
                                                             "parar.")));
    h += Section(QStringLiteral("documentos"), QStringLiteral("Documentos a corrigir no sistema novo"),
                 (FFindings.Total > 0
                      ? Paragraph(QStringLiteral("O valor que a origem tinha e o que foi gravado; agrupados pelo "
                                                 "problema."))
                      : QString()) +
                     list(FFindings, TEventKind::Finding,
                          {origem, registro, codigoOrigem, QStringLiteral("Código no destino"),
                           QStringLiteral("Coluna de origem"), QStringLiteral("Valor na origem"),
                           QStringLiteral("Valor gravado"), QStringLiteral("Problema")},
                          QStringLiteral("Nenhum documento a corrigir.")));
    h += Section(QStringLiteral("codigos"), QStringLiteral("Códigos cortados ou limpos"),
                 (FCodes.Total > 0 ? Paragraph(QStringLiteral("Linhas gravadas com um código que não é o da origem, "
                                                              "nem só o da origem com zeros à esquerda."))
                                   : QString()) +
                     list(FCodes, TEventKind::CodeMapped, {registro, codigoOrigem, QStringLiteral("Código no destino")},
                          QStringLiteral("Nenhum código foi cortado ou limpo.")));
    h += Section(QStringLiteral("ajustados"), QStringLiteral("Valores ajustados ao conjunto de caracteres do destino"),
                 list(FFitted, TEventKind::Fitted,
                      {registro, codigoOrigem, QStringLiteral("Valor lido"), QStringLiteral("Valor ajustado")},
                      QStringLiteral("Nenhum valor precisou de ajuste.")));
    h += Section(QStringLiteral("criados"), QStringLiteral("Cadastros de apoio criados"),
                 list(FCreated, TEventKind::ReferenceCreated,
                      {QStringLiteral("Código criado"), QStringLiteral("Descrição"), origem, registro, codigoOrigem},
                      QStringLiteral("A conversão não criou cadastros de apoio.")));

    // Likely duplicates: looked for once the run has ended.
    QString dup;
    // Three cases: nothing was created, so there is nothing to look for; nothing was looked for,
    // either because the run has not ended or because the destination was not open; or the groups
    // found, possibly none.
    if (FCreated.Total == 0) {
        dup = Paragraph(QStringLiteral("A conversão não criou cadastros de apoio."), QStringLiteral("nada"));
    } else if (!facts.Duplicates) {
        dup = Paragraph(finished ? QStringLiteral("Não foram procurados: o destino não estava aberto.")
                                 : QStringLiteral("São procurados quando a conversão termina."),
                        QStringLiteral("nada"));
    } else {
        dup = Paragraph(QStringLiteral(
            "Cadastros que a conversão criou com o nome de outro da mesma tabela quando não se distinguem "
            "maiúsculas de minúsculas, acentos e espaços nas pontas (nas cidades, do mesmo estado). Confira e, se "
            "forem o mesmo, junte-os no sistema novo."));
        if (facts.Duplicates->Groups.empty())
            dup += Paragraph(QStringLiteral("Nenhum provável duplicado."), QStringLiteral("nada"));
        for (const TLikelyDuplicates::TGroup& g : facts.Duplicates->Groups) {
            // The title names the folded name and, for scoped tables, the scope and its value.
            QString title = g.Table + QStringLiteral(": ") + g.Name;
            if (!g.ScopeLabel.isEmpty())
                title += QStringLiteral(", %1 %2").arg(g.ScopeLabel, g.Scope);
            dup += QStringLiteral("<h3>") + E(title) +
                   QStringLiteral(
                       "</h3>\n<div class=\"rolagem\">\n<table>\n<thead><tr><th>Código</th>"
                       "<th>Nome</th><th>Situação</th></tr></thead>\n<tbody>\n");
            // The rows the run created are marked in bold and by their status; the rows that were
            // already there appear beside them.
            for (const TLikelyDuplicates::TRow& r : g.Rows)
                dup += QStringLiteral("<tr%1><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                           .arg(r.Created ? QStringLiteral(" class=\"criado\"") : QString(), E(r.Code), E(r.Name),
                                r.Created ? QStringLiteral("criado nesta conversão") : QStringLiteral("já existia"));
            dup += QStringLiteral("</tbody>\n</table>\n</div>\n");
        }
        // Each table that could not be read shows as a warning, and the tables that were read
        // still show their groups.
        for (const QString& error : facts.Duplicates->Errors)
            dup += Paragraph(QStringLiteral("Não foi possível procurar em ") + error, QStringLiteral("aviso"));
    }
    h += Section(QStringLiteral("duplicados"), QStringLiteral("Prováveis cadastros duplicados"), dup);

    h += Section(QStringLiteral("avisos"), QStringLiteral("Avisos das buscas"),
                 list(FWarnings, TEventKind::Warning, {origem, registro, codigoOrigem, QStringLiteral("Aviso")},
                      QStringLiteral("Nenhum aviso.")));
    h += Section(QStringLiteral("colisoes"), QStringLiteral("Registros que ficariam com o mesmo código no destino"),
                 list(FCollisions, TEventKind::KeyCollision, {origem, registro, codigoOrigem},
                      QStringLiteral("Nenhum registro ficaria com o código de outro.")));
    QString apagadas;
    if (FDeleted.Total > 0) {
        // The explanation says that each table is emptied before it is written, then what became
        // of the deleted rows, as the journal puts it for a simulated run or a real one.
        apagadas = Paragraph(QStringLiteral("Linhas que o destino tinha e que nenhuma linha da origem grava de novo: "
                                            "a conversão esvazia cada tabela antes de gravar nela. ") +
                             journal.DeletedFates(facts.Simulation).join(QStringLiteral("; ")) + u'.');
        if (!facts.DeletedKeptIn.isEmpty())
            apagadas += Paragraph(QStringLiteral("Cópia de segurança que as guarda: ") + facts.DeletedKeptIn);
    }
    h += Section(
        QStringLiteral("apagadas"), QStringLiteral("Linhas do destino que não vêm da origem"),
        apagadas + list(FDeleted, TEventKind::Deleted, {QStringLiteral("Código"), QStringLiteral("Nome ou descrição")},
                        finished ? QStringLiteral("Nenhuma linha do destino foi apagada sem vir da origem.")
                                 : QStringLiteral("A conversão as procura antes de esvaziar qualquer "
                                                  "tabela; elas vão para apagadas.csv.")));
    // Shown only when there are other events, so its empty text is never used. Kind -1 matches no
    // listed file, so no link is offered.
    if (FOther.Total > 0)
        h += Section(
            QStringLiteral("outros"), QStringLiteral("Outros registros"),
            list(FOther, TEventKind(-1), {origem, registro, codigoOrigem, QStringLiteral("Detalhes")}, QString()));

    QString files = QStringLiteral("<ul>\n");
    // The text summary comes first, then each file with its description and row count, every name
    // linked next to the page.
    if (!facts.Summary.isEmpty())
        files += QStringLiteral("<li>%1: o resumo em texto</li>\n").arg(Link(facts.Summary));
    for (const TFile& f : facts.Files)
        files += QStringLiteral("<li>%1: %2 <span class=\"n\">(%3)</span></li>\n")
                     .arg(Link(f.Name), E(f.Description), Plural(f.Rows, "linha", "linhas"));
    files += QStringLiteral("</ul>\n");
    // A closing note on opening the spreadsheets: semicolons between values, UTF-8 text, and codes
    // that keep their leading zeros only when imported as text.
    files += Paragraph(QStringLiteral(
        "As planilhas abrem com dois cliques numa planilha brasileira (valores separados por \";\", texto UTF-8). "
        "Códigos como 000015 só mantêm os zeros se a coluna for importada como texto."));
    h += Section(QStringLiteral("arquivos"), QStringLiteral("Arquivos desta pasta"), files);
    h += QStringLiteral("</main>\n</body>\n</html>\n");
    return h;
}
