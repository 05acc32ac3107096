#pragma once

#include <QString>

#include "base/TableColumns.h"
#include "base/classConversao.h"
#include "db/FormatSettings.h"

// One product on its way into PRODUTO. Every setter cleans, cuts or pads its
// value as it stores it; ExecutaSql writes every field into one row and puts
// the record back to its defaults, which are therefore what a converted
// product carries in every column the source does not feed.
class TConverteProduto : public TConversao {
public:
    // Also sets the program's short date format to dd/mm/yyyy, for good.
    TConverteProduto(TIBDatabase& cBanco, ConversionUi& ui);
    ~TConverteProduto() override;

    // PRODUTO as the insert names it, every optional column included (those
    // a run never names marked as not required).
    static TDestinationTable Tabela();
    static const QString SqlLimpaTabela;
    static const QString SqlRelPrFo;
    static const QString SqlInventa;
    // The date the record holds for "no date": 1 January 1900, midnight.
    static TDateTime DataVazia();

    // Inserts the record and resets it; always true, failures raise (the
    // record then keeps its values).
    bool ExecutaSql();
    // Rewrite the row whose CODPROD is CodProd: the whole row, or only the
    // references, group, main supplier and prices. A code PRODUTO lacks
    // changes nothing. Both reset the record.
    bool AtualizaProduto();
    bool AtualizaProdutoPreco();
    // Sets CONTROLESERIE of every PARAFAT row to the first character of
    // Status, then "Commit;".
    void AtivaControleSerie(const QString& Status);
    // A relprfo row marking the supplier as the product's main one; nothing
    // when sPrincipalFornec is empty.
    void GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec, const QString& scodprodfornec);
    // An inventory entry of today at the given cost; nothing unless the cost is above 0.
    void GravaInventa(const QString& sCodProduto, double sPrecoCusto);
    // Every property back to its default, except PercPerda, MultiplicaDivide,
    // DescontoMaximo and Pr_Ult_Ent1, which keep their values.
    void LimpaVariavel();
    // Empties PRODUTO, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();

    // The insert the destination must accept before a run: every column a run may name.
    QString SqlInsertVerificacao() const;

    // Date-times: written straight into their fields.
    TDateTime Data_Ult_Ent() const { return FData_Ult_Ent; }
    void SetData_Ult_Ent(TDateTime Value) { FData_Ult_Ent = Value; }
    TDateTime Data_Ult_Rea() const { return FData_Ult_Rea; }
    void SetData_Ult_Rea(TDateTime Value) { FData_Ult_Rea = Value; }
    TDateTime Data_Ult_Alteracao() const { return FData_Ult_Alt; }
    void SetData_Ult_Alteracao(TDateTime Value) { FData_Ult_Alt = Value; }

    // Trimmed, first 6, zero-padded to 6: always six characters.
    const QString& CodProd() const { return FCodProd; }
    void SetCodProd(const QString& Value);
    const QString& Descricao() const { return FDescricao; }
    void SetDescricao(const QString& Value);  // first 50, then trimmed
    const QString& Descricao2() const { return FDescricao2; }
    void SetDescricao2(const QString& Value);  // first 50
    const QString& Descricao3() const { return FDescricao3; }
    void SetDescricao3(const QString& Value);  // first 50
    const QString& Referencia() const { return FReferencia; }
    void SetReferencia(const QString& Value);  // first 20
    const QString& RefFabricante() const { return FRefFabricante; }
    void SetRefFabricante(const QString& Value);  // trimmed, first 20
    const QString& PrincipalFornecedor() const { return FPrincipalFornecedor; }
    void SetPrincipalFornecedor(const QString& Value);  // code of 6
    // Empty when blank; else the last three characters, zero-padded to 3.
    const QString& CodGrupo() const { return FCodGrupo; }
    void SetCodGrupo(const QString& Value);
    // Empty stays empty; else the last three characters (untrimmed), zero-padded to 3.
    const QString& CodSubGrupo() const { return FCodSubGrupo; }
    void SetCodSubGrupo(const QString& Value);
    const QString& UnidEntrada() const { return FUnidEntrada; }
    void SetUnidEntrada(const QString& Value);  // first 6
    const QString& UnidSaida() const { return FUnidSaida; }
    void SetUnidSaida(const QString& Value);  // first 6
    const QString& CodFamilia() const { return FCodFamilia; }
    void SetCodFamilia(const QString& Value);  // first 2
    const QString& CodTipoProduto() const { return FCodTipoProduto; }
    void SetCodTipoProduto(const QString& Value);  // first 2
    const QString& DescricaoPreco() const { return FDescricaoPreco; }
    void SetDescricaoPreco(const QString& Value);  // first 10
    const QString& DescricaoPreco2() const { return FDescricaoPreco2; }
    void SetDescricaoPreco2(const QString& Value);  // first 10
    const QString& DescricaoPreco3() const { return FDescricaoPreco3; }
    void SetDescricaoPreco3(const QString& Value);  // first 10
    const QString& DescricaoPreco4() const { return FDescricaoPreco4; }
    void SetDescricaoPreco4(const QString& Value);  // first 10
    const QString& CodLocal() const { return FCodLocal; }
    void SetCodLocal(const QString& Value);  // first 8
    const QString& CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);  // trimmed, first 20
    const QString& CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);  // trimmed, first 20
    const QString& CampoLivre3() const { return FCampoLivre3; }
    void SetCampoLivre3(const QString& Value);  // trimmed, first 50
    const QString& CampoLivre4() const { return FCampoLivre4; }
    void SetCampoLivre4(const QString& Value);  // trimmed, first 50
    const QString& Observacao() const { return FObservacao; }
    void SetObservacao(const QString& Value) { FObservacao = Value; }
    const QString& ControleSerie() const { return FControleSerie; }
    void SetControleSerie(const QString& Value) { FControleSerie = Value; }
    const QString& Ativado() const { return FAtivado; }
    void SetAtivado(const QString& Value);  // first 1
    const QString& TipoProd() const { return FTipoProd; }
    void SetTipoProd(const QString& Value) { FTipoProd = Value; }
    const QString& ProdBloqueado() const { return FProdBloqueado; }
    void SetProdBloqueado(const QString& Value) { FProdBloqueado = Value; }
    // Empty when blank; else the value as given, zero-padded to 4.
    const QString& CodClasFis() const { return FCodClasFis; }
    void SetCodClasFis(const QString& Value);
    const QString& CodTribut00() const { return FCodTribut00; }
    void SetCodTribut00(const QString& Value);  // code of 3
    const QString& Dt_Cadastro() const { return FDt_Cadastro; }
    void SetDt_Cadastro(const QString& Value) { FDt_Cadastro = Value; }
    const QString& Embalagem() const { return FEmbalagem; }
    void SetEmbalagem(const QString& Value);  // trimmed, first 15
    const QString& Fornec_Ult_Ent1() const { return FFornec_Ult_Ent1; }
    void SetFornec_Ult_Ent1(const QString& Value) { FFornec_Ult_Ent1 = Value; }
    // Empty when blank; else trimmed, first 5, zero-padded to 5.
    const QString& CodFabric() const { return FCodFabric; }
    void SetCodFabric(const QString& Value);
    const QString& CodVolume() const { return FCodVolume; }
    void SetCodVolume(const QString& Value);  // first 3
    const QString& TipoEntrega() const { return FTipoEntrega; }
    void SetTipoEntrega(const QString& Value);  // first 1
    const QString& Mensagem00() const { return FMensagem00; }
    void SetMensagem00(const QString& Value) { FMensagem00 = Value; }
    const QString& Mensagem01() const { return FMensagem01; }
    void SetMensagem01(const QString& Value) { FMensagem01 = Value; }
    const QString& CodTribut02() const { return FCodTribut02; }
    void SetCodTribut02(const QString& Value);  // code of 3
    const QString& CodTribut03() const { return FCodTribut03; }
    void SetCodTribut03(const QString& Value);  // code of 3
    const QString& Mensagem02() const { return FMensagem02; }
    void SetMensagem02(const QString& Value) { FMensagem02 = Value; }
    const QString& Mensagem03() const { return FMensagem03; }
    void SetMensagem03(const QString& Value) { FMensagem03 = Value; }
    const QString& ControleLote() const { return FControleLote; }
    void SetControleLote(const QString& Value) { FControleLote = Value; }
    const QString& CodTributDiversos() const { return FCodTributDiversos; }
    void SetCodTributDiversos(const QString& Value);  // code of 3
    const QString& MensagemDiversos() const { return FMensagemDiversos; }
    void SetMensagemDiversos(const QString& Value) { FMensagemDiversos = Value; }
    const QString& SubsTribSaidaR1() const { return FSubsTribSaidaR1; }
    void SetSubsTribSaidaR1(const QString& Value) { FSubsTribSaidaR1 = Value; }
    const QString& SubsTribSaidaR2() const { return FSubsTribSaidaR2; }
    void SetSubsTribSaidaR2(const QString& Value) { FSubsTribSaidaR2 = Value; }
    const QString& SubsTribSaidaR3() const { return FSubsTribSaidaR3; }
    void SetSubsTribSaidaR3(const QString& Value) { FSubsTribSaidaR3 = Value; }
    const QString& SubsTribSaidaR4() const { return FSubsTribSaidaR4; }
    void SetSubsTribSaidaR4(const QString& Value) { FSubsTribSaidaR4 = Value; }

    double Sugestao() const { return FSugestao; }
    void SetSugestao(double Value) { FSugestao = Value; }
    double Preco() const { return FPreco; }
    void SetPreco(double Value) { FPreco = Value; }
    double Preco2() const { return FPreco2; }
    void SetPreco2(double Value) { FPreco2 = Value; }
    double Preco3() const { return FPreco3; }
    void SetPreco3(double Value) { FPreco3 = Value; }
    double Preco4() const { return FPreco4; }
    void SetPreco4(double Value) { FPreco4 = Value; }
    double Preco_Anterior() const { return FPreco_Anterior; }
    void SetPreco_Anterior(double Value) { FPreco_Anterior = Value; }
    double Peso() const { return FPeso; }
    void SetPeso(double Value) { FPeso = Value; }
    double AliqIcmsReg00() const { return FAliqIcmsReg00; }
    void SetAliqIcmsReg00(double Value) { FAliqIcmsReg00 = Value; }
    double BaseIcmsReg00() const { return FBaseIcmsReg00; }
    void SetBaseIcmsReg00(double Value) { FBaseIcmsReg00 = Value; }
    double AliqIcmsPdv() const { return FAliqIcmsPdv; }
    void SetAliqIcmsPdv(double Value) { FAliqIcmsPdv = Value; }
    double ValorIpi() const { return FValorIpi; }
    void SetValorIpi(double Value) { FValorIpi = Value; }
    double AliqIcmsReg02() const { return FAliqIcmsReg02; }
    void SetAliqIcmsReg02(double Value) { FAliqIcmsReg02 = Value; }
    double AliqIcmsDiversos() const { return FAliqIcmsDiversos; }
    void SetAliqIcmsDiversos(double Value) { FAliqIcmsDiversos = Value; }
    double BaseIcmsdiversos() const { return FBaseIcmsdiversos; }
    void SetBaseIcmsdiversos(double Value) { FBaseIcmsdiversos = Value; }
    double PercPerda() const { return FPercPerda; }
    void SetPercPerda(double Value) { FPercPerda = Value; }
    double PercBaseSubsTribSaidaR1() const { return FPercBaseSubsTribSaidaR1; }
    void SetPercBaseSubsTribSaidaR1(double Value) { FPercBaseSubsTribSaidaR1 = Value; }
    double PercIcmsSubsTribSaidaR1() const { return FPercIcmsSubsTribSaidaR1; }
    void SetPercIcmsSubsTribSaidaR1(double Value) { FPercIcmsSubsTribSaidaR1 = Value; }
    double PercBaseSubsTribSaidaR2() const { return FPercBaseSubsTribSaidaR2; }
    void SetPercBaseSubsTribSaidaR2(double Value) { FPercBaseSubsTribSaidaR2 = Value; }
    double PercIcmsSubsTribSaidaR2() const { return FPercIcmsSubsTribSaidaR2; }
    void SetPercIcmsSubsTribSaidaR2(double Value) { FPercIcmsSubsTribSaidaR2 = Value; }
    double PercBaseSubsTribSaidaR3() const { return FPercBaseSubsTribSaidaR3; }
    void SetPercBaseSubsTribSaidaR3(double Value) { FPercBaseSubsTribSaidaR3 = Value; }
    double PercIcmsSubsTribSaidaR3() const { return FPercIcmsSubsTribSaidaR3; }
    void SetPercIcmsSubsTribSaidaR3(double Value) { FPercIcmsSubsTribSaidaR3 = Value; }
    double PercBaseSubsTribSaidaR4() const { return FPercBaseSubsTribSaidaR4; }
    void SetPercBaseSubsTribSaidaR4(double Value) { FPercBaseSubsTribSaidaR4 = Value; }
    double PercIcmsSubsTribSaidaR4() const { return FPercIcmsSubsTribSaidaR4; }
    void SetPercIcmsSubsTribSaidaR4(double Value) { FPercIcmsSubsTribSaidaR4 = Value; }
    double Quant_Ult_Ent1() const { return FQuant_Ult_Ent1; }
    void SetQuant_Ult_Ent1(double Value) { FQuant_Ult_Ent1 = Value; }
    double PrecoPromo() const { return FPrecoPromo; }
    void SetPrecoPromo(double Value) { FPrecoPromo = Value; }
    double AliqIpi() const { return FAliqIpi; }
    void SetAliqIpi(double Value) { FAliqIpi = Value; }
    double AliqIss() const { return FAliqIss; }
    void SetAliqIss(double Value) { FAliqIss = Value; }
    double Lucro() const { return FLucro; }
    void SetLucro(double Value) { FLucro = Value; }
    double Lucro2() const { return Flucro2; }
    void SetLucro2(double Value) { Flucro2 = Value; }
    double Lucro3() const { return FLucro3; }
    void SetLucro3(double Value) { FLucro3 = Value; }
    double EstMinimo() const { return FEstMinimo; }
    void SetEstMinimo(double Value) { FEstMinimo = Value; }
    double EstMaximo() const { return FEstMaximo; }
    void SetEstMaximo(double Value) { FEstMaximo = Value; }
    double AliqIcmsReg01() const { return FAliqIcmsReg01; }
    void SetAliqIcmsReg01(double Value) { FAliqIcmsReg01 = Value; }
    double BaseIcmsReg01() const { return FBaseIcmsReg01; }
    void SetBaseIcmsReg01(double Value) { FBaseIcmsReg01 = Value; }
    double AliqIcmsReg03() const { return FAliqIcmsReg03; }
    void SetAliqIcmsReg03(double Value) { FAliqIcmsReg03 = Value; }
    double LucroSubStrib() const { return Flucrosubstrib; }
    void SetLucroSubStrib(double Value) { Flucrosubstrib = Value; }
    double PercBaseSubsTribSaida() const { return FPercBaseSubsTribSaida; }
    void SetPercBaseSubsTribSaida(double Value) { FPercBaseSubsTribSaida = Value; }
    double PercIcmsSubsTribSaida() const { return FPercIcmsSubsTribSaida; }
    void SetPercIcmsSubsTribSaida(double Value) { FPercIcmsSubsTribSaida = Value; }
    double Comissao() const { return FComissao; }
    void SetComissao(double Value) { FComissao = Value; }
    const QString& SubsTrib() const { return FSubsTrib; }
    void SetSubsTrib(const QString& Value) { FSubsTrib = Value; }
    const QString& SubsTribSaida() const { return FSubsTribSaida; }
    void SetSubsTribSaida(const QString& Value) { FSubsTribSaida = Value; }
    // Written straight into its field; never written to PRODUTO.
    double DescontoMaximo() const { return FDescontoMax; }
    void SetDescontoMaximo(double Value) { FDescontoMax = Value; }
    double Lucro4() const { return FLucro4; }
    void SetLucro4(double Value) { FLucro4 = Value; }
    // Written straight into its field.
    const QString& Fracionado() const { return FFracionado; }
    void SetFracionado(const QString& Value) { FFracionado = Value; }
    // Written straight into its field.
    double Pr_Ult_Ent1() const { return FPrUltEnt1; }
    void SetPr_Ult_Ent1(double Value) { FPrUltEnt1 = Value; }
    double BaseIcmsReg02() const { return FBaseIcmsReg02; }
    void SetBaseIcmsReg02(double Value) { FBaseIcmsReg02 = Value; }
    double BaseIcmsReg03() const { return FBaseIcmsReg03; }
    void SetBaseIcmsReg03(double Value) { FBaseIcmsReg03 = Value; }
    const QString& CodTribut01() const { return FCodTribut01; }
    void SetCodTribut01(const QString& Value);  // code of 3
    double PercIva() const { return FPercIva; }
    void SetPercIva(double Value) { FPercIva = Value; }
    double FatorConversao() const { return FFatorConversao; }
    void SetFatorConversao(double Value) { FFatorConversao = Value; }
    const QString& CFOPForaUF() const { return FCFOPForaUF; }
    void SetCFOPForaUF(const QString& Value);  // first 4
    const QString& CFOPDentroUF() const { return FCFOPDentroUF; }
    void SetCFOPDentroUF(const QString& Value);  // first 4
    const QString& MultiplicaDivide() const { return FMultiplicaDifica; }
    void SetMultiplicaDivide(const QString& Value) { FMultiplicaDifica = Value; }
    int Grade() const { return FGRADE; }
    void SetGrade(int Value) { FGRADE = Value; }
    const QString& CodGeneroItem() const { return FCodGeneroItem; }
    void SetCodGeneroItem(const QString& Value) { FCodGeneroItem = Value; }

    using TComando = TTableColumns<TConverteProduto>::TStatement;
    // The insert and the two updates that ExecutaSql, AtualizaProduto and
    // AtualizaProdutoPreco send, views of the columns.
    static const TComando& Insercao();
    static const TComando& Atualizacao();
    static const TComando& AtualizacaoPreco();

