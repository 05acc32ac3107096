/*
 * Maps one product record onto PRODUTO. The setters cut, trim or zero-pad each field to its
 * column's width. A static column list yields the insert and two updates, and ExecutaSql,
 * AtualizaProduto and AtualizaProdutoPreco each write the record and then reset it to its defaults
 * for the next row. Side statements on the auxiliary query write the product-supplier link
 * (relprfo), an inventory row (inventa) and PARAFAT's series-control flag. The constructor sets
 * the program-wide short date format before the first reset, because the default dates are parsed
 * with it.
 */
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
// Group and subgroup keep their last 3 characters; the other cut fields keep their first.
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
// The active flag keeps a single character.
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
    // With width 3: " 7 " is trimmed to "7" and then padded; "1234" stays four characters; blanks
    // alone give the empty text.
    const QString t = TrimText(Value);
    return t.isEmpty() ? t : TConversao::StrZero(t, Width);
}

}  // namespace

// Empties the whole product table. It runs through LimpaComCommit, so the commit comes with it.
const QString TConverteProduto::SqlLimpaTabela = QStringLiteral("Delete from PRODUTO");

// Links a product to a supplier as its main one. The principal flag is the literal "S"; the other
// three values are parameters set in GravaRelPrFo.
const QString TConverteProduto::SqlRelPrFo = QStringLiteral(
    " Insert Into relprfo (relprfo.codprod,                                       relprfo.codfornec,                "
    "                     relprfo.principal,                                     relprfo.codprodfornec)            "
    "Values  ( :Produto, :Fornecedor, \"S\",:codprodfornec ) ");

// The company, document, processed flag, grade and cause are literals in the text. Only the date,
// the product code and the cost are parameters, set in GravaInventa.
const QString TConverteProduto::SqlInventa = QStringLiteral(
    " Insert Into inventa (inventa.codempresa,                        inventa.datainv,                           "
    "inventa.documento,                         inventa.processado,                        inventa.codgrade,        "
    "                  inventa.codcausa,                          inventa.codprod,                           "
    "inventa.precocusto )  values ( \"00\" , :Data ,\"1\",\"N\",                    \"0000\", \"001\",           "
    "                   :pCodProd, :pPrecoCusto )        ");

// The date the record's defaults stand for. Colunas compares the three dates against it to leave
// them out of a statement.
TDateTime TConverteProduto::DataVazia()
{
    return EncodeDate(1900, 1, 1);
}

TConverteProduto::TConverteProduto(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    // From here on, for the whole program: the default dates below are read in it.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // LimpaVariavel must come after the format setting, because it parses "01/01/1900" with the
    // short date format just set.
    LimpaVariavel();
}

TConverteProduto::~TConverteProduto() = default;

// --- Setters -------------------------------------------------------------------

void TConverteProduto::SetCodProd(const QString& Value)
{
    // Trimmed, cut to the first 6, then zero-padded: " 1234567 " gives "123456", and a shorter
    // code is padded to 6. This code is cut, unlike the one in CompProd.
    FCodProd = StrZero(FirstChars(TrimText(Value), kCodProd), kCodProd);
}

void TConverteProduto::SetDescricao(const QString& Value)
{
    // The value is cut before it is trimmed, so leading blanks count toward the 50. Ten blanks
    // followed by 45 letters keep only 40 letters.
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
    // Trimmed before cutting, so blanks never use up the width here.
    FRefFabricante = FirstChars(TrimText(Value), kRefFabricante);
}

void TConverteProduto::SetPrincipalFornecedor(const QString& Value)
{
    // Six is the supplier code's width; the code is padded but never cut.
    FPrincipalFornecedor = Codigo(Value, 6);
}

void TConverteProduto::SetCodGrupo(const QString& Value)
{
    // Blank input gives the empty text. Otherwise the last 3 characters of the untrimmed value are
    // kept and padded: "1234" becomes "234".
    FCodGrupo = TrimText(Value).isEmpty() ? QString() : StrZero(LastChars(Value, kCodGrupo), kCodGrupo);
}

