#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "base/RowsToDelete.h"
#include "base/RunSpeedups.h"
#include "base/StringList.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

class TRowsToDeleteFinder;

// Performs one conversion run: the destination transaction around it, the
// driver of each ticked table in the fixed order, the outcome in a message box.
class TClassesConversaoController {
public:
    // What a run is asked to do, as the parameter list says it.
    struct TOpcoesDaConversao {
        QStringList Tabelas;           // parameter names of the tables to convert (CLIENTES, ...)
        bool PularRejeitados = false;  // PULAR REJEITADOS=S
        bool Simulacao = false;        // SIMULACAO=S
        TSpeedupSettings Aceleracoes;  // the program's unless given
    };

    TClassesConversaoController();  // the program's drivers
    explicit TClassesConversaoController(std::vector<TConversionDriver> drivers);

    // Once the checks have passed and before the first table is emptied:
    // given the destination rows the run will delete that no source row
    // writes again, answers nothing to go on, or why the run does not start.
    // Then nothing is changed, and no message box is shown: the caller says it.
    using TAntesDeEsvaziar = std::function<std::optional<QString>(const TRowsToDelete& apagadas)>;
    void SetAntesDeEsvaziar(TAntesDeEsvaziar antes) { FAntesDeEsvaziar = std::move(antes); }

    // After the run's last commit, before its closing message: a line the
    // message adds (what reading the rows back found), and whether that makes
    // the message a warning.
    struct TConferencia {
        QString Linha;
        bool Aviso = false;
    };
    using TDepoisDeConfirmar = std::function<TConferencia()>;
    void SetDepoisDeConfirmar(TDepoisDeConfirmar depois) { FDepoisDeConfirmar = std::move(depois); }

    // True when the run ended with the commit and the success message, false
    // when it ended in the error branch. The source transaction is used, never
    // ended. Ajustes: how the run trades work for speed (the program's
    // defaults unless given). The parameter list is read once, into the
    // options of the run below.
    bool FEfetuaConversao(const TStringList& MParams, TIBDatabase& BDOrigem, TIBTransaction& TransacaoOrigem,
                          TIBDatabase& BDDestino, TIBTransaction& Transacao, ConversionUi& ui,
                          const TSpeedupSettings& Ajustes = {});
    bool FEfetuaConversao(const TOpcoesDaConversao& Opcoes, TIBDatabase& BDOrigem, TIBTransaction& TransacaoOrigem,
                          TIBDatabase& BDDestino, TIBTransaction& Transacao, ConversionUi& ui);
    // The options a parameter list gives: a table is asked for with "NAME=S".
    TOpcoesDaConversao Opcoes(const TStringList& MParams) const;

    // Parameter names of the tables this program converts, in run order.
    static QStringList TabelasDisponiveis();
    // The parameter that, with the value "S", makes the run leave out a row
    // whose writes the destination refuses (undone, and listed in the run's
    // report with the server's message) instead of ending there.
    static const QString PularRejeitados;
    // The parameter that, with the value "S", says the run converts a copy
    // of the destination: its closing message says the destination was not changed.
    static const QString Simulacao;
    // The one registration of the program's table conversions, in run order:
    // the command line's table names and the window's boxes come from here too.
    static const std::vector<TConversionDriver>& DriversDoPrograma();

private:
    // Before anything is emptied: the source can be attached and has every
    // table and column the ticked drivers read; the destination has every
    // table they write, every column a run may name, and accepts their fixed
    // statements.
    void PVerificaBancos(const std::vector<const TConversionDriver*>& selecionados, TIBDatabase& BDOrigem,
                         TIBDatabase& BDDestino, ConversionUi& ui);
    // Before anything is emptied: no two source rows of a ticked table become
    // the same destination key. Refuses naming every colliding group. The
    // keys the source rows become go to soNoDestino.
    void PVerificaChaves(const std::vector<const TConversionDriver*>& selecionados, TIBDatabase& BDOrigem,
                         TIBDatabase& BDDestino, ConversionUi& ui, TRunSpeedups& aceleracoes,
                         TRowsToDeleteFinder& soNoDestino);

    // One per table: creates its driver, runs it, releases it.
    static void PConverteClientes(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                  TRunSpeedups& aceleracoes);
    static void PConverteFornecedores(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                      TRunSpeedups& aceleracoes);
    static void PConverteGruposProdutos(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                        TRunSpeedups& aceleracoes);
    static void PConverteProdutos(TIBDatabase& BDOrigem, TIBDatabase& BDVantoro, ConversionUi& ui,
                                  TRunSpeedups& aceleracoes);

    std::vector<TConversionDriver> FDrivers;
    TAntesDeEsvaziar FAntesDeEsvaziar;
    TDepoisDeConfirmar FDepoisDeConfirmar;
};
