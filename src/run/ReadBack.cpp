/*
 * Compares what the run logged as written with what the destination now holds, one logged table at
 * a time. Each table is read whole with its key columns first, then every column some logged row
 * named. A digest of each stored row's key finds the logged rows with that key through a sorted
 * index. A digest of the named columns settles equality, and only on a mismatch are columns
 * compared one by one. Logged rows that no stored row matched are missing. The result keeps counts
 * and the first differences, and writes all of them to an optional CSV; Line, SummaryLines and
 * DifferenceLines turn that result into text.
 */
#include "run/ReadBack.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "base/ConversionUi.h"
#include "base/TextRules.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "run/CsvFile.h"
#include "run/WrittenRowLog.h"

using StoredValues::TBound;
using StoredValues::TCanonical;
using StoredValues::TType;

namespace {

// Counts matched rows only. When progress is shown, every thousandth one updates the gauge, lets
// the screen repaint and checks whether the user asked to stop.
constexpr int kProgressEvery = 1000;
// A read-back of fewer rows takes a moment: it shows no progress of its own.
constexpr qint64 kShownFrom = 20000;

// These texts double as the kind of a difference: differ() counts kMissing and kExtra apart, and
// any other reason as Changed.
const QString kChanged = QStringLiteral("alterado pelo destino");
const QString kMissing = QStringLiteral("linha ausente");
const QString kExtra = QStringLiteral("linha a mais");

}  // namespace

// Off is tested before Done, so a read-back that was switched off never reads as failed. With 3
// differences, 2 changed and 1 missing, the text is "Conferência: N linhas relidas, 3 diferenças
// (2 alterado pelo destino, 1 linha ausente; veja conferencia.csv)". Kinds with a count of zero
// are left out.
QString TReadBackResult::Line() const
{
    if (Off)
        return QStringLiteral("Conferência desligada: as linhas gravadas não foram relidas");
    if (!Done)
        return QStringLiteral("Conferência não feita: ") + Failure;
    // The singular is used for exactly one row only; zero takes the plural.
    const QString relidas =
        RowsRead == 1 ? QStringLiteral("1 linha relida") : QStringLiteral("%1 linhas relidas").arg(CountText(RowsRead));
    if (Differences == 0)
        return QStringLiteral("Conferência: %1, nenhuma diferença").arg(relidas);
    QStringList kinds;
    if (Changed)
        kinds << QStringLiteral("%1 %2").arg(CountText(Changed), kChanged);
    if (Missing)
        kinds << QStringLiteral("%1 %2").arg(CountText(Missing),
                                             Missing == 1 ? kMissing : QStringLiteral("linhas ausentes"));
    if (Extra)
        kinds << QStringLiteral("%1 %2").arg(CountText(Extra), Extra == 1 ? kExtra : QStringLiteral("linhas a mais"));
    return QStringLiteral("Conferência: %1, %2 (%3; veja conferencia.csv)")
        .arg(relidas,
             Differences == 1 ? QStringLiteral("1 diferença")
                              : QStringLiteral("%1 diferenças").arg(CountText(Differences)),
             kinds.join(QStringLiteral(", ")));
}

QStringList TReadBackResult::SummaryLines() const
{
    // Each summary line ends with a full stop, which Line() leaves off.
    QStringList l{Line() + u'.'};
    if (!NotCompared.isEmpty())
        l << QStringLiteral("Colunas que o destino preenche sozinho, não conferidas: ") +
                 NotCompared.join(QStringLiteral(", ")) + u'.';
    if (!Unkeyed.isEmpty())
        l << QStringLiteral("Tabelas sem chave, não relidas: ") + Unkeyed.join(QStringLiteral(", ")) + u'.';
    return l;
}

QStringList TReadBackResult::DifferenceLines() const
{
    QStringList l;
    // A difference with no column, a missing row or one too many, shows no column and no pair of
    // values.
    for (const TReadBackDifference& d : First)
        l << QStringLiteral("  %1 %2%3: %4")
                     .arg(d.Table, d.Key, d.Column.isEmpty() ? QString() : u' ' + d.Column, d.Reason) +
                 (d.Column.isEmpty() ? QString()
                                     : QStringLiteral(" (gravado \"%1\", no destino \"%2\")").arg(d.Written, d.Stored));
    // With 25 differences and 20 kept, the last line reads "... e mais 5 em conferencia.csv".
    if (Differences > int(First.size()))
        l << QStringLiteral("  ... e mais %1 em conferencia.csv").arg(CountText(Differences - int(First.size())));
    return l;
}