void TConverteProduto::SetCodSubGrupo(const QString& Value)
{
    // Here only the empty text gives empty; a value made only of blanks goes on to LastChars and
    // padding.
    FCodSubGrupo = Value.isEmpty() ? QString() : StrZero(LastChars(Value, kCodSubGrupo), kCodSubGrupo);
}

void TConverteProduto::SetUnidEntrada(const QString& Value)
{
    // A plain cut to the column width with no trim. The other setters that use only FirstChars
    // work the same way.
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
    // The free fields are trimmed first and cut after, so blanks never use up their width.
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
    // Emptiness is judged on the trimmed value, but it is the untrimmed value that gets padded to
    // 4. It is never cut.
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
    // Trimmed, cut to 5 and padded to 5; blank input stays empty.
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
    // Read under the program's short date format, as every default date always was.
    const TDateTime semData = StrToDate(QStringLiteral("01/01/1900"));
    // All three dates start at DataVazia. Colunas treats that value as absent and leaves those
    // columns out of a statement.
    SetData_Ult_Ent(semData);
    SetData_Ult_Rea(semData);
    SetData_Ult_Alteracao(semData);

    // Each text default goes through its setter, so it gets the same trimming, cutting and padding
    // as data read from the source.
    SetCodProd(QString());
    SetDescricao(QString());
    SetDescricao2(QString());
    SetDescricao3(QString());
    SetReferencia(QString());
    SetRefFabricante(QString());
    SetPrincipalFornecedor(QString());
    SetCodGrupo(QString());
    SetCodSubGrupo(QString());
    // Literal defaults for the units and flags. They are written unless a row sets others.
    SetUnidEntrada(QStringLiteral("UN"));
    SetUnidSaida(QStringLiteral("UN"));
    SetCodFamilia(QString());
    SetCodTipoProduto(QString());
    SetDescricaoPreco(QString());
    SetDescricaoPreco2(QString());
    SetDescricaoPreco3(QString());
    SetDescricaoPreco4(QString());
    SetCodLocal(QString());
    SetCampoLivre1(QString());
    SetCampoLivre2(QString());
    SetCampoLivre3(QString());
    SetCampoLivre4(QString());
    SetObservacao(QString());
    SetControleSerie(QString());
    SetAtivado(QStringLiteral("S"));
    SetTipoProd(QStringLiteral("R"));
    SetProdBloqueado(QStringLiteral("N"));
    SetCodClasFis(QString());
    SetCodTribut00(QString());
    SetDt_Cadastro(QString());
    SetEmbalagem(QString());
    SetFornec_Ult_Ent1(QString());
    SetCodFabric(QString());
    SetCodVolume(QString());
    SetTipoEntrega(QString());
    SetMensagem00(QString());
    SetMensagem01(QString());
    SetCodTribut02(QString());
    SetCodTribut03(QString());
    SetMensagem02(QString());
    SetMensagem03(QString());
    SetControleLote(QString());
    SetCodTributDiversos(QString());
    SetMensagemDiversos(QString());
    SetSubsTribSaidaR1(QString());
    SetSubsTribSaidaR2(QString());
    SetSubsTribSaidaR3(QString());
    SetSubsTribSaidaR4(QString());
    SetSugestao(0);
    SetPreco(0);
    SetPreco2(0);
    SetPreco3(0);
    SetPreco4(0);
    SetPreco_Anterior(0);
    SetPeso(0);
    SetAliqIcmsReg00(0);
    SetBaseIcmsReg00(0);
    SetAliqIcmsPdv(0);
    SetValorIpi(0);
    SetAliqIcmsReg02(0);
    SetAliqIcmsDiversos(0);
    SetBaseIcmsdiversos(0);
    SetPercBaseSubsTribSaidaR1(0);
    SetPercIcmsSubsTribSaidaR1(0);
    SetPercBaseSubsTribSaidaR2(0);
    SetPercIcmsSubsTribSaidaR2(0);
    SetPercBaseSubsTribSaidaR3(0);
    SetPercIcmsSubsTribSaidaR3(0);
    SetPercBaseSubsTribSaidaR4(0);
    SetPercIcmsSubsTribSaidaR4(0);
    SetQuant_Ult_Ent1(0);
    SetPrecoPromo(0);
    SetAliqIpi(0);
    SetAliqIss(0);
    SetLucro(0);
    SetLucro2(0);
    SetLucro3(0);
    SetEstMinimo(0);
    SetEstMaximo(0);
    SetAliqIcmsReg01(0);
    SetBaseIcmsReg01(0);
    SetAliqIcmsReg03(0);
    SetLucroSubStrib(0);
    SetPercBaseSubsTribSaida(0);
    SetPercIcmsSubsTribSaida(0);
    SetComissao(0);
    SetSubsTrib(QString());
    SetSubsTribSaida(QString());
    SetLucro4(0);
    // Emptied directly rather than through a setter.
    FFracionado.clear();
    SetBaseIcmsReg02(0);
    SetBaseIcmsReg03(0);
    SetCodTribut01(QString());
    SetPercIva(0);
    SetFatorConversao(0);
    SetCFOPForaUF(QString());
    SetCFOPDentroUF(QString());
    SetGrade(0);
    SetCodGeneroItem(QString());
}

