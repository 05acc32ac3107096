#include "products/Produto.h"

#include "base/TextRules.h"
#include "db/IBQuery.h"

namespace {

using R = TConverteProduto;

// The widths the setters cut to, which the description gives the destination's check.
constexpr int kCodProd = 6;
constexpr int kDescricao = 50;
constexpr int kDescricao2 = 50;
constexpr int kDescricao3 = 50;
constexpr int kReferencia = 20;
constexpr int kRefFabricante = 20;
constexpr int kCodGrupo = 3;
constexpr int kCodSubGrupo = 3;
constexpr int kUnidEntrada = 6;
constexpr int kUnidSaida = 6;
constexpr int kCodFamilia = 2;
constexpr int kCodTipoProduto = 2;
constexpr int kDescricaoPreco = 10;
constexpr int kDescricaoPreco2 = 10;
constexpr int kDescricaoPreco3 = 10;
constexpr int kDescricaoPreco4 = 10;
constexpr int kCodLocal = 8;
constexpr int kCampoLivre1 = 20;
constexpr int kCampoLivre2 = 20;
constexpr int kCampoLivre3 = 50;
constexpr int kCampoLivre4 = 50;
constexpr int kAtivado = 1;
constexpr int kEmbalagem = 15;
constexpr int kCodFabric = 5;
constexpr int kCodVolume = 3;
constexpr int kTipoEntrega = 1;
constexpr int kCFOPForaUF = 4;
constexpr int kCFOPDentroUF = 4;
// The main supplier's code (6), the fiscal class (4) and the tax codes (3) are
// zero-padded, never cut: a longer value is written whole, so their columns
// declare no width.

// A code: trimmed; empty stays empty, anything else zero-padded to the width, never cut.
QString Codigo(const QString& Value, int Width)
{
    const QString t = TrimText(Value);
    return t.isEmpty() ? t : TConversao::StrZero(t, Width);
}

// The record's "no date", read under the program's short date format when
// the record is reset, as every default date always was.
TDateTime SemData()
{
    return StrToDate(QStringLiteral("01/01/1900"));
}

}  // namespace

const QString TConverteProduto::SqlLimpaTabela = QStringLiteral("Delete from PRODUTO");

const QString TConverteProduto::SqlRelPrFo = QStringLiteral(
    " Insert Into relprfo (relprfo.codprod,                                       relprfo.codfornec,                "
    "                     relprfo.principal,                                     relprfo.codprodfornec)            "
    "Values  ( :Produto, :Fornecedor, \"S\",:codprodfornec ) ");

const QString TConverteProduto::SqlInventa = QStringLiteral(
    " Insert Into inventa (inventa.codempresa,                        inventa.datainv,                           "
    "inventa.documento,                         inventa.processado,                        inventa.codgrade,        "
    "                  inventa.codcausa,                          inventa.codprod,                           "
    "inventa.precocusto )  values ( \"00\" , :Data ,\"1\",\"N\",                    \"0000\", \"001\",           "
    "                   :pCodProd, :pPrecoCusto )        ");

TDateTime TConverteProduto::DataVazia()
{
    return EncodeDate(1900, 1, 1);
}

TConverteProduto::TConverteProduto(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    // From here on, for the whole program: the default dates below are read in it.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    LimpaVariavel();
}

TConverteProduto::~TConverteProduto() = default;

// --- Setters -------------------------------------------------------------------

void TConverteProduto::SetCodProd(const QString& Value)
{
    FCodProd = StrZero(FirstChars(TrimText(Value), kCodProd), kCodProd);
}

void TConverteProduto::SetDescricao(const QString& Value)
{
    FDescricao = TrimText(FirstChars(Value, kDescricao));
}

void TConverteProduto::SetDescricao2(const QString& Value)
{
    FDescricao2 = FirstChars(Value, kDescricao2);
}

void TConverteProduto::SetDescricao3(const QString& Value)
{
    FDescricao3 = FirstChars(Value, kDescricao3);
}

void TConverteProduto::SetReferencia(const QString& Value)
{
    FReferencia = FirstChars(Value, kReferencia);
}

