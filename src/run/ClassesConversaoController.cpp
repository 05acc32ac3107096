/*
 * Runs a conversion made of table drivers (TConversionDriver) from a source database to a
 * destination database, both read through their system tables. DriversDoPrograma lists the
 * program's four drivers in run order, and FEfetuaConversao keeps those the options select. It
 * applies per-run access settings to both connections and checks both databases (PVerificaBancos)
 * and the source keys (PVerificaChaves). It lets the optional FAntesDeEsvaziar hook refuse the run
 * after seeing the rows that only the destination has, then calls each driver's Run inside the
 * destination transaction and commits. A stop or failure rolls back, and the journal and the
 * message shown through ui report what each table holds.
 */
#include "run/ClassesConversaoController.h"

#include <QSet>
#include <algorithm>
#include <memory>

#include "db/StatementValues.h"

#include "base/RowLoop.h"
#include "base/SourceRow.h"
#include "base/classConversao.h"
#include "clients/ClientesController.h"
#include "db/IBQuery.h"
#include "groups/GrupoProduto.h"
#include "groups/GruposProdutosController.h"
#include "products/ProdutosController.h"
#include "run/KeyCollisions.h"
#include "run/RowsToDeleteFinder.h"
#include "suppliers/FornecedoresController.h"

namespace {

// Names of the tables and views of a database, as stored (unquoted names in upper case).
QStringList TableNames(TIBDatabase& db)
{
    TIBQuery q(&db);
    // System-table names are fixed-width and padded with blanks, hence the trim below, so
    // contains() with a plain name can match.
    q.SQL().SetText(QStringLiteral("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS"));
    q.Open();
    QStringList names;
    for (; !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("NOME")).AsString().trimmed();
    q.Close();
    return names;
}

// Column names of one table, as stored.
QSet<QString> ColumnNames(TIBDatabase& db, const QString& table)
{
    TIBQuery q(&db);
    q.SQL().SetText(
        QStringLiteral("SELECT RDB$FIELD_NAME AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"));
    // Bound as a parameter and compared as stored, so callers pass the name through Stored first.
    TStatementValues nome;
    nome.AddText(table);
    q.Open(nome);
    QSet<QString> names;
    for (; !q.Eof(); q.Next())
        names.insert(q.FieldByName(QStringLiteral("NOME")).AsString().trimmed());
    q.Close();
    return names;
}

// The statements name tables and columns without quotes, which the database
// reads in upper case; a name created between quotes in other letters is
// another name.
QString Stored(const QString& name)
{
    // For example, "produtos" becomes "PRODUTOS", the form both system-table lookups compare
    // against.
    return name.toUpper();
}

// After a stop or a failure: what each table asked for holds now, in the
// destination rolled back to its last commit.
QString EstadoDasTabelas(const std::vector<const TConversionDriver*>& selecionados, const TRunJournal& journal)
{
    // Pairs of driver name and source table, in run order, for the journal to describe.
    std::vector<std::pair<QString, QString>> tabelas;
    for (const TConversionDriver* d : selecionados)
        tabelas.emplace_back(d->Name, d->Requirements.SourceTable);
    return (QStringList{QStringLiteral("O que a conversão gravou depois do último ponto confirmado foi desfeito. "
                                       "Como ficou cada tabela:")} +
            journal.TableStates(tabelas))
        .join(u'\n');
}

QString JoinNames(const QStringList& names)
{
    // {"A"} gives "A" and an empty list gives ""; {"A","B","C"} gives "A, B e C".
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

}  // namespace

// Read from the parameters by Opcoes, like each driver's Param; only the value "S" turns either
// on.
const QString TClassesConversaoController::PularRejeitados = QStringLiteral("PULAR REJEITADOS");
const QString TClassesConversaoController::Simulacao = QStringLiteral("SIMULACAO");

TClassesConversaoController::TClassesConversaoController() : FDrivers(DriversDoPrograma()) {}

// Runs with the given drivers instead of the program's list; FDrivers decides what Opcoes and
// FEfetuaConversao can select.
TClassesConversaoController::TClassesConversaoController(std::vector<TConversionDriver> drivers)
    : FDrivers(std::move(drivers))
{
}

const std::vector<TConversionDriver>& TClassesConversaoController::DriversDoPrograma()
{
    // A static local, built once on the first call. Run is attached here because the Descricao
    // methods leave it unset.
    static const std::vector<TConversionDriver> drivers = [] {
        // In run order: clients, suppliers, product groups, products.
        std::vector<TConversionDriver> d;
        d.push_back(TClientesController::Descricao());
        d.back().Run = &TClassesConversaoController::PConverteClientes;
        d.push_back(TFornecedoresController::Descricao());
        d.back().Run = &TClassesConversaoController::PConverteFornecedores;
        d.push_back(TClassPreencheDadosGruposProdutos::Descricao());
        d.back().Run = &TClassesConversaoController::PConverteGruposProdutos;
        d.push_back(TProdutosController::Descricao());
        d.back().Run = &TClassesConversaoController::PConverteProdutos;
        return d;
    }();
    return drivers;
}

namespace {

// Creates the driver, runs its conversion, releases it.
template <typename TDriver>
void ConverteCom(void (TDriver::*converte)(TIBDatabase&, TIBDatabase&, ConversionUi&, TRunSpeedups&),
                 TIBDatabase& origem, TIBDatabase& destino, ConversionUi& ui, TRunSpeedups& aceleracoes)
{
    // A fresh driver object exists only for this one conversion call and is released when it
    // returns or throws.
    auto driver = std::make_unique<TDriver>();
    (driver.get()->*converte)(origem, destino, ui, aceleracoes);
}

}  // namespace

void TClassesConversaoController::PConverteClientes(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                                    TRunSpeedups& aceleracoes)
{
    ConverteCom(&TClientesController::PreencheDadosClientes, BDOrigem, BDVantoro, ui, aceleracoes);
}

void TClassesConversaoController::PConverteFornecedores(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                                        TRunSpeedups& aceleracoes)
{
    ConverteCom(&TFornecedoresController::PreencheConverteFornecedores, BDOrigem, BDVantoro, ui, aceleracoes);
}

void TClassesConversaoController::PConverteGruposProdutos(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro,
                                                          ConversionUi& ui, TRunSpeedups& aceleracoes)
{
    ConverteCom(&TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos, BDOrigem, BDVantoro, ui, aceleracoes);
}

void TClassesConversaoController::PConverteProdutos(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                                    TRunSpeedups& aceleracoes)
{
    ConverteCom(&TProdutosController::PreencheDadosProdutos, BDOrigem, BDVantoro, ui, aceleracoes);
}

QStringList TClassesConversaoController::TabelasDisponiveis()
{
    // Lists the program's drivers, not FDrivers, so it can be static.
    QStringList names;
    for (const auto& d : DriversDoPrograma())
        names << d.Param;
    return names;
}

TClassesConversaoController::TOpcoesDaConversao TClassesConversaoController::Opcoes(const TStringList& MParams) const
{
    TOpcoesDaConversao opcoes;
    // Only an exact "S" selects a table; "s" or "1" leave it out. The names follow FDrivers order.
    for (const auto& d : FDrivers)
        if (MParams.Values(d.Param) == QLatin1String("S"))
            opcoes.Tabelas << d.Param;
    opcoes.PularRejeitados = MParams.Values(PularRejeitados) == QLatin1String("S");
    opcoes.Simulacao = MParams.Values(Simulacao) == QLatin1String("S");
    return opcoes;
}

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams, TIBDatabase& BDOrigem,
                                                   TIBTransaction& TransacaoOrigem, TIBDatabase& BDDestino,
                                                   TIBTransaction& Transacao, ConversionUi& ui,
                                                   const TSpeedupSettings& Ajustes)
{
    TOpcoesDaConversao opcoes = Opcoes(MParams);
    // The settings given here replace whatever Opcoes would have put in Aceleracoes.
    opcoes.Aceleracoes = Ajustes;
    return FEfetuaConversao(opcoes, BDOrigem, TransacaoOrigem, BDDestino, Transacao, ui);
}