// --- Statements --------------------------------------------------------------------

const TTableColumns<TConverteProduto>& TConverteProduto::Colunas()
{
    using namespace Coluna;
    // Built on the first call and shared by Tabela and all three statements, so changing an entry
    // changes the insert and both updates at once. The width after a column name is the one its
    // setter cuts to and the one the destination's check receives; 0 means the value is not cut
    // here.
    static const TTableColumns<R> colunas(
        QStringLiteral("PRODUTO"),
        {
            Texto(QStringLiteral("CODPROD"), kCodProd, &R::FCodProd),
            Texto(QStringLiteral("TIPOPROD"), 0, &R::FTipoProd),
            Texto(QStringLiteral("ATIVO"), kAtivado, &R::FAtivado),
            Texto(QStringLiteral("PRODBLOQUEADO"), 0, &R::FProdBloqueado),
            Texto(QStringLiteral("CONTROLESERIE"), 0, &R::FControleSerie),
            Texto(QStringLiteral("REFERENCIA"), kReferencia, &R::FReferencia),
            Texto(QStringLiteral("REFFABRICANTE"), kRefFabricante, &R::FRefFabricante),
            Texto(QStringLiteral("DESCRICAO"), kDescricao, &R::FDescricao),
            Texto(QStringLiteral("DESCRICAO2"), kDescricao2, &R::FDescricao2),
            Texto(QStringLiteral("DESCRICAO3"), kDescricao3, &R::FDescricao3),
            Texto(QStringLiteral("FORNEC_ULT_ENT1"), 0, &R::FFornec_Ult_Ent1),
            Texto(QStringLiteral("CODGRUPO"), kCodGrupo, &R::FCodGrupo),
            Texto(QStringLiteral("CODSUBGRUPO"), kCodSubGrupo, &R::FCodSubGrupo),
            Texto(QStringLiteral("PRINCIPALFORNEC"), 0, &R::FPrincipalFornecedor),
            Texto(QStringLiteral("EMBALAGEM"), kEmbalagem, &R::FEmbalagem),
            Texto(QStringLiteral("CODFABRIC"), kCodFabric, &R::FCodFabric),
            Texto(QStringLiteral("OBSERVACAO"), 0, &R::FObservacao),
            Texto(QStringLiteral("CODLOCAL"), kCodLocal, &R::FCodLocal),
            Texto(QStringLiteral("CODCLASFIS"), 0, &R::FCodClasFis),
            Numero(QStringLiteral("ALIQICMSREG00"), &R::FAliqIcmsReg00),
            Numero(QStringLiteral("BASEICMSREG00"), &R::FBaseIcmsReg00),
            Numero(QStringLiteral("BASEICMSREG02"), &R::FBaseIcmsReg02),
            Texto(QStringLiteral("CODTRIBUT00"), 0, &R::FCodTribut00),
            Texto(QStringLiteral("CODTRIBUT01"), 0, &R::FCodTribut01),
            Numero(QStringLiteral("ALIQICMSPDV"), &R::FAliqIcmsPdv),
            Texto(QStringLiteral("SUBSTRIB"), 0, &R::FSubsTrib),
            Numero(QStringLiteral("AliqIpi"), &R::FAliqIpi),
            Numero(QStringLiteral("AliqISS"), &R::FAliqIss),
            Numero(QStringLiteral("PESO"), &R::FPeso),
            Texto(QStringLiteral("UNIDADEENT"), kUnidEntrada, &R::FUnidEntrada),
            Texto(QStringLiteral("UNIDADESAIDA"), kUnidSaida, &R::FUnidSaida),
            Texto(QStringLiteral("CodFamilia"), kCodFamilia, &R::FCodFamilia),
            Texto(QStringLiteral("CodTipoProduto"), kCodTipoProduto, &R::FCodTipoProduto),
            Texto(QStringLiteral("CodVolume"), kCodVolume, &R::FCodVolume),
            Texto(QStringLiteral("TipoEntrega"), kTipoEntrega, &R::FTipoEntrega),
            Texto(QStringLiteral("CodGeneroItem"), 0, &R::FCodGeneroItem),
            Numero(QStringLiteral("SUGESTAO"), &R::FSugestao),
            Numero(QStringLiteral("PRECO"), &R::FPreco),
            Texto(QStringLiteral("DESCRICAOPRECO"), kDescricaoPreco, &R::FDescricaoPreco),
            Numero(QStringLiteral("PRECO2"), &R::FPreco2),
            Texto(QStringLiteral("DESCRICAOPRECO2"), kDescricaoPreco2, &R::FDescricaoPreco2),
            Numero(QStringLiteral("PRECO3"), &R::FPreco3),
            Texto(QStringLiteral("DESCRICAOPRECO3"), kDescricaoPreco3, &R::FDescricaoPreco3),
            Numero(QStringLiteral("PRECO4"), &R::FPreco4),
            Texto(QStringLiteral("DESCRICAOPRECO4"), kDescricaoPreco4, &R::FDescricaoPreco4),
            Numero(QStringLiteral("PRECO_ANTERIOR"), &R::FPreco_Anterior),
            Numero(QStringLiteral("Pr_Ult_Ent1"), &R::FPrUltEnt1),
            Numero(QStringLiteral("Lucro"), &R::FLucro),
            Numero(QStringLiteral("Lucro2"), &R::Flucro2),
            Numero(QStringLiteral("Lucro3"), &R::FLucro3),
            Numero(QStringLiteral("Lucro4"), &R::FLucro4),
            Numero(QStringLiteral("EstMinimo"), &R::FEstMinimo),
            Numero(QStringLiteral("EstMaximo"), &R::FEstMaximo),
            Numero(QStringLiteral("Comissao"), &R::FComissao),
            Numero(QStringLiteral("Perc_Iva"), &R::FPercIva),
            Numero(QStringLiteral("FatorConversao"), &R::FFatorConversao),
            Texto(QStringLiteral("MultDivide"), 0, &R::FMultiplicaDifica),
            Numero(QStringLiteral("ValorIpi"), &R::FValorIpi),
            Numero(QStringLiteral("PrecoPromo"), &R::FPrecoPromo),
            // Absent dates are left out, so the destination's own default (or
            // trigger, for the date of the last change) decides. The product
            // driver sets none of the four: a run never names them.
            DataTexto(QStringLiteral("DT_CADASTRO"), &R::FDt_Cadastro).WhenFilled(false),
            Data(QStringLiteral("Data_Ult_Ent1"), &R::FData_Ult_Ent).WhenOutsideTheRun([](const R& r) {
                // A date equal to DataVazia means the default from LimpaVariavel was never
                // replaced, so the column is left out. This holds because LimpaVariavel parses its
                // default under the format the constructor set.
                return r.FData_Ult_Ent != DataVazia();
            }),
            Data(QStringLiteral("Data_Ult_Reajuste"), &R::FData_Ult_Rea).WhenOutsideTheRun([](const R& r) {
                return r.FData_Ult_Rea != DataVazia();
            }),
            Data(QStringLiteral("Data_Ult_Alteracao"), &R::FData_Ult_Alt).WhenOutsideTheRun([](const R& r) {
                return r.FData_Ult_Alt != DataVazia();
            }),
            Texto(QStringLiteral("Fracionado"), 0, &R::FFracionado),
            Texto(QStringLiteral("CAMPOLIVRE1"), kCampoLivre1, &R::FCampoLivre1),
            Texto(QStringLiteral("CAMPOLIVRE2"), kCampoLivre2, &R::FCampoLivre2),
            Texto(QStringLiteral("CAMPOLIVRE3"), kCampoLivre3, &R::FCampoLivre3),
            Texto(QStringLiteral("CAMPOLIVRE4"), kCampoLivre4, &R::FCampoLivre4),
            Texto(QStringLiteral("mensagem00"), 0, &R::FMensagem00),
            Numero(QStringLiteral("aliqicmsreg01"), &R::FAliqIcmsReg01),
            Numero(QStringLiteral("BaseIcmsReg01"), &R::FBaseIcmsReg01),
            Texto(QStringLiteral("mensagem01"), 0, &R::FMensagem01),
            Numero(QStringLiteral("aliqicmsreg02"), &R::FAliqIcmsReg02),
            Texto(QStringLiteral("CODTRIBUT02"), 0, &R::FCodTribut02),
            Texto(QStringLiteral("mensagem02"), 0, &R::FMensagem02),
            Numero(QStringLiteral("aliqicmsreg03"), &R::FAliqIcmsReg03),
            Numero(QStringLiteral("BaseIcmsReg03"), &R::FBaseIcmsReg03),
            Texto(QStringLiteral("CODTRIBUT03"), 0, &R::FCodTribut03),
            Texto(QStringLiteral("mensagem03"), 0, &R::FMensagem03),
            Numero(QStringLiteral("AliqIcmsDiversos"), &R::FAliqIcmsDiversos),
            Numero(QStringLiteral("BaseIcmsdiversos"), &R::FBaseIcmsdiversos),
            Texto(QStringLiteral("CodTributDiversos"), 0, &R::FCodTributDiversos),
            Texto(QStringLiteral("MensagemDiversos"), 0, &R::FMensagemDiversos),
            Numero(QStringLiteral("lucrosubstrib"), &R::Flucrosubstrib),
            Texto(QStringLiteral("substribsaida"), 0, &R::FSubsTribSaida),
            Numero(QStringLiteral("PERCPERDA"), &R::FPercPerda),
            Numero(QStringLiteral("percbasesubstribsaida"), &R::FPercBaseSubsTribSaida),
            Numero(QStringLiteral("PercIcmsSubsTribSaida"), &R::FPercIcmsSubsTribSaida),
            Texto(QStringLiteral("substribsaidaR1"), 0, &R::FSubsTribSaidaR1),
            Numero(QStringLiteral("percbasesubstribsaidaR1"), &R::FPercBaseSubsTribSaidaR1),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR1"), &R::FPercIcmsSubsTribSaidaR1),
            Texto(QStringLiteral("substribsaidaR2"), 0, &R::FSubsTribSaidaR2),
            Numero(QStringLiteral("percbasesubstribsaidaR2"), &R::FPercBaseSubsTribSaidaR2),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR2"), &R::FPercIcmsSubsTribSaidaR2),
            Texto(QStringLiteral("substribsaidaR3"), 0, &R::FSubsTribSaidaR3),
            Numero(QStringLiteral("percbasesubstribsaidaR3"), &R::FPercBaseSubsTribSaidaR3),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR3"), &R::FPercIcmsSubsTribSaidaR3),
            Texto(QStringLiteral("substribsaidaR4"), 0, &R::FSubsTribSaidaR4),
            Numero(QStringLiteral("percbasesubstribsaidaR4"), &R::FPercBaseSubsTribSaidaR4),
            Texto(QStringLiteral("ControleLote"), 0, &R::FControleLote),
            Numero(QStringLiteral("PercIcmsSubsTribSaidaR4"), &R::FPercIcmsSubsTribSaidaR4),
            Numero(QStringLiteral("Quant_Ult_Ent1"), &R::FQuant_Ult_Ent1),
            Texto(QStringLiteral("CFOPFORAUF"), kCFOPForaUF, &R::FCFOPForaUF),
            Texto(QStringLiteral("CFOPDENTROUF"), kCFOPDentroUF, &R::FCFOPDentroUF),
            Inteiro(QStringLiteral("grade"), &R::FGRADE),
        });
    return colunas;
}