void TConverteProduto::SetRefFabricante(const QString& Value)
{
    FRefFabricante = FirstChars(TrimText(Value), kRefFabricante);
}

void TConverteProduto::SetPrincipalFornecedor(const QString& Value)
{
    FPrincipalFornecedor = Codigo(Value, 6);
}

void TConverteProduto::SetCodGrupo(const QString& Value)
{
    FCodGrupo = TrimText(Value).isEmpty() ? QString() : StrZero(LastChars(Value, kCodGrupo), kCodGrupo);
}

void TConverteProduto::SetCodSubGrupo(const QString& Value)
{
    FCodSubGrupo = Value.isEmpty() ? QString() : StrZero(LastChars(Value, kCodSubGrupo), kCodSubGrupo);
}

void TConverteProduto::SetUnidEntrada(const QString& Value)
{
    FUnidEntrada = FirstChars(Value, kUnidEntrada);
}

void TConverteProduto::SetUnidSaida(const QString& Value)
{
    FUnidSaida = FirstChars(Value, kUnidSaida);
}

void TConverteProduto::SetCodFamilia(const QString& Value)
{
    FCodFamilia = FirstChars(Value, kCodFamilia);
}

void TConverteProduto::SetCodTipoProduto(const QString& Value)
{
    FCodTipoProduto = FirstChars(Value, kCodTipoProduto);
}

void TConverteProduto::SetDescricaoPreco(const QString& Value)
{
    FDescricaoPreco = FirstChars(Value, kDescricaoPreco);
}

void TConverteProduto::SetDescricaoPreco2(const QString& Value)
{
    FDescricaoPreco2 = FirstChars(Value, kDescricaoPreco2);
}

void TConverteProduto::SetDescricaoPreco3(const QString& Value)
{
    FDescricaoPreco3 = FirstChars(Value, kDescricaoPreco3);
}

void TConverteProduto::SetDescricaoPreco4(const QString& Value)
{
    FDescricaoPreco4 = FirstChars(Value, kDescricaoPreco4);
}

void TConverteProduto::SetCodLocal(const QString& Value)
{
    FCodLocal = FirstChars(Value, kCodLocal);
}

void TConverteProduto::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = FirstChars(TrimText(Value), kCampoLivre1);
}

void TConverteProduto::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = FirstChars(TrimText(Value), kCampoLivre2);
}

void TConverteProduto::SetCampoLivre3(const QString& Value)
{
    FCampoLivre3 = FirstChars(TrimText(Value), kCampoLivre3);
}

void TConverteProduto::SetCampoLivre4(const QString& Value)
{
    FCampoLivre4 = FirstChars(TrimText(Value), kCampoLivre4);
}

void TConverteProduto::SetAtivado(const QString& Value)
{
    FAtivado = FirstChars(Value, kAtivado);
}

void TConverteProduto::SetCodClasFis(const QString& Value)
{
    FCodClasFis = TrimText(Value).isEmpty() ? QString() : StrZero(Value, 4);
}

void TConverteProduto::SetCodTribut00(const QString& Value)
{
    FCodTribut00 = Codigo(Value, 3);
}

void TConverteProduto::SetEmbalagem(const QString& Value)
{
    FEmbalagem = FirstChars(TrimText(Value), kEmbalagem);
}

void TConverteProduto::SetCodFabric(const QString& Value)
{
    const QString t = TrimText(Value);
    FCodFabric = t.isEmpty() ? t : StrZero(FirstChars(t, kCodFabric), kCodFabric);
}

void TConverteProduto::SetCodVolume(const QString& Value)
{
    FCodVolume = FirstChars(Value, kCodVolume);
}

void TConverteProduto::SetTipoEntrega(const QString& Value)
{
    FTipoEntrega = FirstChars(Value, kTipoEntrega);
}

void TConverteProduto::SetCodTribut02(const QString& Value)
{
    FCodTribut02 = Codigo(Value, 3);
}

void TConverteProduto::SetCodTribut03(const QString& Value)
{
    FCodTribut03 = Codigo(Value, 3);
}

void TConverteProduto::SetCodTributDiversos(const QString& Value)
{
    FCodTributDiversos = Codigo(Value, 3);
}

