#pragma once

#include <QString>
#include <QStringList>

#include "base/TableColumns.h"
#include "base/classConversao.h"

// One client on its way into CLIENTE. Every text is cleaned as it is set
// (double quotes cut out, masks stripped, codes zero-padded, names upper-cased
// and freed of accents, values cut to their column); ExecutaSql writes the
// row, its values bound to the statement of its shape, and resets the record.
class TConverteCliente : public TConversao {
public:
    TConverteCliente(TIBDatabase& cBanco, ConversionUi& ui);

    // CLIENTE's columns, in the order the insert names them; the update
    // names the same but the code.
    static const TTableColumns<TConverteCliente>& Colunas();
    // CLIENTE as the insert writes it: every column, with the most characters each setter leaves.
    static TDestinationTable Tabela();
    // The insert of every column a run may name, with a record whose dates are
    // filled, for the destination to check before a run.
    static QString InsertVerificacao(TIBDatabase& cBanco, ConversionUi& ui);

    // 1 inserts the record, 2 updates the row of its CodCliente; then the
    // record is reset. Always true: a failure raises and leaves the record as
    // it was. Any other Acao raises without writing anything.
    bool ExecutaSql(int Acao);
    // The statements ExecutaSql sends: the insert, and the update of the
    // CLIENTE row whose codcliente is CodCliente.
    using TComando = TTableColumns<TConverteCliente>::TStatement;
    static const TComando& Insercao();
    static const TComando& Atualizacao();
    // Adds one ncliente row for company "00" with the given count.
    void GravaNCliente(int Quant);
    // Empties CLIENTE, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();
    // Resets the record for the next client; the properties it does not pass
    // through a setter keep their values.
    void LimpaVariavel();

    const QString& CodCliente() const { return FCodCliente; }
    void SetCodCliente(const QString& Value);
    const QString& CodFornec() const { return FCodFornec; }
    void SetCodFornec(const QString& Value);
    const QString& Nome() const { return FNome; }
    void SetNome(const QString& Value);
    const QString& Contato() const { return FContato; }
    void SetContato(const QString& Value);
    const QString& NomeFantasia() const { return FNomeFantasia; }
    void SetNomeFantasia(const QString& Value);
    const QString& Endereco() const { return FEndereco; }
    void SetEndereco(const QString& Value);
    const QString& EnderecoEntr() const { return FEnderecoEntr; }
    void SetEnderecoEntr(const QString& Value);
    const QString& EnderecoCob() const { return FEnderecoCob; }
    void SetEnderecoCob(const QString& Value);
    const QString& Bairro() const { return FBairro; }
    void SetBairro(const QString& Value);
    const QString& BairroEntr() const { return FBairroEntr; }
    void SetBairroEntr(const QString& Value);
    const QString& BairroCob() const { return FBairroCob; }
    void SetBairroCob(const QString& Value);
    const QString& CodCidade() const { return FCodCidade; }
    void SetCodCidade(const QString& Value);
    const QString& NomeCidade() const { return FNomeCidade; }
    void SetNomeCidade(const QString& Value);
    const QString& CodCidadeEntr() const { return FCodCidadeEntr; }
    void SetCodCidadeEntr(const QString& Value);
    const QString& NomeCidadeEntr() const { return FNomeCidadeEntr; }
    void SetNomeCidadeEntr(const QString& Value);
    const QString& CodCidadeCob() const { return FCodCidadeCob; }
    void SetCodCidadeCob(const QString& Value);
    const QString& NomeCidadeCob() const { return FNomeCidadeCob; }
    void SetNomeCidadeCob(const QString& Value);
    // A state's full name ("Minas Gerais") becomes its code, in all three.
    const QString& Estado() const { return FEstado; }
    void SetEstado(const QString& Value);
    const QString& EstadoEntr() const { return FEstadoEntr; }
    void SetEstadoEntr(const QString& Value);
    const QString& EstadoCob() const { return FEstadoCob; }
    void SetEstadoCob(const QString& Value);
    const QString& Cep() const { return FCep; }
    void SetCep(const QString& Value);
    const QString& CepEntr() const { return FCepEntr; }
    void SetCepEntr(const QString& Value);
    const QString& CepCob() const { return FCepCob; }
    void SetCepCob(const QString& Value);
    // Keeps the letters of an alphanumeric CNPJ.
    const QString& CgcCpf() const { return FCgcCpf; }
    void SetCgcCpf(const QString& Value);
    const QString& InscEst() const { return FInscEst; }
    void SetInscEst(const QString& Value);
    const QString& InscMunicipal() const { return FInscMunicipal; }
    void SetInscMunicipal(const QString& Value);
    const QString& Pessoa_FJ() const { return FPessoa_FJ; }
    void SetPessoa_FJ(const QString& Value);
    const QString& Fone() const { return FFone; }
    void SetFone(const QString& Value);
    const QString& Fax() const { return FFax; }
    void SetFax(const QString& Value);
    const QString& PrefixCelular() const { return FPrefixCelular; }
    void SetPrefixCelular(const QString& Value);
    const QString& Celular() const { return FCelular; }
    void SetCelular(const QString& Value);
    const QString& Email() const { return FEmail; }
    void SetEmail(const QString& Value);
    const QString& HomePage() const { return FHomePage; }
    void SetHomePage(const QString& Value);
    const QString& Ativo() const { return FAtivo; }
    void SetAtivo(const QString& Value);
    const QString& NomeMae() const { return FNomeMae; }
    void SetNomeMae(const QString& Value);
    const QString& NomePai() const { return FNomePai; }
    void SetNomePai(const QString& Value);
    const QString& CliBloqueado() const { return FCliBloqueado; }
    void SetCliBloqueado(const QString& Value);
    const QString& RetemISS() const { return FRetemISS; }
    void SetRetemISS(const QString& Value);
    const QString& MalaDiretaEletr() const { return FMalaDiretaEletr; }
    void SetMalaDiretaEletr(const QString& Value);
    const QString& ProtestarCliente() const { return FProtestarCliente; }
    void SetProtestarCliente(const QString& Value);