TReadBackResult ReadBack(TIBDatabase& db, TWrittenRowLog& written, const std::vector<TDestinationTable>& described,
                         const QString& csvPath, ConversionUi& ui)
{
    QElapsedTimer clock;
    clock.start();
    // Ran is set at once, so a result from here means the read-back was reached, even if it then
    // fails.
    TReadBackResult r;
    r.Ran = true;
    r.Unkeyed = written.Unkeyed();
    // Each described table is matched to a logged one by name, ignoring case. Every non-constant
    // column that no row named goes into NotCompared once, as the logged table name, a dot, and
    // the column in upper case.
    for (const TWrittenRowLog::TTable& t : written.Tables())
        for (const TDestinationTable& d : described)
            if (d.Name.compare(t.Name, Qt::CaseInsensitive) == 0)
                for (const TDestinationColumn& c : d.Columns) {
                    const QString name = t.Name + u'.' + c.Name.toUpper();
                    if (c.Kind != TColumnKind::Constant && !t.Named.contains(c.Name.toUpper()) &&
                        !r.NotCompared.contains(name))
                        r.NotCompared << name;
                }

    // A CSV that cannot be created does not stop the comparison. Its reason is kept in csvError
    // and stored as the Failure once the tables are read.
    std::unique_ptr<TCsvFile> csv;
    QString csvError;
    if (!csvPath.isEmpty()) {
        try {
            csv = std::make_unique<TCsvFile>(
                csvPath, QStringList{QStringLiteral("tabela"), QStringLiteral("chave"), QStringLiteral("coluna"),
                                     QStringLiteral("valor gravado"), QStringLiteral("valor no destino"),
                                     QStringLiteral("motivo")});
        } catch (const std::exception& e) {
            csvError = ExceptionMessage(e);
        }
    }
    // Every difference is counted and written to the CSV, but only the first kFirst are kept in
    // First for the screens.
    auto differ = [&](TReadBackDifference d) {
        ++r.Differences;
        if (d.Reason == kMissing)
            ++r.Missing;
        else if (d.Reason == kExtra)
            ++r.Extra;
        else
            ++r.Changed;
        if (csv)
            csv->Row({d.Table, d.Key, d.Column, d.Written, d.Stored, d.Reason});
        if (int(r.First.size()) < TReadBackResult::kFirst)
            r.First.push_back(std::move(d));
    };

    // Reads values on the server when FromBound cannot turn a bound value into a comparable one by
    // itself.
    StoredValues::TServerReading server(db);
    const qint64 total = written.RowCount();
    // Below kShownFrom rows the gauge and the label are never touched. Above INT_MAX rows the
    // gauge's maximum is clamped, because it takes an int.
    const bool shown = total >= kShownFrom;
    if (shown) {
        ui.SetGaugeProgress(0);
        ui.SetGaugeMaxValue(int(std::min<qint64>(total, INT_MAX)));
    }
    qint64 done = 0;
    try {
        // Everything read on db shares this one transaction, and rows read on reader share
        // readerTransaction. Both are committed at the end.
        TIBTransaction transaction(&db);
        // The rows are read on an attachment of their own in the code page
        // the destination declares: its texts arrive as stored, which costs
        // the server a third less than transliterating every column of every
        // row to UTF8. Text BLOBs, which a code page's connection hands over
        // as they are, are read on db; so is everything when that one fails.
        TIBDatabase reader;
        TIBTransaction readerTransaction(&reader);
        // The second attachment is tried only when db talks UTF8 and the destination's default
        // character set is a code page. If it is not tried, or Open fails, reader stays
        // unconnected and every query goes to db.
        if (db.CharacterSet().IsUtf8() && TConnectionCharset::CodePage(db.DefaultCharacterSet())) {
            reader.Params() = db.Params();
            reader.SetDatabaseName(db.DatabaseName());
            reader.SetDeclaredCodePage(true);
            try {
                reader.Open();
            } catch (const std::exception&) {
                // read on db
            }
        }
        for (const TWrittenRowLog::TTable& t : written.Tables()) {
            // A table with no logged rows is still read when the run emptied it: every row found
            // there then counts as one too many.
            if (t.Rows.empty() && !t.Emptied)
                continue;
            if (shown) {
                ui.SetLabelCaption(QStringLiteral("Conferindo o que foi gravado na tabela %1…").arg(t.Name));
                ui.ProcessMessages();
            }
            const QHash<QString, TType> types = written.Types().value(t.Name);
            // The key, then every column some row named.
            QStringList columns = t.Key;
            for (const QStringList& shape : t.Shapes)
                for (const QString& c : shape)
                    if (!columns.contains(c))
                        columns << c;
            std::vector<TType> columnTypes;
            for (const QString& c : columns)
                columnTypes.push_back(types.value(c));
            // Turns each shape, the list of columns a group of rows named, into positions in
            // columns, so a row's digest can be rebuilt from stored.
            std::vector<std::vector<int>> shapes;
            for (const QStringList& shape : t.Shapes) {
                std::vector<int> at;
                for (const QString& c : shape)
                    at.push_back(int(columns.indexOf(c)));
                shapes.push_back(std::move(at));
            }
            // Indices of the logged rows, sorted by their key digest, so all rows of one key are
            // found with two binary searches. Several rows may share a key digest; matched marks
            // the ones already paired with a stored row.
            std::vector<uint32_t> byKey(t.Rows.size());
            for (uint32_t i = 0; i < byKey.size(); ++i)
                byKey[i] = i;
            std::sort(byKey.begin(), byKey.end(),
                      [&](uint32_t a, uint32_t b) { return t.Rows[a].Key < t.Rows[b].Key; });
            std::vector<bool> matched(t.Rows.size(), false);

            const bool blob = std::any_of(columnTypes.begin(), columnTypes.end(), [](TType c) { return c.Blob; });
            // The code page attachment is used only for tables with no BLOB column, because text
            // BLOBs must be read on db.
            const bool own = reader.Connected() && !blob;
            TIBQuery q(own ? &reader : &db);
            q.SetTransaction(own ? &readerTransaction : &transaction);
            q.SQL().SetText(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t.Name));
            q.Open();
            std::vector<TCanonical> stored(size_t(columns.size()));
            for (; !q.Eof(); q.Next()) {
                for (size_t j = 0; j < stored.size(); ++j)
                    stored[j] = StoredValues::FromStored(q.Fields(int(j)), columnTypes[j]);
                // The key digest starts from kDigestStart and mixes in the key columns in key
                // order. It is compared with each logged row's Key.
                uint64_t key = StoredValues::kDigestStart;
                QStringList keyText;
                for (qsizetype k = 0; k < t.Key.size(); ++k)
                    StoredValues::Mix(key, stored[size_t(k)]);
                // Builds the key text only when a difference needs it, and keeps it in keyText.
                // The check at the column loop below stops it from being appended twice.
                auto keyDisplay = [&] {
                    for (qsizetype k = 0; k < t.Key.size(); ++k)
                        keyText << StoredValues::Display(stored[size_t(k)], columnTypes[size_t(k)]);
                    return keyText.join(QStringLiteral(" / "));
                };
                const auto first = std::lower_bound(byKey.begin(), byKey.end(), key,
                                                    [&](uint32_t a, uint64_t k) { return t.Rows[a].Key < k; });
                const auto last = std::upper_bound(first, byKey.end(), key,
                                                   [&](uint64_t k, uint32_t a) { return k < t.Rows[a].Key; });
                const std::pair range(first, last);
                // When one key is stored more than once, the stored rows take the unmatched logged
                // rows of that key in the order they are read.
                auto free = std::find_if(range.first, range.second, [&](uint32_t i) { return !matched[i]; });
                if (free == range.second) {
                    // A row the run did not write: one too many where it emptied
                    // the table or wrote this key already; another's otherwise.
                    if (t.Emptied || range.first != range.second) {
                        ++r.RowsRead;
                        differ({t.Name, keyDisplay(), QString(), QString(), QString(), kExtra});
                    }
                    continue;
                }
                ++r.RowsRead;
                matched[*free] = true;
                const TWrittenRowLog::TRow& row = t.Rows[*free];
                const std::vector<int>& shape = shapes[row.Shape];
                uint64_t digest = StoredValues::kDigestStart;
                for (const int j : shape)
                    StoredValues::Mix(digest, stored[size_t(j)]);
                // Only the columns of the row's own shape are mixed, in shape order, so a row that
                // matches is settled without comparing its columns one by one.
                if (digest != row.Digest) {
                    // Which columns, and what each was written with.
                    const std::vector<TBound> values = written.Values(row);
                    // When the logged values cannot be read back whole, the row is reported once,
                    // with the log's error text in place of the written value.
                    if (values.size() != shape.size()) {
                        differ({t.Name, keyDisplay(), QString(), written.Error(), QString(), kChanged});
                    } else {
                        for (size_t i = 0; i < shape.size(); ++i) {
                            const size_t j = size_t(shape[i]);
                            TCanonical w = StoredValues::FromBound(values[i], columnTypes[j]);
                            if (w.Kind == TCanonical::TKind::Unknown)
                                w = server.Reads(values[i], columnTypes[j]);
                            // A value that stays Unknown even after the server read it counts as
                            // equal only when the bound and stored values are both null. Otherwise
                            // it is reported with the bound value shown as it was given.
                            if (w.Kind == TCanonical::TKind::Unknown
                                    ? values[i].Kind == TBound::TKind::Null && stored[j].Kind == TCanonical::TKind::Null
                                    : w == stored[j])
                                continue;
                            if (keyText.isEmpty())
                                keyDisplay();
                            differ({t.Name, keyText.join(QStringLiteral(" / ")), columns[qsizetype(j)],
                                    w.Kind == TCanonical::TKind::Unknown ? StoredValues::Display(values[i])
                                                                         : StoredValues::Display(w, columnTypes[j]),
                                    StoredValues::Display(stored[j], columnTypes[j]), kChanged});
                        }
                    }
                }
                if (++done % kProgressEvery == 0 && shown) {
                    ui.SetGaugeProgress(int(std::min<qint64>(done, INT_MAX)));
                    ui.ProcessMessages();
                    ui.Stop().Check();
                }
            }
            q.Close();
            // Logged rows that no stored row claimed are missing. Their key text comes from the
            // bound values, found by each key column's place in the row's shape; a key column the
            // shape lacks is left out of the text.
            for (size_t i = 0; i < t.Rows.size(); ++i) {
                if (matched[i])
                    continue;
                const std::vector<TBound> values = written.Values(t.Rows[i]);
                QStringList keyText;
                for (qsizetype k = 0; k < t.Key.size(); ++k) {
                    const int at = int(t.Shapes[t.Rows[i].Shape].indexOf(t.Key[k]));
                    if (at >= 0 && size_t(at) < values.size())
                        keyText << StoredValues::Display(
                            StoredValues::FromBound(values[size_t(at)], columnTypes[size_t(k)]),
                            columnTypes[size_t(k)]);
                }
                differ({t.Name, keyText.join(QStringLiteral(" / ")), QString(), QString(), QString(), kMissing});
            }
        }
        // readerTransaction may never have started when reader was not used, hence the check
        // before each commit.
        for (TIBTransaction* used : {&transaction, &readerTransaction})
            if (used->InTransaction())
                used->Commit();
        // Done is set only after every table is read and committed. An exception leaves Done
        // false, with its message in Failure and the counts gathered so far kept.
        r.Done = true;
    } catch (const std::exception& e) {
        r.Failure = ExceptionMessage(e);
    }
    // A failure to close the CSV is reported only when the read-back itself succeeded, so an
    // earlier Failure is kept. The CSV's creation error, by contrast, is written to Failure
    // whatever Done says.
    if (csv) {
        if (csv->Close())
            r.File = csv->FileName();
        else if (r.Done)
            r.Failure = csv->Error();
    } else if (!csvError.isEmpty()) {
        r.Failure = csvError;
    }
    if (shown) {
        ui.SetGaugeProgress(0);
        ui.SetLabelCaption(QString());
    }
    // The time taken covers the whole call, the CSV's closing included.
    r.Seconds = double(clock.nsecsElapsed()) / 1e9;
    return r;
}