bool TClassesConversaoController::FEfetuaConversao(const TOpcoesDaConversao& Opcoes, TIBDatabase& BDOrigem,
                                                   [[maybe_unused]] TIBTransaction& TransacaoOrigem,
                                                   TIBDatabase& BDDestino, TIBTransaction& Transacao, ConversionUi& ui)
{
    // Selected in FDrivers order, not in the order of Opcoes.Tabelas; names that match no driver's
    // Param are ignored.
    std::vector<const TConversionDriver*> selecionados;
    for (const auto& d : FDrivers)
        if (Opcoes.Tabelas.contains(d.Param))
            selecionados.push_back(&d);
    // What the run keeps to ask the databases less, for this run only; the
    // tables it writes are those its drivers register.
    QStringList gravadas;
    // Upper-cased and kept once each, so two drivers writing the same table list it once.
    for (const TConversionDriver* d : selecionados)
        for (const TDestinationTable& t : d->Requirements.DestinationTables)
            if (!gravadas.contains(t.Name.toUpper()))
                gravadas << t.Name.toUpper();
    TRunSpeedups aceleracoes(Opcoes.Aceleracoes, gravadas);
    // The access layer's part goes with both connections for this run only.
    struct TAjustesDaConversao {
        TIBDatabase& Banco;
        TAccessSettings Antes;
        // Saves a connection's settings and restores them in the destructor, so any return or
        // exception leaves both connections as they were; noDestino is restored before naOrigem.
        TAjustesDaConversao(TIBDatabase& banco, const TAccessSettings& ajustes) : Banco(banco), Antes(banco.Settings())
        {
            Banco.SetSettings(ajustes);
        }
        ~TAjustesDaConversao() { Banco.SetSettings(Antes); }
    } naOrigem(BDOrigem, Opcoes.Aceleracoes), noDestino(BDDestino, Opcoes.Aceleracoes);
    bool result = false;
    // Cleared first so the report covers this run only.
    ui.Journal().Clear();
    // What the destination commits, the journal keeps; what it rolls back, the journal takes back.
    struct TOuveConfirmacoes {
        std::vector<TIBTransaction*> Transacoes;
        // Listens on the run's transaction and on the destination's default transaction when that
        // is a different one, so a commit through either marks the journal; the destructor removes
        // both listeners before the journal reference could outlive this call.
        TOuveConfirmacoes(TIBTransaction& transacao, TIBDatabase& destino, TRunJournal& journal)
        {
            Transacoes.push_back(&transacao);
            if (TIBTransaction* padrao = destino.DefaultTransaction(); padrao && padrao != &transacao)
                Transacoes.push_back(padrao);
            for (TIBTransaction* t : Transacoes)
                t->SetCommitListener([&journal] { journal.Committed(); });
        }
        ~TOuveConfirmacoes()
        {
            for (TIBTransaction* t : Transacoes)
                t->SetCommitListener(nullptr);
        }
    };
    // Optional so that commits start reaching the journal only once the run begins to write.
    std::optional<TOuveConfirmacoes> ouveConfirmacoes;
    ui.Journal().SetSkipRejected(Opcoes.PularRejeitados);
    TConversao conversao(BDDestino, ui);
    ui.SetGaugeProgress(0);
    // Started before the checks; a refusal cancels it below without writing.
    conversao.PIniciaTransacao(Transacao);
    if (BDDestino.Connected()) {
        // "NONE" means no declared character set; the connection's set name is then recorded, with
        // the flag false.
        const bool declarado = BDDestino.DefaultCharacterSet() != QLatin1String("NONE");
        ui.Journal().SetTextCharacterSet(declarado ? BDDestino.DefaultCharacterSet() : BDDestino.CharacterSet().Name(),
                                         declarado);
    }
    const bool simulacao = Opcoes.Simulacao;
    // Until the first table is emptied, a failure leaves the destination as it was.
    bool esvaziou = false;
    try {
        // A stop requested before the run starts is caught below with nothing emptied.
        ui.Stop().Check();
        PVerificaBancos(selecionados, BDOrigem, BDDestino, ui);
        TRowsToDeleteFinder soNoDestino;
        // Besides throwing on collisions, it hands each driver's key hashes to soNoDestino, which
        // Find then uses.
        PVerificaChaves(selecionados, BDOrigem, BDDestino, ui, aceleracoes, soNoDestino);
        std::optional<QString> recusa;
        if (!selecionados.empty()) {
            const TRowsToDelete apagadas = soNoDestino.Find(BDDestino, ui);
            // The hook sees the destination rows the run would delete; a returned text refuses the
            // run with that text.
            if (FAntesDeEsvaziar)
                recusa = FAntesDeEsvaziar(apagadas);
            // Listed in full for the report also when the run does not start.
            if (!apagadas.Empty())
                soNoDestino.Journal(BDDestino, ui);
        }
        if (recusa) {
            conversao.PCancelaTransacao(Transacao);
            ui.Journal().RunRefused(*recusa);
            ui.SetGaugeProgress(0);
            return false;
        }
        // From here the run writes: what the destination commits, the journal keeps.
        ouveConfirmacoes.emplace(Transacao, BDDestino, ui.Journal());
        for (const TConversionDriver* d : selecionados) {
            ui.Stop().Check();
            // Set before Run because a driver empties its tables first, so a failure inside the
            // first driver already counts as after emptying.
            esvaziou = true;
            d->Run(BDOrigem, BDDestino, ui, aceleracoes);
        }
        // The final commit; commits made earlier during the run also reach the journal through the
        // listener.
        conversao.PConfirmaTransacao(Transacao);
        // Without the hook, a default TConferencia is used, whose empty Linha adds nothing to the
        // message.
        const TConferencia conferencia = FDepoisDeConfirmar ? FDepoisDeConfirmar() : TConferencia{};
        QString sucesso = simulacao ? QStringLiteral("Simulação concluída: o destino não foi alterado.")
                                    : QStringLiteral("Conversão concluída com sucesso!");
        if (const int recusadas = ui.Journal().RejectedTotal())
            sucesso +=
                u'\n' + (recusadas == 1 ? QStringLiteral("Uma linha que o banco de dados de destino recusou não foi "
                                                         "gravada: ela está no relatório da conversão "
                                                         "(linhas-nao-gravadas.csv), com a mensagem do destino.")
                                        : QStringLiteral("%1 linhas que o banco de dados de destino recusou não "
                                                         "foram gravadas: elas estão no relatório da conversão "
                                                         "(linhas-nao-gravadas.csv), com a mensagem do destino.")
                                              .arg(recusadas));
        if (!conferencia.Linha.isEmpty())
            sucesso += u'\n' + conferencia.Linha;
        ui.Journal().RunEnded(true, sucesso);
        ui.ShowMessage(conferencia.Aviso ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, sucesso);
        result = true;
        ui.SetGaugeProgress(0);
    } catch (const std::exception& e) {
        try {
            // The journal records the rollback below even when cancelling throws.
            conversao.PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // the run's own failure is what the user needs to read
        }
        ui.Journal().RolledBack();
        QString erro;
        const auto* parada = dynamic_cast<const EStopRequested*>(&e);
        // A stop is recognised by an EStopRequested or by the stop flag set when another exception
        // arose; in the latter case the message is the stop text followed by that exception's
        // text.
        if (parada || ui.Stop().Requested()) {
            // The user stopped it: said as such, with what each table holds
            // now and how to get the destination back.
            erro = parada ? parada->Message() : ui.Stop().Message() + u'\n' + ExceptionMessage(e);
            if (!ui.Journal().AnyCommitted())
                erro += QStringLiteral(" Nada foi alterado no destino.");
        } else {
            erro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ") + ExceptionMessage(e);
        }
        // Stopped or failed once tables were emptied: what each holds now and
        // how to get the destination back.
        if (esvaziou && ui.Journal().AnyCommitted()) {
            erro += u'\n' + EstadoDasTabelas(selecionados, ui.Journal());
            if (!ui.Journal().RestoreNote().isEmpty())
                erro += u'\n' + ui.Journal().RestoreNote();
        }
        // A failure before any driver ran that is not a stop, such as a missing table, is
        // journaled as a refusal. The text is checked so "Nada foi alterado" is not said twice,
        // since some check messages already include it.
        if (!esvaziou && !parada && !ui.Stop().Requested()) {
            // A check refused the run: nothing was emptied or written.
            if (!erro.contains(QStringLiteral("Nada foi alterado")))
                erro += QStringLiteral("\nNada foi alterado no destino.");
            ui.Journal().RunRefused(erro);
        } else {
            ui.Journal().RunEnded(false, erro);
        }
        ui.ShowMessage(TMsgDlgType::mtError, erro);
        ui.SetGaugeProgress(0);
        ui.SetGaugeMaxValue(0);
    }
    return result;
}