const TConverteProduto::TComando& TConverteProduto::Insercao()
{
    // Each statement is built once, on first use, from the same column list.
    static const TComando insert = Colunas().Insert();
    return insert;
}

// Every column but the code (the condition's), the ISS rate and the grade;
// every date set, an absent registration date to NULL.
const TConverteProduto::TComando& TConverteProduto::Atualizacao()
{
    // CODPROD goes into the condition. AliqISS and grade are never changed on an existing product.
    static const TComando update =
        Colunas().Update(QStringLiteral("CODPROD"), {QStringLiteral("AliqISS"), QStringLiteral("grade")});
    return update;
}

const TConverteProduto::TComando& TConverteProduto::AtualizacaoPreco()
{
    // Only these eight columns change, matched by CODPROD. Every other column of the product keeps
    // its value.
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
    // The record is reset after each write, unlike in CompProd, so every row starts from the
    // defaults. A value one row sets never carries into the next.
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

bool TConverteProduto::AtualizaProduto()
{
    // The same reset follows the update. Fields a row does not set go back to their defaults and
    // are written that way, except AliqISS and grade.
    Atualizacao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

bool TConverteProduto::AtualizaProdutoPreco()
{
    // Only the eight columns are written, but the whole record is reset.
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
    // Writes the first character of Status into every PARAFAT row, since the statement has no
    // WHERE. It then commits on the same query.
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
    // With no main supplier, no link row is written.
    if (sPrincipalFornec.isEmpty())
        return;
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlRelPrFo);
    // The values pass as given, with no cutting or padding.
    QAuxiliar->ParamByName(QStringLiteral("Produto")).SetAsString(sCodProduto);
    QAuxiliar->ParamByName(QStringLiteral("Fornecedor")).SetAsString(sPrincipalFornec);
    QAuxiliar->ParamByName(QStringLiteral("codprodfornec")).SetAsString(scodprodfornec);
    QAuxiliar->ExecSQL();
}

void TConverteProduto::GravaInventa(const QString& sCodProduto, double sPrecoCusto)
{
    // Written only for a positive cost. The negated comparison also skips NaN, because NaN > 0 is
    // false.
    if (!(sPrecoCusto > 0))
        return;
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlInventa);
    // The inventory date is the day of the run, not a date from the source.
    QAuxiliar->ParamByName(QStringLiteral("Data")).SetAsDate(Date());
    QAuxiliar->ParamByName(QStringLiteral("pCodProd")).SetAsString(sCodProduto);
    QAuxiliar->ParamByName(QStringLiteral("pPrecoCusto")).SetAsFloat(sPrecoCusto);
    QAuxiliar->ExecSQL();
}
