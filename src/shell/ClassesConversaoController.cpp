/*
 * Runs the chosen conversion drivers from a source database into a destination database inside one
 * destination transaction. FEfetuaConversao picks the drivers whose parameter is "S" in the
 * parameter list and checks both databases against their requirements through PVerificaBancos
 * before any driver runs. It then runs each chosen driver in the order of FDrivers and commits.
 * Any exception, whether from a check or from a driver, cancels the transaction and is shown to
 * the user. Each driver pairs a Run function with the source table, the source query, the
 * destination tables and the statements that the checks look at.
 */
#include "shell/ClassesConversaoController.h"

#include <QSet>
#include <memory>

#include "groups/GrupoProduto.h"
#include "groups/GruposProdutosController.h"
#include "db/IBQuery.h"
#include "base/classConversao.h"

namespace {

// Catalogue names are fixed-width and padded with blanks, so they are trimmed and upper-cased;
// callers then compare them with toUpper() of the required names.
QSet<QString> TableNames(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS"));
    q.Open();
    QSet<QString> names;
    for (; !q.Eof(); q.Next())
        names.insert(q.FieldByName(QStringLiteral("NOME")).AsString().trimmed().toUpper());
    q.Close();
    return names;
}

}  // namespace

// The second constructor lets a caller supply its own driver list, and FEfetuaConversao then
// selects from that list instead.
TClassesConversaoController::TClassesConversaoController() : FDrivers(DriversDoPrograma()) {}

TClassesConversaoController::TClassesConversaoController(std::vector<TConversionDriver> drivers)
    : FDrivers(std::move(drivers))
{
}

std::vector<TConversionDriver> TClassesConversaoController::DriversDoPrograma()
{
    // In run order: clients, suppliers, product groups, products.
    std::vector<TConversionDriver> drivers;

    // Param is the key that FEfetuaConversao looks up in the parameter list. Requirements are what
    // PVerificaBancos checks before the run. Run is what the controller calls afterwards with both
    // databases.
    TConversionDriver grupos;
    grupos.Param = QStringLiteral("GRUPOSPRODUTOS");
    grupos.Requirements.SourceTable = QStringLiteral("GRUPO_PRODUTOS");
    grupos.Requirements.SourceQuery = TClassPreencheDadosGruposProdutos::SqlBusca;
    grupos.Requirements.DestinationTables = {QStringLiteral("GRUPROD")};
    grupos.Requirements.DestinationStatements = {TConverteGruposProd::SqlInsert};
    grupos.Run = &TClassesConversaoController::PConverteGruposProdutos;
    drivers.push_back(std::move(grupos));

    return drivers;
}

void TClassesConversaoController::PConverteGruposProdutos(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro,
                                                          ConversionUi& ui)
{
    // A fresh filler object is made for each run and is destroyed when this returns, whether it
    // returns normally or through an exception.
    auto driver = std::make_unique<TClassPreencheDadosGruposProdutos>();
    driver->PreencheDadosGruposProdutos(BDOrigem, BDVantoro, ui);
}