    // Dates are kept as text, day.month.year (with the time of day when the
    // source has one), or empty.
    const QString& DT_Nascimento() const { return FDT_Nascimento; }
    void SetDT_Nascimento(const QString& Value);
    const QString& DT_Cadastro() const { return FDT_Cadastro; }
    void SetDT_Cadastro(const QString& Value);
    const QString& Dt_Ult_Venda() const { return FDT_Ult_Venda; }
    void SetDt_Ult_Venda(const QString& Value);
    const QString& Dt_Ult_Alteracao() const { return FDT_Ult_Alteracao; }
    void SetDt_Ult_Alteracao(const QString& Value);
    const QString& DT_ValCad() const { return FDT_Valcad; }
    void SetDT_ValCad(const QString& Value);

    const QString& Observacao() const { return FObservacao; }
    void SetObsercacao(const QString& Value);
    const QString& CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);
    const QString& CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    const QString& CampoLivre3() const { return FCampoLivre3; }
    void SetCampoLivre3(const QString& Value);
    const QString& CampoLivre4() const { return FCampoLivre4; }
    void SetCampoLivre4(const QString& Value);
    const QString& CampoLivre5() const { return FCampoLivre5; }
    void SetCampoLivre5(const QString& Value);
    const QString& CampoLivre6() const { return FCampoLivre6; }
    void SetCampoLivre6(const QString& Value);
    const QString& CampoLivre7() const { return FCampoLivre7; }
    void SetCampoLivre7(const QString& Value);
    const QString& CampoLivre8() const { return FCampoLivre8; }
    void SetCampoLivre8(const QString& Value);
    const QString& CampoLivre9() const { return FCampoLivre9; }
    void SetCampoLivre9(const QString& Value);
    const QString& CampoLivre10() const { return FCampoLivre10; }
    void SetCampoLivre10(const QString& Value);
    // An empty value (blanks only) leaves the code as it was.
    const QString& CodPais() const { return FCodPais; }
    void SetCodPais(const QString& Value);
    const QString& NomeSocio() const { return FNomeSocio; }
    void SetNomeSocio(const QString& Value);
    double LimiteCredito() const { return FLimiteCredito; }
    void SetLimiteCredito(double Value);
    const QString& CodSegmento() const { return FCodSegmento; }
    void SetCodSegmento(const QString& Value);
    // An empty value leaves the code as it was.
    const QString& CodClasCli() const { return FCodClasCli; }
    void SetCodClasCli(const QString& Value);
    const QString& CodVendend1() const { return FCodVendend1; }
    void SetCodVendend1(const QString& Value);

private:
    QString FCodCliente;
    QString FCodFornec;
    QString FNome;
    QString FContato;
    QString FNomeFantasia;
    QString FEndereco;
    QString FEnderecoEntr;
    QString FEnderecoCob;
    QString FBairro;
    QString FBairroEntr;
    QString FBairroCob;
    QString FCodCidade;
    QString FNomeCidade;
    QString FCodCidadeEntr;
    QString FNomeCidadeEntr;
    QString FCodCidadeCob;
    QString FNomeCidadeCob;
    QString FEstado;
    QString FEstadoEntr;
    QString FEstadoCob;
    QString FCep;
    QString FCepEntr;
    QString FCepCob;
    QString FCgcCpf;
    QString FInscEst;
    QString FInscMunicipal;
    QString FPessoa_FJ;
    QString FFone;
    QString FFax;
    QString FPrefixCelular;
    QString FCelular;
    QString FEmail;
    QString FHomePage;
    QString FAtivo;
    QString FNomeMae;
    QString FNomePai;
    QString FCliBloqueado;
    QString FRetemISS;
    QString FMalaDiretaEletr;
    QString FProtestarCliente;
    QString FDT_Nascimento;
    QString FDT_Cadastro;
    QString FDT_Ult_Venda;
    QString FDT_Ult_Alteracao;
    QString FDT_Valcad;
    QString FObservacao;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FCampoLivre3;
    QString FCampoLivre4;
    QString FCampoLivre5;
    QString FCampoLivre6;
    QString FCampoLivre7;
    QString FCampoLivre8;
    QString FCampoLivre9;
    QString FCampoLivre10;
    QString FCodPais;
    QString FNomeSocio;
    double FLimiteCredito = 0;
    QString FCodSegmento;
    QString FCodClasCli;
    QString FCodVendend1;
};
