/*
 * Builds the common base of the record converters. The constructor ties two queries to the
 * destination connection. The transaction helpers start, commit or roll back only when the
 * transaction's state calls for it. Two helpers empty a table and commit, and one shared routine
 * switches the PRODUTO_BI0 trigger, showing any failure in a message box. The run's speedups are
 * borrowed when given; otherwise the object creates its own on first use and owns them.
 */
#include "base/classConversao.h"

#include "base/RunSpeedups.h"

// Both queries are created on cBanco, so every statement they run goes through that connection.
// aceleracoes may be null, in which case Aceleracoes() builds the object's own on its first call.
TConversao::TConversao(TIBDatabase& cBanco, ConversionUi& ui, TRunSpeedups* aceleracoes)
    : QDestino(std::make_unique<TIBQuery>(&cBanco)),
      QAuxiliar(std::make_unique<TIBQuery>(&cBanco)),
      cnBanco(cBanco),
      Ui(ui),
      FAceleracoes(aceleracoes)
{
}

TConversao::~TConversao() = default;

TRunSpeedups& TConversao::Aceleracoes()
{
    // Made only once: after the first call FAceleracoes points at the owned object, which lives as
    // long as this converter.
    if (!FAceleracoes) {
        FAceleracoesProprias = std::make_unique<TRunSpeedups>();
        FAceleracoes = FAceleracoesProprias.get();
    }
    return *FAceleracoes;
}

void TConversao::PIniciaTransacao(TIBTransaction& Transacao)
{
    // Starting a transaction that is already active is avoided by checking its state first.
    if (!Transacao.InTransaction())
        Transacao.StartTransaction();
}

void TConversao::PConfirmaTransacao(TIBTransaction& Transacao)
{
    // With no active transaction there is nothing to commit, and the call does nothing.
    if (Transacao.InTransaction())
        Transacao.Commit();
}

void TConversao::PCancelaTransacao(TIBTransaction& Transacao)
{
    if (Transacao.InTransaction())
        Transacao.Rollback();
}

void TConversao::LimpaComCommit(const QString& SqlDelete)
{
    // Closing first lets the query take new text even if an earlier lookup left a result open on
    // it.
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlDelete);
    QAuxiliar->ExecSQL();
    QAuxiliar->Close();
    // This statement commits everything the connection's transaction holds, not only the delete
    // just run.
    QAuxiliar->SQL().SetText(QStringLiteral("Commit;"));
    QAuxiliar->ExecSQL();
}

void TConversao::PLimpaTabela(const QString& NomeTabela)
{
    try {
        // A local query leaves QDestino, QAuxiliar and any result open on them untouched.
        TIBQuery query(&cnBanco);
        query.SQL().SetText(QStringLiteral("DELETE FROM ") + NomeTabela);
        query.ExecSQL();
        query.SQL().SetText(QStringLiteral("COMMIT"));
        query.ExecSQL();
    } catch (const std::exception& e) {
        // Set on failure only; nothing in this file clears it again.
        ErroGravacao = true;
        const QString motivo = ExceptionMessage(e);
        Ui.ShowMessage(TMsgDlgType::mtError, QStringLiteral("Erro na Exclusão da tabela ") + NomeTabela + u'.' +
                                                 QChar(13) + motivo + QChar(13) +
                                                 QStringLiteral("Verifique se a tabela está em Transação."));
    }
}

void TConversao::TrocaTrigger(TIBDatabase& DbDestino, TIBTransaction& Transacao, const QString& Comando,
                              const QString& Mensagem)
{
    try {
        TIBQuery query(&DbDestino);
        // A transaction is opened here when none is active, so the caller need not start one.
        PIniciaTransacao(Transacao);
        query.SQL().Clear();
        query.SQL().Add(Comando);
        query.ExecSQL();
        PConfirmaTransacao(Transacao);
    } catch (const std::exception& e) {
        const QString motivo = ExceptionMessage(e);
        Ui.ShowMessage(TMsgDlgType::mtWarning, Mensagem + motivo);
        // The rollback has its own try, so a second failure stays silent after the warning already
        // shown; either way no exception leaves this method.
        try {
            PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // the box above already told the user what went wrong
        }
    }
}

void TConversao::DesativaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao)
{
    TrocaTrigger(DbDestino, Transacao, QStringLiteral("ALTER TRIGGER PRODUTO_BI0 INACTIVE"),
                 QStringLiteral("Erro ao desativar as Triggers: "));
}

void TConversao::AtivaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao)
{
    TrocaTrigger(DbDestino, Transacao, QStringLiteral("ALTER TRIGGER PRODUTO_BI0 ACTIVE"),
                 QStringLiteral("Erro ao ativar as Triggers: "));
}