QStringList TClassesConversaoController::TabelasDisponiveis()
{
    // The names come from DriversDoPrograma and not from FDrivers, so a controller built with
    // other drivers still lists the program's own.
    QStringList names;
    for (const auto& d : DriversDoPrograma())
        names << d.Param;
    return names;
}

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams, TIBDatabase& BDOrigem,
                                                   [[maybe_unused]] TIBTransaction& TransacaoOrigem,
                                                   TIBDatabase& BDDestino, TIBTransaction& Transacao,
                                                   ConversionUi& ui)
{
    bool result = false;
    TConversao conversao(BDDestino, ui);
    ui.SetGaugeProgress(0);
    // The transaction starts before selection and checks, so a failed check also goes through the
    // cancel branch below.
    conversao.PIniciaTransacao(Transacao);
    try {
        std::vector<const TConversionDriver*> selecionados;
        for (const auto& d : FDrivers)
            if (MParams.Values(d.Param) == QLatin1String("S"))
                selecionados.push_back(&d);
        // The checks come before any driver runs, so a missing table, a missing column or a
        // refused statement stops the run before any driver writes.
        PVerificaBancos(selecionados, BDOrigem, BDDestino);
        for (const TConversionDriver* d : selecionados)
            d->Run(BDOrigem, BDDestino, ui);
        conversao.PConfirmaTransacao(Transacao);
        ui.ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Conversão concluída com sucesso!"));
        result = true;
        ui.SetGaugeProgress(0);
    } catch (const std::exception& e) {
        try {
            // A failure while cancelling is swallowed so that the message shown is the run's own
            // error.
            conversao.PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // the run's own failure is what the user needs to read
        }
        ui.ShowMessage(TMsgDlgType::mtError,
                       QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ") + ExceptionMessage(e));
        ui.SetGaugeProgress(0);
        ui.SetGaugeMaxValue(0);
    }
    return result;
}

void TClassesConversaoController::PVerificaBancos(const std::vector<const TConversionDriver*>& selecionados,
                                                  TIBDatabase& BDOrigem, TIBDatabase& BDDestino)
{
    // With nothing selected there are no checks at all, not even of the source attachment.
    if (selecionados.empty())
        return;

    // Source: attached, every table there, every column the fixed queries read.
    if (BDOrigem.DatabaseName().trimmed().isEmpty())
        throw Exception(QStringLiteral(
            "Nenhum banco de dados de origem foi escolhido. Escolha o arquivo do sistema anterior "
            "(*.FDB) e tente de novo."));
    // Opens the source if it is not connected yet, and adds the file name to the open error.
    if (!BDOrigem.Connected()) {
        try {
            BDOrigem.Open();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("O banco de dados de origem \"%1\" não pôde ser aberto:\n%2")
                                .arg(BDOrigem.DatabaseName(), e.Message()));
        }
    }
    const QSet<QString> origem = TableNames(BDOrigem);
    for (const TConversionDriver* d : selecionados) {
        const TDriverRequirements& r = d->Requirements;
        // A driver with no source table skips every source check, its query included.
        if (r.SourceTable.isEmpty())
            continue;
        if (!origem.contains(r.SourceTable.toUpper()))
            throw Exception(QStringLiteral("A tabela %1 não existe no banco de dados de origem \"%2\".")
                                .arg(r.SourceTable, BDOrigem.DatabaseName()));
        if (!r.SourceQuery.isEmpty()) {
            TIBQuery q(&BDOrigem);
            q.SQL().SetText(r.SourceQuery);
            try {
                // Prepare compiles the fixed query without running it, so a column missing from
                // the source fails here with the server's message instead of in the middle of the
                // run.
                q.Prepare();
            } catch (const Exception& e) {
                throw Exception(
                    QStringLiteral("A tabela %1 do banco de dados de origem não tem as colunas que a conversão lê:\n%2")
                        .arg(r.SourceTable, e.Message()));
            }
        }
    }

    // Destination: every table written, and the fixed statements accepted.
    const QSet<QString> destino = TableNames(BDDestino);
    // Missing tables are gathered across all drivers, upper-cased and without repeats, and
    // reported in one message. One missing GRUPROD gives "a tabela GRUPROD"; two missing tables
    // give "as tabelas X, Y".
    QStringList faltando;
    for (const TConversionDriver* d : selecionados)
        for (const QString& t : d->Requirements.DestinationTables)
            if (!destino.contains(t.toUpper()) && !faltando.contains(t.toUpper()))
                faltando << t.toUpper();
    if (!faltando.isEmpty())
        throw Exception(QStringLiteral("O banco de dados de destino \"%1\" não tem %2 %3.")
                            .arg(BDDestino.DatabaseName(),
                                 faltando.size() == 1 ? QStringLiteral("a tabela") : QStringLiteral("as tabelas"),
                                 faltando.join(QStringLiteral(", "))));
    // Each fixed destination statement is prepared but not run, so a destination whose schema does
    // not fit fails before anything is written.
    for (const TConversionDriver* d : selecionados)
        for (const QString& statement : d->Requirements.DestinationStatements) {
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