void TConverteProduto::SetCodTribut01(const QString& Value)
{
    FCodTribut01 = Codigo(Value, 3);
}

void TConverteProduto::SetCFOPForaUF(const QString& Value)
{
    FCFOPForaUF = FirstChars(Value, kCFOPForaUF);
}

void TConverteProduto::SetCFOPDentroUF(const QString& Value)
{
    FCFOPDentroUF = FirstChars(Value, kCFOPDentroUF);
}

// --- Record ----------------------------------------------------------------------

void TConverteProduto::LimpaVariavel()
{
    Colunas().Reset(*this);
}

// --- Statements --------------------------------------------------------------------

const TTableColumns<TConverteProduto>& TConverteProduto::Colunas()
{
    using namespace Coluna;
    static const TTableColumns<R> colunas(
        QStringLiteral("PRODUTO"),
        {
            Texto(QStringLiteral("CODPROD"), kCodProd, &R::FCodProd).Via(&R::SetCodProd, QString()).Key(),
            Texto(QStringLiteral("TIPOPROD"), 0, &R::FTipoProd).Via(&R::SetTipoProd, QStringLiteral("R")),
            Texto(QStringLiteral("ATIVO"), kAtivado, &R::FAtivado).Via(&R::SetAtivado, QStringLiteral("S")),
            Texto(QStringLiteral("PRODBLOQUEADO"), 0, &R::FProdBloqueado)
                .Via(&R::SetProdBloqueado, QStringLiteral("N")),
            Texto(QStringLiteral("CONTROLESERIE"), 0, &R::FControleSerie).Via(&R::SetControleSerie, QString()),
            Texto(QStringLiteral("REFERENCIA"), kReferencia, &R::FReferencia).Via(&R::SetReferencia, QString()),
            Texto(QStringLiteral("REFFABRICANTE"), kRefFabricante, &R::FRefFabricante)
                .Via(&R::SetRefFabricante, QString()),
            Texto(QStringLiteral("DESCRICAO"), kDescricao, &R::FDescricao).Via(&R::SetDescricao, QString()),
            Texto(QStringLiteral("DESCRICAO2"), kDescricao2, &R::FDescricao2).Via(&R::SetDescricao2, QString()),
            Texto(QStringLiteral("DESCRICAO3"), kDescricao3, &R::FDescricao3).Via(&R::SetDescricao3, QString()),
            Texto(QStringLiteral("FORNEC_ULT_ENT1"), 0, &R::FFornec_Ult_Ent1).Via(&R::SetFornec_Ult_Ent1, QString()),
            Texto(QStringLiteral("CODGRUPO"), kCodGrupo, &R::FCodGrupo).Via(&R::SetCodGrupo, QString()),
            Texto(QStringLiteral("CODSUBGRUPO"), kCodSubGrupo, &R::FCodSubGrupo).Via(&R::SetCodSubGrupo, QString()),
            Texto(QStringLiteral("PRINCIPALFORNEC"), 0, &R::FPrincipalFornecedor)
                .Via(&R::SetPrincipalFornecedor, QString()),
            Texto(QStringLiteral("EMBALAGEM"), kEmbalagem, &R::FEmbalagem).Via(&R::SetEmbalagem, QString()),
            Texto(QStringLiteral("CODFABRIC"), kCodFabric, &R::FCodFabric).Via(&R::SetCodFabric, QString()),
            Texto(QStringLiteral("OBSERVACAO"), 0, &R::FObservacao).Via(&R::SetObservacao, QString()),
            Texto(QStringLiteral("CODLOCAL"), kCodLocal, &R::FCodLocal).Via(&R::SetCodLocal, QString()),
            Texto(QStringLiteral("CODCLASFIS"), 0, &R::FCodClasFis).Via(&R::SetCodClasFis, QString()),
            Numero(QStringLiteral("ALIQICMSREG00"), &R::FAliqIcmsReg00).Via(&R::SetAliqIcmsReg00, 0.0),
            Numero(QStringLiteral("BASEICMSREG00"), &R::FBaseIcmsReg00).Via(&R::SetBaseIcmsReg00, 0.0),
            Numero(QStringLiteral("BASEICMSREG02"), &R::FBaseIcmsReg02).Via(&R::SetBaseIcmsReg02, 0.0),
            Texto(QStringLiteral("CODTRIBUT00"), 0, &R::FCodTribut00).Via(&R::SetCodTribut00, QString()),
            Texto(QStringLiteral("CODTRIBUT01"), 0, &R::FCodTribut01).Via(&R::SetCodTribut01, QString()),
            Numero(QStringLiteral("ALIQICMSPDV"), &R::FAliqIcmsPdv).Via(&R::SetAliqIcmsPdv, 0.0),
            Texto(QStringLiteral("SUBSTRIB"), 0, &R::FSubsTrib).Via(&R::SetSubsTrib, QString()),
            Numero(QStringLiteral("AliqIpi"), &R::FAliqIpi).Via(&R::SetAliqIpi, 0.0),
            Numero(QStringLiteral("AliqISS"), &R::FAliqIss).Via(&R::SetAliqIss, 0.0),
            Numero(QStringLiteral("PESO"), &R::FPeso).Via(&R::SetPeso, 0.0),
            Texto(QStringLiteral("UNIDADEENT"), kUnidEntrada, &R::FUnidEntrada)
                .Via(&R::SetUnidEntrada, QStringLiteral("UN")),
            Texto(QStringLiteral("UNIDADESAIDA"), kUnidSaida, &R::FUnidSaida)
                .Via(&R::SetUnidSaida, QStringLiteral("UN")),
            Texto(QStringLiteral("CodFamilia"), kCodFamilia, &R::FCodFamilia).Via(&R::SetCodFamilia, QString()),
            Texto(QStringLiteral("CodTipoProduto"), kCodTipoProduto, &R::FCodTipoProduto)
                .Via(&R::SetCodTipoProduto, QString()),
            Texto(QStringLiteral("CodVolume"), kCodVolume, &R::FCodVolume).Via(&R::SetCodVolume, QString()),
            Texto(QStringLiteral("TipoEntrega"), kTipoEntrega, &R::FTipoEntrega).Via(&R::SetTipoEntrega, QString()),
            Texto(QStringLiteral("CodGeneroItem"), 0, &R::FCodGeneroItem).Via(&R::SetCodGeneroItem, QString()),
            Numero(QStringLiteral("SUGESTAO"), &R::FSugestao).Via(&R::SetSugestao, 0.0),
            Numero(QStringLiteral("PRECO"), &R::FPreco).Via(&R::SetPreco, 0.0),
            Texto(QStringLiteral("DESCRICAOPRECO"), kDescricaoPreco, &R::FDescricaoPreco)
                .Via(&R::SetDescricaoPreco, QString()),
            Numero(QStringLiteral("PRECO2"), &R::FPreco2).Via(&R::SetPreco2, 0.0),
            Texto(QStringLiteral("DESCRICAOPRECO2"), kDescricaoPreco2, &R::FDescricaoPreco2)
                .Via(&R::SetDescricaoPreco2, QString()),
            Numero(QStringLiteral("PRECO3"), &R::FPreco3).Via(&R::SetPreco3, 0.0),
            Texto(QStringLiteral("DESCRICAOPRECO3"), kDescricaoPreco3, &R::FDescricaoPreco3)
                .Via(&R::SetDescricaoPreco3, QString()),
            Numero(QStringLiteral("PRECO4"), &R::FPreco4).Via(&R::SetPreco4, 0.0),
            Texto(QStringLiteral("DESCRICAOPRECO4"), kDescricaoPreco4, &R::FDescricaoPreco4)
                .Via(&R::SetDescricaoPreco4, QString()),
            Numero(QStringLiteral("PRECO_ANTERIOR"), &R::FPreco_Anterior).Via(&R::SetPreco_Anterior, 0.0),
            Numero(QStringLiteral("Pr_Ult_Ent1"), &R::FPrUltEnt1),
            Numero(QStringLiteral("Lucro"), &R::FLucro).Via(&R::SetLucro, 0.0),
            Numero(QStringLiteral("Lucro2"), &R::Flucro2).Via(&R::SetLucro2, 0.0),
            Numero(QStringLiteral("Lucro3"), &R::FLucro3).Via(&R::SetLucro3, 0.0),
            Numero(QStringLiteral("Lucro4"), &R::FLucro4).Via(&R::SetLucro4, 0.0),
            Numero(QStringLiteral("EstMinimo"), &R::FEstMinimo).Via(&R::SetEstMinimo, 0.0),
            Numero(QStringLiteral("EstMaximo"), &R::FEstMaximo).Via(&R::SetEstMaximo, 0.0),
            Numero(QStringLiteral("Comissao"), &R::FComissao).Via(&R::SetComissao, 0.0),
            Numero(QStringLiteral("Perc_Iva"), &R::FPercIva).Via(&R::SetPercIva, 0.0),
            Numero(QStringLiteral("FatorConversao"), &R::FFatorConversao).Via(&R::SetFatorConversao, 0.0),
            Texto(QStringLiteral("MultDivide"), 0, &R::FMultiplicaDifica),
            Numero(QStringLiteral("ValorIpi"), &R::FValorIpi).Via(&R::SetValorIpi, 0.0),
            Numero(QStringLiteral("PrecoPromo"), &R::FPrecoPromo).Via(&R::SetPrecoPromo, 0.0),
            // Absent dates are left out, so the destination's own default (or
            // trigger, for the date of the last change) decides. The product
            // driver sets none of the four: a run never names them.
            DataTexto(QStringLiteral("DT_CADASTRO"), &R::FDt_Cadastro)
                .WhenFilled(false)
                .Via(&R::SetDt_Cadastro, QString()),
            Data(QStringLiteral("Data_Ult_Ent1"), &R::FData_Ult_Ent)
                .WhenOutsideTheRun([](const R& r) { return r.FData_Ult_Ent != DataVazia(); })
                .Resets([](R& r) { r.SetData_Ult_Ent(SemData()); }),
            Data(QStringLiteral("Data_Ult_Reajuste"), &R::FData_Ult_Rea)
                .WhenOutsideTheRun([](const R& r) { return r.FData_Ult_Rea != DataVazia(); })
                .Resets([](R& r) { r.SetData_Ult_Rea(SemData()); }),
            Data(QStringLiteral("Data_Ult_Alteracao"), &R::FData_Ult_Alt)
                .WhenOutsideTheRun([](const R& r) { return r.FData_Ult_Alt != DataVazia(); })
                .Resets([](R& r) { r.SetData_Ult_Alteracao(SemData()); }),
            Texto(QStringLiteral("Fracionado"), 0, &R::FFracionado).ResetsFieldTo({}),
            Texto(QStringLiteral("CAMPOLIVRE1"), kCampoLivre1, &R::FCampoLivre1).Via(&R::SetCampoLivre1, QString()),
            Texto(QStringLiteral("CAMPOLIVRE2"), kCampoLivre2, &R::FCampoLivre2).Via(&R::SetCampoLivre2, QString()),
            Texto(QStringLiteral("CAMPOLIVRE3"), kCampoLivre3, &R::FCampoLivre3).Via(&R::SetCampoLivre3, QString()),
            Texto(QStringLiteral("CAMPOLIVRE4"), kCampoLivre4, &R::FCampoLivre4).Via(&R::SetCampoLivre4, QString()),
            Texto(QStringLiteral("mensagem00"), 0, &R::FMensagem00).Via(&R::SetMensagem00, QString()),
            Numero(QStringLiteral("aliqicmsreg01"), &R::FAliqIcmsReg01).Via(&R::SetAliqIcmsReg01, 0.0),
            Numero(QStringLiteral("BaseIcmsReg01"), &R::FBaseIcmsReg01).Via(&R::SetBaseIcmsReg01, 0.0),
            Texto(QStringLiteral("mensagem01"), 0, &R::FMensagem01).Via(&R::SetMensagem01, QString()),
            Numero(QStringLiteral("aliqicmsreg02"), &R::FAliqIcmsReg02).Via(&R::SetAliqIcmsReg02, 0.0),
            Texto(QStringLiteral("CODTRIBUT02"), 0, &R::FCodTribut02).Via(&R::SetCodTribut02, QString()),
            Texto(QStringLiteral("mensagem02"), 0, &R::FMensagem02).Via(&R::SetMensagem02, QString()),
            Numero(QStringLiteral("aliqicmsreg03"), &R::FAliqIcmsReg03).Via(&R::SetAliqIcmsReg03, 0.0),
            Numero(QStringLiteral("BaseIcmsReg03"), &R::FBaseIcmsReg03).Via(&R::SetBaseIcmsReg03, 0.0),
            Texto(QStringLiteral("CODTRIBUT03"), 0, &R::FCodTribut03).Via(&R::SetCodTribut03, QString()),
            Texto(QStringLiteral("mensagem03"), 0, &R::FMensagem03).Via(&R::SetMensagem03, QString()),
            Numero(QStringLiteral("AliqIcmsDiversos"), &R::FAliqIcmsDiversos).Via(&R::SetAliqIcmsDiversos, 0.0),
            Numero(QStringLiteral("BaseIcmsdiversos"), &R::FBaseIcmsdiversos).Via(&R::SetBaseIcmsdiversos, 0.0),
            Texto(QStringLiteral("CodTributDiversos"), 0, &R::FCodTributDiversos)
                .Via(&R::SetCodTributDiversos, QString()),
            Texto(QStringLiteral("MensagemDiversos"), 0, &R::FMensagemDiversos).Via(&R::SetMensagemDiversos, QString()),
            Numero(QStringLiteral("lucrosubstrib"), &R::Flucrosubstrib).Via(&R::SetLucroSubStrib, 0.0),
            Texto(QStringLiteral("substribsaida"), 0, &R::FSubsTribSaida).Via(&R::SetSubsTribSaida, QString()),
            Numero(QStringLiteral("PERCPERDA"), &R::FPercPerda),
            Numero(QStringLiteral("percbasesubstribsaida"), &R::FPercBaseSubsTribSaida)
                .Via(&R::SetPercBaseSubsTribSaida, 0.0),
            Numero(QStringLiteral("PercIcmsSubsTribSaida"), &R::FPercIcmsSubsTribSaida)
                .Via(&R::SetPercIcmsSubsTribSaida, 0.0),
            Texto(QStringLiteral("substribsaidaR1"), 0, &R::FSubsTribSaidaR1).Via(&R::SetSubsTribSaidaR1, QString()),
            Numero(QStringLiteral("percbasesubstribsaidaR1"), &R::FPercBaseSubsTribSaidaR1)
                .Via(&R::SetPercBaseSubsTribSaidaR1, 0.0),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR1"), &R::FPercIcmsSubsTribSaidaR1)
                .Via(&R::SetPercIcmsSubsTribSaidaR1, 0.0),
            Texto(QStringLiteral("substribsaidaR2"), 0, &R::FSubsTribSaidaR2).Via(&R::SetSubsTribSaidaR2, QString()),
            Numero(QStringLiteral("percbasesubstribsaidaR2"), &R::FPercBaseSubsTribSaidaR2)
                .Via(&R::SetPercBaseSubsTribSaidaR2, 0.0),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR2"), &R::FPercIcmsSubsTribSaidaR2)
                .Via(&R::SetPercIcmsSubsTribSaidaR2, 0.0),
            Texto(QStringLiteral("substribsaidaR3"), 0, &R::FSubsTribSaidaR3).Via(&R::SetSubsTribSaidaR3, QString()),
            Numero(QStringLiteral("percbasesubstribsaidaR3"), &R::FPercBaseSubsTribSaidaR3)
                .Via(&R::SetPercBaseSubsTribSaidaR3, 0.0),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR3"), &R::FPercIcmsSubsTribSaidaR3)
                .Via(&R::SetPercIcmsSubsTribSaidaR3, 0.0),
            Texto(QStringLiteral("substribsaidaR4"), 0, &R::FSubsTribSaidaR4).Via(&R::SetSubsTribSaidaR4, QString()),
            Numero(QStringLiteral("percbasesubstribsaidaR4"), &R::FPercBaseSubsTribSaidaR4)
                .Via(&R::SetPercBaseSubsTribSaidaR4, 0.0),
            Texto(QStringLiteral("ControleLote"), 0, &R::FControleLote).Via(&R::SetControleLote, QString()),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR4"), &R::FPercIcmsSubsTribSaidaR4)
                .Via(&R::SetPercIcmsSubsTribSaidaR4, 0.0),
            Numero(QStringLiteral("Quant_Ult_Ent1"), &R::FQuant_Ult_Ent1).Via(&R::SetQuant_Ult_Ent1, 0.0),
            Texto(QStringLiteral("CFOPFORAUF"), kCFOPForaUF, &R::FCFOPForaUF).Via(&R::SetCFOPForaUF, QString()),
            Texto(QStringLiteral("CFOPDENTROUF"), kCFOPDentroUF, &R::FCFOPDentroUF).Via(&R::SetCFOPDentroUF, QString()),
            Inteiro(QStringLiteral("grade"), &R::FGRADE).Via(&R::SetGrade, 0),
        });
    return colunas;
}

