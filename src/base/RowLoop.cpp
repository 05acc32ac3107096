#include "base/RowLoop.h"

#include <ibase.h>

#include <exception>
#include <memory>

#include "base/ConversionUi.h"
#include "base/RunSpeedups.h"
#include "base/SourceRow.h"
#include "base/TextRules.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlParams.h"
#include "db/StatementValues.h"

TTextFitters DestinationFitters(TIBDatabase& destino, const TTextDestinations& destinos)
{
    QStringList tabelas;
    for (const TTextDestination& d : destinos)
        for (const QString& coluna : d.DestinationColumns)
            if (const QString tabela = coluna.section(u'.', 0, 0); !tabelas.contains(tabela))
                tabelas << tabela;
    TStatementValues nomes;
    nomes.AddText(QString());  // an IN list needs one item
    for (const QString& tabela : tabelas)
        nomes.AddText(tabela);

    // A transaction of its own: the run's transaction is the run's to start and end.
    TIBTransaction leitura(&destino);
    TIBQuery q(&destino);
    q.SetTransaction(&leitura);
    q.SQL().SetText(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) AS COLUNA, "
                                   "TRIM(CS.RDB$CHARACTER_SET_NAME) AS CONJUNTO FROM RDB$RELATION_FIELDS RF "
                                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                                   "WHERE F.RDB$CHARACTER_SET_ID > 1 AND RF.RDB$RELATION_NAME IN (%1)")
                        .arg(Markers(int(nomes.Size()))));
    q.Open(nomes);
    std::vector<std::pair<QString, TTextFitter>> conjuntos;  // columns of a set of their own
    for (; !q.Eof(); q.Next())
        conjuntos.emplace_back(q.Fields(0).AsString(), TTextFitter::ForCharacterSet(q.Fields(1).AsString()));
    q.Close();
    leitura.Commit();

    // Read after the query: it attaches the connection when it is not.
    const TTextFitter conexao = TTextFitter::ForCharacterSet(destino.CharacterSet().Name());
    TTextFitters fitters;
    fitters.Default = TTextFitter::Strictest(TTextFitter::ForCharacterSet(destino.DefaultCharacterSet()), conexao);
    for (const TTextDestination& d : destinos) {
        TTextFitter fitter = conexao;
        for (const QString& coluna : d.DestinationColumns) {
            TTextFitter daColuna = fitters.Default;
            for (const auto& [nome, conjunto] : conjuntos)
                if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
                    daColuna = conjunto;
            fitter = TTextFitter::Strictest(fitter, daColuna);
        }
        fitters.Columns.emplace_back(d.SourceColumn, fitter);
    }
    return fitters;
}

namespace {

// Which source row a failure belongs to, for the user who must fix it there.
QString OndeFalhou(const TSourceRow& row, const QString& tabela, const QString& chave, int n, int total)
{
    QString key;
    try {
        key = row.Key();
    } catch (const std::exception&) {
        // the row itself may be what failed; its number still says where
    }
    QString onde = QStringLiteral("\nNa tabela de origem %1, registro %2 de %3").arg(tabela).arg(n).arg(total);
    if (!chave.isEmpty() && !key.isNull())
        onde += QStringLiteral(" (%1 = %2)").arg(chave, key);
    return onde + u'.';
}

// A failure of the destination itself, or of the way to it, rather than its
// refusal of a row: it would meet every row after this one too.
bool DestinationFailed(const EDatabaseError& e)
{
    switch (e.ErrorCode()) {
    case 0:  // the access layer's own (not attached, ...)
    case isc_bad_db_handle:
    case isc_bad_trans_handle:
    case isc_io_error:  // a disk full, a file gone
    case isc_io_read_err:
    case isc_io_write_err:
    case isc_unavailable:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_cancelled:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown: return true;
    default: return false;
    }
}

// A source row's own writes inside a savepoint of the destination's current
// transaction, set after the row's lookups: a statement the destination
// refuses takes the row's earlier statements with it, and nothing before
// them. A row's savepoint replaces the last row's, so a row costs one
// prepared statement more.
class TRowSavepoint {
public:
    explicit TRowSavepoint(TIBDatabase& destino) : FMark(&destino), FUndo(&destino)
    {
        FMark.SQL().SetText(QStringLiteral("SAVEPOINT LINHA_DA_ORIGEM"));
        FUndo.SQL().SetText(QStringLiteral("ROLLBACK TO SAVEPOINT LINHA_DA_ORIGEM"));
    }