private:
    // PRODUTO's columns in the order the insert names them, with the field each reads.
    static const TTableColumns<TConverteProduto>& Colunas();

    TDateTime FData_Ult_Ent = 0;
    TDateTime FData_Ult_Rea = 0;
    TDateTime FData_Ult_Alt = 0;
    QString FCodProd;
    QString FDescricao;
    QString FDescricao2;
    QString FDescricao3;
    QString FReferencia;
    QString FRefFabricante;
    QString FPrincipalFornecedor;
    QString FCodGrupo;
    QString FCodSubGrupo;
    QString FUnidEntrada;
    QString FUnidSaida;
    QString FCodFamilia;
    QString FCodTipoProduto;
    QString FDescricaoPreco;
    QString FDescricaoPreco2;
    QString FDescricaoPreco3;
    QString FDescricaoPreco4;
    QString FCodLocal;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FCampoLivre3;
    QString FCampoLivre4;
    QString FObservacao;
    QString FControleSerie;
    QString FAtivado;
    QString FTipoProd;
    QString FProdBloqueado;
    QString FCodClasFis;
    QString FCodTribut00;
    QString FDt_Cadastro;
    QString FEmbalagem;
    QString FFornec_Ult_Ent1;
    QString FCodFabric;
    QString FCodVolume;
    QString FTipoEntrega;
    QString FMensagem00;
    QString FMensagem01;
    QString FCodTribut02;
    QString FCodTribut03;
    QString FMensagem02;
    QString FMensagem03;
    QString FControleLote;
    QString FCodTributDiversos;
    QString FMensagemDiversos;
    QString FSubsTribSaidaR1;
    QString FSubsTribSaidaR2;
    QString FSubsTribSaidaR3;
    QString FSubsTribSaidaR4;
    double FSugestao = 0;
    double FPreco = 0;
    double FPreco2 = 0;
    double FPreco3 = 0;
    double FPreco4 = 0;
    double FPreco_Anterior = 0;
    double FPeso = 0;
    double FAliqIcmsReg00 = 0;
    double FBaseIcmsReg00 = 0;
    double FAliqIcmsPdv = 0;
    double FValorIpi = 0;
    double FAliqIcmsReg02 = 0;
    double FAliqIcmsDiversos = 0;
    double FBaseIcmsdiversos = 0;
    double FPercPerda = 0;
    double FPercBaseSubsTribSaidaR1 = 0;
    double FPercIcmsSubsTribSaidaR1 = 0;
    double FPercBaseSubsTribSaidaR2 = 0;
    double FPercIcmsSubsTribSaidaR2 = 0;
    double FPercBaseSubsTribSaidaR3 = 0;
    double FPercIcmsSubsTribSaidaR3 = 0;
    double FPercBaseSubsTribSaidaR4 = 0;
    double FPercIcmsSubsTribSaidaR4 = 0;
    double FQuant_Ult_Ent1 = 0;
    double FPrecoPromo = 0;
    double FAliqIpi = 0;
    double FAliqIss = 0;
    double FLucro = 0;
    double Flucro2 = 0;
    double FLucro3 = 0;
    double FEstMinimo = 0;
    double FEstMaximo = 0;
    double FAliqIcmsReg01 = 0;
    double FBaseIcmsReg01 = 0;
    double FAliqIcmsReg03 = 0;
    double Flucrosubstrib = 0;
    double FPercBaseSubsTribSaida = 0;
    double FPercIcmsSubsTribSaida = 0;
    double FComissao = 0;
    QString FSubsTrib;
    QString FSubsTribSaida;
    double FDescontoMax = 0;
    double FLucro4 = 0;
    QString FFracionado;
    double FPrUltEnt1 = 0;
    double FBaseIcmsReg02 = 0;
    double FBaseIcmsReg03 = 0;
    QString FCodTribut01;
    double FPercIva = 0;
    double FFatorConversao = 0;
    QString FCFOPForaUF;
    QString FCFOPDentroUF;
    QString FMultiplicaDifica;
    int FGRADE = 0;
    QString FCodGeneroItem;
};