void TClassesConversaoController::PVerificaBancos(const std::vector<const TConversionDriver*>& selecionados,
                                                  TIBDatabase& BDOrigem, TIBDatabase& BDDestino, ConversionUi& ui)
{
    // With nothing selected, not even the source file is checked.
    if (selecionados.empty())
        return;

    // Source: attached, every table there, every column the fixed queries read.
    if (BDOrigem.DatabaseName().trimmed().isEmpty())
        throw Exception(
            QStringLiteral("Nenhum banco de dados de origem foi escolhido. Escolha o arquivo do sistema anterior "
                           "(*.FDB) e tente de novo."));
    // An unconnected source is opened here, and an opening error is rethrown with the file name.
    if (!BDOrigem.Connected()) {
        try {
            BDOrigem.Open();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("O banco de dados de origem \"%1\" não pôde ser aberto:\n%2")
                                .arg(BDOrigem.DatabaseName(), e.Message()));
        }
    }
    const QStringList origem = TableNames(BDOrigem);
    for (const TConversionDriver* d : selecionados) {
        const TDriverRequirements& r = d->Requirements;
        if (r.SourceTable.isEmpty())
            continue;
        // A table created in quotes with lowercase letters is reported apart from a table that is
        // simply absent.
        if (!origem.contains(Stored(r.SourceTable))) {
            for (const QString& name : origem)
                if (name.compare(r.SourceTable, Qt::CaseInsensitive) == 0)
                    throw Exception(
                        QStringLiteral("A tabela %1 não existe no banco de dados de origem \"%2\". Há uma tabela "
                                       "chamada \"%3\", com letras minúsculas no nome (criada entre aspas), que a "
                                       "conversão não lê: ela procura %1, em maiúsculas.")
                            .arg(Stored(r.SourceTable), BDOrigem.DatabaseName(), name));
            throw Exception(QStringLiteral("A tabela %1 não existe no banco de dados de origem \"%2\".")
                                .arg(Stored(r.SourceTable), BDOrigem.DatabaseName()));
        }
        // Prepare checks that the columns exist without reading any rows.
        if (!r.SourceQuery.isEmpty()) {
            TIBQuery q(&BDOrigem);
            q.SQL().SetText(r.SourceQuery);
            try {
                q.Prepare();
            } catch (const Exception& e) {
                throw Exception(
                    QStringLiteral("A tabela %1 do banco de dados de origem não tem as colunas que a conversão lê:\n%2")
                        .arg(Stored(r.SourceTable), e.Message()));
            }
        }
    }

    // Destination: every table written, with every column the run may name,
    // and the statements accepted as they will be sent.
    const QStringList destino = TableNames(BDDestino);
    // Missing tables from every driver are gathered before throwing, so one message names all of
    // them.
    QStringList faltando;
    for (const TConversionDriver* d : selecionados)
        for (const TDestinationTable& t : d->Requirements.DestinationTables)
            if (!destino.contains(Stored(t.Name)) && !faltando.contains(Stored(t.Name)))
                faltando << Stored(t.Name);
    if (!faltando.isEmpty())
        throw Exception(QStringLiteral("O banco de dados de destino \"%1\" não tem %2 %3.")
                            .arg(BDDestino.DatabaseName(),
                                 faltando.size() == 1 ? QStringLiteral("a tabela") : QStringLiteral("as tabelas"),
                                 JoinNames(faltando)));
    for (const TConversionDriver* d : selecionados)
        for (const TDestinationTable& t : d->Requirements.DestinationTables) {
            const QSet<QString> colunas = ColumnNames(BDDestino, Stored(t.Name));
            QStringList semColuna;
            // Only columns marked Required are checked.
            for (const TDestinationColumn& c : t.Columns)
                if (c.Required && !colunas.contains(Stored(c.Name)) && !semColuna.contains(Stored(c.Name)))
                    semColuna << Stored(c.Name);
            if (!semColuna.isEmpty())
                throw Exception(
                    QStringLiteral("A tabela %1 do banco de dados de destino \"%2\" não tem %3 %4, "
                                   "que a conversão grava. Nada foi alterado.")
                        .arg(Stored(t.Name), BDDestino.DatabaseName(),
                             semColuna.size() == 1 ? QStringLiteral("a coluna") : QStringLiteral("as colunas"),
                             JoinNames(semColuna)));
        }
    // Prepared, not executed, so even the emptying statements change nothing here.
    for (const TConversionDriver* d : selecionados) {
        if (!d->Requirements.DestinationStatements)
            continue;
        for (const QString& statement : d->Requirements.DestinationStatements(BDDestino, ui)) {
            TIBQuery q(&BDDestino);
            q.SQL().SetText(statement);
            try {
                q.Prepare();
            } catch (const Exception& e) {
                throw Exception(QStringLiteral("O banco de dados de destino não aceita o que a conversão grava:\n%1")
                                    .arg(e.Message()));
            }
        }
    }
}