    std::optional<QString> Run(const std::function<void()>& write)
    {
        FMark.ExecSQL();
        try {
            write();
        } catch (const EDatabaseError& e) {
            if (DestinationFailed(e))
                throw;
            const std::exception_ptr refusal = std::current_exception();
            try {
                FUndo.ExecSQL();
            } catch (const std::exception&) {
                std::rethrow_exception(refusal);  // the row could not be undone: the run ends on its refusal
            }
            return e.Message();
        }
        return std::nullopt;
    }

private:
    TIBQuery FMark;
    TIBQuery FUndo;
};

}  // namespace

void PercorreRegistros(TIBQuery& qryBusca, const QString& tabela, const QString& chave,
                       const TTextDestinations& destinos, const QString& progressText, TIBDatabase& destino,
                       ConversionUi& ui, const std::function<void(TSourceRow&)>& converte)
{
    qryBusca.Last();
    ui.SetGaugeMaxValue(qryBusca.RecordCount());
    qryBusca.First();

    TRunJournal& journal = ui.Journal();
    journal.TableStarted(tabela);
    std::unique_ptr<TRowSavepoint> savepoint;
    TSourceRow row(qryBusca, tabela, chave, DestinationFitters(destino, destinos), journal);
    if (journal.SkipRejected()) {
        savepoint = std::make_unique<TRowSavepoint>(destino);
        row.SetWriteGuard([s = savepoint.get()](const std::function<void()>& write) { return s->Run(write); });
    }
    // The lookups journal what they create under the row being converted.
    struct TCurrentRow {
        TRunJournal& Journal;
        TCurrentRow(TRunJournal& journal, const TSourceRow& row) : Journal(journal) { Journal.SetCurrentRow(&row); }
        ~TCurrentRow() { Journal.SetCurrentRow(nullptr); }
    } currentRow(journal, row);
    // "Registro 30.000 de 30.000": the count is written once, the row's number on every row.
    const QString deTotal = QStringLiteral(" de ") + CountText(ui.GaugeMaxValue());
    for (int n = 1; !qryBusca.Eof(); ++n) {
        ui.SetLabelCaption(progressText + CountText(n) + deTotal);
        ui.ProcessMessages();
        // A stop asked for meanwhile (a button, Ctrl+C) ends the run before this row.
        if (ui.Stop().Requested())
            throw EStopRequested(ui.Stop().Message(QStringLiteral(" antes do registro %1 de %2 da tabela de origem %3")
                                                       .arg(n)
                                                       .arg(ui.GaugeMaxValue())
                                                       .arg(tabela)),
                                 tabela);
        row.MoveTo(n);
        journal.RowRead(tabela);
        try {
            converte(row);
        } catch (const EDatabaseError& e) {
            journal.RowFailed(tabela);
            throw EDatabaseError(e.Message() + OndeFalhou(row, tabela, chave, n, ui.GaugeMaxValue()), e.ErrorCode(),
                                 e.SqlCode(), e.SqlState());
        } catch (const Exception& e) {
            journal.RowFailed(tabela);
            throw Exception(e.Message() + OndeFalhou(row, tabela, chave, n, ui.GaugeMaxValue()));
        }
        if (!row.Skipped())
            row.Written();
        qryBusca.Next();
        ui.AddGaugeProgress(1);
    }
    journal.TableFinished(tabela);

    ui.SetLabelCaption(QString());
    ui.SetGaugeProgress(0);
    ui.SetGaugeMaxValue(0);
}

void PercorreChaves(TIBDatabase& origem, const QString& sqlBusca, const QString& tabela, const QString& chave,
                    const TTextDestinations& destinos, TIBDatabase& destino, ConversionUi& ui,
                    TRunSpeedups& aceleracoes, const TRowKey& chaveDestino, const TKeyVisitor& visita)
{
    TIBQuery qryBusca(&origem);
    aceleracoes.OpenSource(qryBusca, sqlBusca);
    {
        // Fitted texts are journaled by the run itself, not by this pass.
        TRunJournal semRelatorio;
        TSourceRow row(qryBusca, tabela, chave, DestinationFitters(destino, destinos), semRelatorio);
        for (int n = 1; !qryBusca.Eof(); ++n) {
            if (n % 1024 == 0)
                ui.ProcessMessages();  // a large source takes a while: the window stays painted
            ui.Stop().Check();
            row.MoveTo(n);
            if (const auto key = chaveDestino(row))
                visita(row, *key);
            qryBusca.Next();
        }
    }
    // The rows read here are the ones the run converts: its driver takes them
    // instead of reading the source again.
    aceleracoes.KeepSource(qryBusca);
}