const TConverteProduto::TComando& TConverteProduto::Insercao()
{
    static const TComando insert = Colunas().Insert();
    return insert;
}

// Every column but the code (the condition's), the ISS rate and the grade;
// every date set, an absent registration date to NULL.
const TConverteProduto::TComando& TConverteProduto::Atualizacao()
{
    static const TComando update =
        Colunas().Update(QStringLiteral("CODPROD"), {QStringLiteral("AliqISS"), QStringLiteral("grade")});
    return update;
}

const TConverteProduto::TComando& TConverteProduto::AtualizacaoPreco()
{
    static const TComando update =
        Colunas().UpdateOnly(QStringLiteral("CODPROD"),
                             {QStringLiteral("REFERENCIA"), QStringLiteral("REFFABRICANTE"), QStringLiteral("CODGRUPO"),
                              QStringLiteral("PRINCIPALFORNEC"), QStringLiteral("PRECO"), QStringLiteral("PRECO2"),
                              QStringLiteral("PRECO3"), QStringLiteral("PRECO4")});
    return update;
}

TDestinationTable TConverteProduto::Tabela()
{
    return Colunas().Description();
}

QString TConverteProduto::SqlInsertVerificacao() const
{
    return Insercao().CheckText();
}

bool TConverteProduto::ExecutaSql()
{
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

bool TConverteProduto::AtualizaProduto()
{
    Atualizacao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

bool TConverteProduto::AtualizaProdutoPreco()
{
    AtualizacaoPreco().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

// --- Table clearing and side tables ----------------------------------------------

void TConverteProduto::LimpaTabela()
{
    LimpaComCommit(SqlLimpaTabela);
}

void TConverteProduto::AtivaControleSerie(const QString& Status)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Update PARAFAT Set CONTROLESERIE = ?"));
    FValores.Clear();
    FValores.AddText(FirstChars(Status, 1));  // PARAFAT's flag, not a column of PRODUTO
    QAuxiliar->ExecSQL(FValores);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Commit;"));
    QAuxiliar->ExecSQL();
}

void TConverteProduto::GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec,
                                    const QString& scodprodfornec)
{
    if (sPrincipalFornec.isEmpty())
        return;
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlRelPrFo);
    FValores.Clear();  // :Produto, :Fornecedor, :codprodfornec
    FValores.AddText(sCodProduto);
    FValores.AddText(sPrincipalFornec);
    FValores.AddText(scodprodfornec);
    QAuxiliar->ExecSQL(FValores);
}

void TConverteProduto::GravaInventa(const QString& sCodProduto, double sPrecoCusto)
{
    if (!(sPrecoCusto > 0))
        return;
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlInventa);
    FValores.Clear();  // :Data, :pCodProd, :pPrecoCusto
    FValores.AddTimestamp(Date());
    FValores.AddText(sCodProduto);
    FValores.AddDouble(sPrecoCusto);
    QAuxiliar->ExecSQL(FValores);
}