// Two passes over each driver's source: the first adds every key; the second, run only when the
// first finds suspects, collects rows and source keys. Drivers without KeyOf are skipped and give
// soNoDestino no hashes.
void TClassesConversaoController::PVerificaChaves(const std::vector<const TConversionDriver*>& selecionados,
                                                  TIBDatabase& BDOrigem, TIBDatabase& BDDestino, ConversionUi& ui,
                                                  TRunSpeedups& aceleracoes, TRowsToDeleteFinder& soNoDestino)
{
    QStringList colisoes;
    for (const TConversionDriver* d : selecionados) {
        const TDriverKeys& chaves = d->Keys;
        if (!chaves.KeyOf)
            continue;
        const QString& origem = d->Requirements.SourceTable;
        // KeyOf is called afresh on each pass, so each pass gets its own key function.
        auto percorre = [&](const TKeyVisitor& visita) {
            PercorreChaves(BDOrigem, d->Requirements.SourceQuery, origem, chaves.SourceColumn,
                           d->Requirements.TextDestinations, BDDestino, ui, aceleracoes, chaves.KeyOf(BDDestino, ui),
                           visita);
        };
        TKeyCollisions colisao;
        percorre([&](const TSourceRow&, const QString& key) { colisao.Add(key); });
        const bool suspeitas = colisao.Suspects();
        // The hashes go to soNoDestino whether or not there are suspects.
        soNoDestino.Add(*d, colisao.TakeHashes());
        if (!suspeitas)
            continue;
        percorre([&](const TSourceRow& row, const QString& key) { colisao.AddRow(key, row.Number(), row.Key()); });
        for (const TKeyCollisions::TGroup& g : colisao.Groups()) {
            QStringList registros;
            for (const TKeyCollisions::TSourceRowKey& r : g.Rows) {
                // For example, "registro 12 (CODIGO = 0001234)".
                registros << QStringLiteral("registro %1 (%2 = %3)").arg(r.Row).arg(chaves.SourceColumn, r.SourceKey);
                ui.Journal().KeyCollision(origem, r.Row, r.SourceKey, chaves.DestinationTable, g.Key);
            }
            colisoes << QStringLiteral("%1.%2 \"%3\" (tabela de origem %4): %5")
                            .arg(chaves.DestinationTable, chaves.Column, g.Key, origem,
                                 registros.join(QStringLiteral(", ")));
        }
    }
    // Collisions from every driver are gathered before one throw. FEfetuaConversao catches it with
    // nothing emptied and journals it as a refusal.
    if (!colisoes.isEmpty())
        throw Exception(
            QStringLiteral("Registros diferentes da origem ficariam com o mesmo código no destino, que não aceita "
                           "códigos repetidos: os códigos são cortados e completados com zeros na conversão. Nada foi "
                           "alterado no destino. Corrija estes códigos na origem e converta de novo:\n") +
            colisoes.join(u'\n'));
}
