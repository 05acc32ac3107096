#include "clients/Cliente.h"

#include <initializer_list>
#include <vector>

#include "base/TableColumns.h"
#include "base/TextRules.h"
#include "db/DatabaseError.h"
#include "db/SqlLiteral.h"

namespace {

// One cleaning step of a client text.
struct Step {
    enum Kind { Trim, First, ZeroPad, Mask, DocumentMask, RemoveChars, DigitsOnly, Upper, NoAccents } Kind;
    int N = 0;
};

constexpr Step Trim{Step::Trim};
constexpr Step Mask{Step::Mask};
constexpr Step DocumentMask{Step::DocumentMask};
constexpr Step RemoveChars{Step::RemoveChars};
constexpr Step DigitsOnly{Step::DigitsOnly};
constexpr Step Upper{Step::Upper};
constexpr Step NoAccents{Step::NoAccents};
constexpr Step First(int n)
{
    return {Step::First, n};
}
constexpr Step ZeroPad(int n)
{
    return {Step::ZeroPad, n};
}

using Steps = std::initializer_list<Step>;

QString Apply(QString s, Steps steps)
{
    for (const Step& step : steps) {
        switch (step.Kind) {
        case Step::Trim: s = TrimText(s); break;
        case Step::First: s = FirstChars(s, step.N); break;
        case Step::ZeroPad: s = TConversao::StrZero(s, step.N); break;
        case Step::Mask: s = TConversao::TiraMascara(s); break;
        case Step::DocumentMask: s = TConversao::TiraMascaraDocumento(s); break;
        case Step::RemoveChars: s = TConversao::FRemoveCaracter(s); break;
        case Step::DigitsOnly: s = TConversao::FSoNumero(s); break;
        case Step::Upper: s = UpperAscii(s); break;
        case Step::NoAccents: s = TConversao::FRetiraAcento(s); break;
        }
    }
    return s;
}

// The rule of every client text: the double quotes are cut out one at a time,
// the first each time, and the text is cleaned again after each cut; then
// the final steps. The steps after a cut may change what the next cut finds.
QString CleanText(const QString& value, Steps afterEachCut, Steps finalSteps)
{
    QString copy = value;
    for (qsizetype pos = copy.indexOf(u'"'); pos >= 0; pos = copy.indexOf(u'"')) {
        copy.remove(pos, 1);
        copy = Apply(copy, afterEachCut);
    }
    return Apply(copy, finalSteps);
}

// A city code: empty stays empty, otherwise five characters, zero-padded.
QString CityCode(const QString& value)
{
    const QString copy = CleanText(value, {}, {});
    return copy.isEmpty() ? copy : Apply(copy, {First(5), ZeroPad(5)});
}

// The rule of the client dates: day.month.year. An empty value means today,
// unless emptyStaysEmpty; an unreadable one is dropped, unless keepUnreadable,
// which keeps it as given (slashes turned into points).
QString CleanDate(const QString& value, bool emptyStaysEmpty, bool keepUnreadable)
{
    if (emptyStaysEmpty && value.isEmpty())
        return {};
    QString data = value;
    TConversao::FValidaData(data);
    data.replace(u'/', u'.');
    if (keepUnreadable && data.isEmpty() && !value.isEmpty()) {
        data = value;
        data.replace(u'/', u'.');
    }
    return data;
}

// A text constant of the statement: the destination is of dialect 1, where
// double quotes enclose text.
const QString kN = QStringLiteral("\"N\"");

}  // namespace

TConverteCliente::TConverteCliente(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

// --- Setters -------------------------------------------------------------------

void TConverteCliente::SetCodCliente(const QString& Value)
{
    FCodCliente = CleanText(Value, {ZeroPad(8), Mask}, {First(8), ZeroPad(8), Mask});
}

void TConverteCliente::SetCodFornec(const QString& Value)
{
    FCodFornec = CleanText(Value, {}, {});
}

void TConverteCliente::SetNome(const QString& Value)
{
    FNome = CleanText(Value, {Trim, First(60)}, {Trim, First(60), Upper, NoAccents});
}

void TConverteCliente::SetContato(const QString& Value)
{
    FContato = CleanText(Value, {Trim}, {Trim, First(50)});
}

void TConverteCliente::SetNomeFantasia(const QString& Value)
{
    FNomeFantasia = CleanText(Value, {First(50)}, {Trim, First(50), Upper, NoAccents});
}

void TConverteCliente::SetEndereco(const QString& Value)
{
    FEndereco = CleanText(Value, {Trim, First(60)}, {Trim, First(60)});
}

void TConverteCliente::SetEnderecoEntr(const QString& Value)
{
    FEnderecoEntr = CleanText(Value, {Trim, First(60)}, {Trim, First(60)});
}

void TConverteCliente::SetEnderecoCob(const QString& Value)
{
    FEnderecoCob = CleanText(Value, {Trim, First(60)}, {Trim, First(60)});
}

void TConverteCliente::SetBairro(const QString& Value)
{
    FBairro = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetBairroEntr(const QString& Value)
{
    FBairroEntr = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetBairroCob(const QString& Value)
{
    FBairroCob = CleanText(Value, {Trim, First(60)}, {Trim, First(30)});
}

void TConverteCliente::SetCodCidade(const QString& Value)
{
    FCodCidade = CityCode(Value);
}

void TConverteCliente::SetNomeCidade(const QString& Value)
{
    FNomeCidade = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetCodCidadeEntr(const QString& Value)
{
    FCodCidadeEntr = CityCode(Value);
}

void TConverteCliente::SetNomeCidadeEntr(const QString& Value)
{
    FNomeCidadeEntr = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetCodCidadeCob(const QString& Value)
{
    FCodCidadeCob = CityCode(Value);
}

void TConverteCliente::SetNomeCidadeCob(const QString& Value)
{
    FNomeCidadeCob = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetEstado(const QString& Value)
{
    FEstado = CleanText(Value, {First(2)}, {First(2), Upper});
}

void TConverteCliente::SetEstadoEntr(const QString& Value)
{
    FEstadoEntr = CleanText(Value, {Trim, First(60)}, {Trim, First(2), Upper});
}

void TConverteCliente::SetEstadoCob(const QString& Value)
{
    FEstadoCob = CleanText(Value, {First(20)}, {First(2), Upper});
}

void TConverteCliente::SetCep(const QString& Value)
{
    FCep = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(8)});
}

void TConverteCliente::SetCepEntr(const QString& Value)
{
    FCepEntr = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(8)});
}

void TConverteCliente::SetCepCob(const QString& Value)
{
    FCepCob = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(8)});
}

void TConverteCliente::SetCgcCpf(const QString& Value)
{
    FCgcCpf = CleanText(Value, {DocumentMask, First(18)}, {DocumentMask, First(18), RemoveChars});
}

void TConverteCliente::SetInscEst(const QString& Value)
{
    FInscEst = CleanText(Value, {Mask, First(15)}, {Mask, First(15), RemoveChars});
}

void TConverteCliente::SetInscMunicipal(const QString& Value)
{
    FInscMunicipal = CleanText(Value, {Mask, First(15)}, {Mask, First(15)});
}

void TConverteCliente::SetPessoa_FJ(const QString& Value)
{
    FPessoa_FJ = CleanText(Value, {}, {First(1)});
}

void TConverteCliente::SetFone(const QString& Value)
{
    FFone = CleanText(Value, {Trim, Mask, First(15)}, {First(16), DigitsOnly});
}

void TConverteCliente::SetFax(const QString& Value)
{
    FFax = CleanText(Value, {Trim, Mask, First(15)}, {Trim, Mask, First(16), DigitsOnly});
}

void TConverteCliente::SetPrefixCelular(const QString& Value)
{
    FPrefixCelular = CleanText(Value, {Mask, First(4)}, {First(4)});
}

void TConverteCliente::SetCelular(const QString& Value)
{
    FCelular = CleanText(Value, {Mask, First(15)}, {DigitsOnly, First(20)});
}

void TConverteCliente::SetEmail(const QString& Value)
{
    FEmail = CleanText(Value, {Trim, First(60)}, {Trim, First(60)});
}

void TConverteCliente::SetHomePage(const QString& Value)
{
    FHomePage = CleanText(Value, {Trim, First(30)}, {Trim, First(30)});
}

void TConverteCliente::SetAtivo(const QString& Value)
{
    FAtivo = CleanText(Value, {}, {First(1)});
}

void TConverteCliente::SetNomeMae(const QString& Value)
{
    FNomeMae = CleanText(Value, {}, {});
}

void TConverteCliente::SetNomePai(const QString& Value)
{
    FNomePai = CleanText(Value, {}, {});
}

void TConverteCliente::SetCliBloqueado(const QString& Value)
{
    FCliBloqueado = CleanText(Value, {}, {First(1)});
}

void TConverteCliente::SetRetemISS(const QString& Value)
{
    FRetemISS = CleanText(Value, {}, {First(1)});
}

void TConverteCliente::SetMalaDiretaEletr(const QString& Value)
{
    FMalaDiretaEletr = CleanText(Value, {}, {});
}

void TConverteCliente::SetProtestarCliente(const QString& Value)
{
    FProtestarCliente = CleanText(Value, {}, {});
}

void TConverteCliente::SetDT_Nascimento(const QString& Value)
{
    FDT_Nascimento = CleanDate(Value, true, true);
}

void TConverteCliente::SetDT_Cadastro(const QString& Value)
{
    FDT_Cadastro = CleanDate(Value, false, true);
}

void TConverteCliente::SetDt_Ult_Venda(const QString& Value)
{
    FDT_Ult_Venda = CleanDate(Value, false, false);
}

void TConverteCliente::SetDt_Ult_Alteracao(const QString& Value)
{
    FDT_Ult_Alteracao = CleanDate(Value, false, false);
}

void TConverteCliente::SetDT_ValCad(const QString& Value)
{
    FDT_Valcad = CleanDate(Value, false, false);
}

void TConverteCliente::SetObsercacao(const QString& Value)
{
    FObservacao = CleanText(Value, {First(100)}, {First(100)});
}

void TConverteCliente::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = CleanText(Value, {First(20)}, {First(20)});
}

void TConverteCliente::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = CleanText(Value, {First(20)}, {First(20)});
}

void TConverteCliente::SetCampoLivre3(const QString& Value)
{
    FCampoLivre3 = CleanText(Value, {First(60)}, {First(60)});
}

void TConverteCliente::SetCampoLivre4(const QString& Value)
{
    FCampoLivre4 = CleanText(Value, {First(60)}, {First(60)});
}

void TConverteCliente::SetCampoLivre5(const QString& Value)
{
    FCampoLivre5 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCampoLivre6(const QString& Value)
{
    FCampoLivre6 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCampoLivre7(const QString& Value)
{
    FCampoLivre7 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCampoLivre8(const QString& Value)
{
    FCampoLivre8 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCampoLivre9(const QString& Value)
{
    FCampoLivre9 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCampoLivre10(const QString& Value)
{
    FCampoLivre10 = CleanText(Value, {First(40)}, {First(40)});
}

void TConverteCliente::SetCodPais(const QString& Value)
{
    // Blanks only mean "no country given": the code already held stays.
    if (TrimText(Value).isEmpty())
        return;
    FCodPais = CleanText(Value, {ZeroPad(4), Mask}, {First(4), ZeroPad(4), Mask});
}

void TConverteCliente::SetNomeSocio(const QString& Value)
{
    FNomeSocio = CleanText(Value, {First(50)}, {First(50)});
}

void TConverteCliente::SetLimiteCredito(double Value)
{
    FLimiteCredito = Value;
}

void TConverteCliente::SetCodSegmento(const QString& Value)
{
    FCodSegmento = CleanText(Value, {}, {});
}

void TConverteCliente::SetCodClasCli(const QString& Value)
{
    if (Value.isEmpty())
        return;
    FCodClasCli = CleanText(Value, {}, {});
}

void TConverteCliente::SetCodVendend1(const QString& Value)
{
    FCodVendend1 = CleanText(Value, {}, {});
}

void TConverteCliente::LimpaVariavel()
{
    SetCodCliente(QString());
    SetNome(QString());
    SetNomeFantasia(QString());
    SetEndereco(QString());
    SetEnderecoEntr(QString());
    SetEnderecoCob(QString());
    SetBairro(QString());
    SetBairroEntr(QString());
    SetBairroCob(QString());
    SetCodCidade(QString());
    SetCodCidadeEntr(QString());
    SetCodCidadeCob(QString());
    SetEstado(QString());
    SetEstadoEntr(QString());
    SetEstadoCob(QString());
    SetCep(QString());
    SetCepEntr(QString());
    SetCepCob(QString());
    SetCgcCpf(QString());
    SetInscEst(QString());
    SetPessoa_FJ(QStringLiteral("F"));
    SetFone(QString());
    SetFax(QString());
    SetPrefixCelular(QString());
    SetCelular(QString());
    SetEmail(QString());
    SetHomePage(QString());
    SetAtivo(QStringLiteral("S"));
    SetCliBloqueado(QStringLiteral("N"));
    SetRetemISS(QString());
    SetMalaDiretaEletr(QStringLiteral("N"));
    SetProtestarCliente(QStringLiteral("N"));
    SetDT_Nascimento(QString());
    SetDT_Cadastro(QString());
    SetDt_Ult_Alteracao(QString());
    SetCampoLivre1(QString());
    SetCampoLivre2(QString());
    SetCampoLivre3(QString());
    SetCampoLivre4(QString());
    SetCampoLivre5(QString());
    SetCampoLivre6(QString());
    SetCampoLivre7(QString());
    SetCampoLivre8(QString());
    SetCampoLivre9(QString());
    SetCampoLivre10(QString());
    SetCodPais(QString());
    SetObsercacao(QString());
}

// --- Writer ----------------------------------------------------------------------

namespace {

using R = TConverteCliente;

// The update: every column of the insert but the code, which its condition
// compares, and a client never blocked.
const TTableColumns<R>::TStatement& Atualizacao()
{
    static const TTableColumns<R>::TStatement update = R::Colunas().Update(
        QStringLiteral("codcliente"), {}, {Coluna::Constante<R>(QStringLiteral("CliBloqueado"), kN)});
    return update;
}

const TTableColumns<R>::TStatement& Insercao()
{
    static const TTableColumns<R>::TStatement insert = R::Colunas().Insert();
    return insert;
}

}  // namespace

const TTableColumns<TConverteCliente>& TConverteCliente::Colunas()
{
    using Coluna::Constante;
    using Coluna::Texto;
    // The insert leaves an empty date out (the destination's default applies);
    // the update sets it to NULL. The client driver never sets the date of the
    // last sale nor the one the registration is valid until, and the reset
    // keeps them: a run's insert never names those two.
    auto data = [](const QString& nome, QString R::*campo, bool naConversao = true) {
        return Coluna::DataTexto(nome, campo).WhenFilled(naConversao);
    };
    static const TTableColumns<R> colunas(QStringLiteral("CLIENTE"),
                                          {
                                              Texto(QStringLiteral("codCliente"), 8, &R::FCodCliente),
                                              Texto(QStringLiteral("nome"), 60, &R::FNome),
                                              Texto(QStringLiteral("nomefantasia"), 50, &R::FNomeFantasia),
                                              Texto(QStringLiteral("endereco"), 60, &R::FEndereco),
                                              Texto(QStringLiteral("bairro"), 30, &R::FBairro),
                                              Texto(QStringLiteral("codcidade"), 5, &R::FCodCidade),
                                              Texto(QStringLiteral("estado"), 2, &R::FEstado),
                                              Texto(QStringLiteral("cep"), 8, &R::FCep),
                                              Texto(QStringLiteral("cgccpf"), 18, &R::FCgcCpf),
                                              Texto(QStringLiteral("inscest"), 15, &R::FInscEst),
                                              Texto(QStringLiteral("pessoa_fj"), 1, &R::FPessoa_FJ),
                                              Texto(QStringLiteral("fone"), 16, &R::FFone),
                                              Texto(QStringLiteral("fax"), 16, &R::FFax),
                                              Texto(QStringLiteral("prefixcelular"), 4, &R::FPrefixCelular),
                                              Texto(QStringLiteral("celular"), 20, &R::FCelular),
                                              Texto(QStringLiteral("campolivre1"), 20, &R::FCampoLivre1),
                                              Texto(QStringLiteral("campolivre2"), 20, &R::FCampoLivre2),
                                              Texto(QStringLiteral("campolivre3"), 60, &R::FCampoLivre3),
                                              Texto(QStringLiteral("campolivre4"), 60, &R::FCampoLivre4),
                                              Texto(QStringLiteral("campolivre5"), 40, &R::FCampoLivre5),
                                              Texto(QStringLiteral("campolivre6"), 40, &R::FCampoLivre6),
                                              Texto(QStringLiteral("campolivre7"), 40, &R::FCampoLivre7),
                                              Texto(QStringLiteral("campolivre8"), 40, &R::FCampoLivre8),
                                              Texto(QStringLiteral("campolivre9"), 40, &R::FCampoLivre9),
                                              Texto(QStringLiteral("campolivre10"), 40, &R::FCampoLivre10),
                                              Texto(QStringLiteral("observacao"), 100, &R::FObservacao),
                                              Texto(QStringLiteral("RetemISS"), 1, &R::FRetemISS),
                                              Texto(QStringLiteral("email"), 60, &R::FEmail),
                                              Texto(QStringLiteral("homepage"), 30, &R::FHomePage),
                                              Texto(QStringLiteral("enderecocob"), 60, &R::FEnderecoCob),
                                              Texto(QStringLiteral("bairrocob"), 30, &R::FBairroCob),
                                              Texto(QStringLiteral("cepcob"), 8, &R::FCepCob),
                                              Texto(QStringLiteral("codcidadecob"), 5, &R::FCodCidadeCob),
                                              Texto(QStringLiteral("estadocob"), 2, &R::FEstadoCob),
                                              Texto(QStringLiteral("enderecoent"), 60, &R::FEnderecoEntr),
                                              Texto(QStringLiteral("bairroent"), 30, &R::FBairroEntr),
                                              Texto(QStringLiteral("cepent"), 8, &R::FCepEntr),
                                              Texto(QStringLiteral("codcidadeent"), 5, &R::FCodCidadeEntr),
                                              Texto(QStringLiteral("estadoent"), 2, &R::FEstadoEntr),
                                              // the next five are stored as they are set, of any length
                                              Texto(QStringLiteral("codfornec"), 0, &R::FCodFornec),
                                              Texto(QStringLiteral("contato"), 50, &R::FContato),
                                              Texto(QStringLiteral("CodSegmento"), 0, &R::FCodSegmento),
                                              Texto(QStringLiteral("CodClasCli"), 0, &R::FCodClasCli),
                                              Texto(QStringLiteral("CodVendend1"), 0, &R::FCodVendend1),
                                              Coluna::Numero(QStringLiteral("LimiteCredito"), &R::FLimiteCredito),
                                              Texto(QStringLiteral("CodPais"), 4, &R::FCodPais),
                                              Texto(QStringLiteral("nomesocio"), 50, &R::FNomeSocio),
                                              data(QStringLiteral("dt_nascimento"), &R::FDT_Nascimento),
                                              data(QStringLiteral("dt_ultvenda"), &R::FDT_Ult_Venda, false),
                                              data(QStringLiteral("Data_Ult_Alteracao"), &R::FDT_Ult_Alteracao),
                                              data(QStringLiteral("dt_cadastro"), &R::FDT_Cadastro),
                                              data(QStringLiteral("DT_ValCad"), &R::FDT_Valcad, false),
                                              Texto(QStringLiteral("Ativo"), 1, &R::FAtivo),
                                              Texto(QStringLiteral("CliBloqueado"), 1, &R::FCliBloqueado),
                                              Constante<R>(QStringLiteral("maladiretaeletr"), kN),
                                              Constante<R>(QStringLiteral("protestarcliente"), kN),
                                          });
    return colunas;
}

TDestinationTable TConverteCliente::Tabela()
{
    return Colunas().Description();
}

QString TConverteCliente::InsertVerificacao(TIBDatabase& cBanco, ConversionUi& ui)
{
    TConverteCliente cliente(cBanco, ui);
    const QString hoje = cliente.DT_Cadastro();
    cliente.SetDT_Nascimento(hoje);
    cliente.SetDt_Ult_Venda(hoje);
    cliente.SetDT_ValCad(hoje);
    return Insercao().CheckText();
}

QString TConverteCliente::AtualizaCliente() const
{
    return Atualizacao().WithLiterals(*this);
}

bool TConverteCliente::ExecutaSql(int Acao)
{
    if (Acao != 1 && Acao != 2)
        throw Exception(QStringLiteral("Gravação de cliente com ação desconhecida (%1): use 1 para incluir ou 2 para "
                                       "alterar. Nada foi gravado.")
                            .arg(Acao));
    (Acao == 1 ? Insercao() : Atualizacao()).Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}

void TConverteCliente::GravaNCliente(int Quant)
{
    QDestino->Close();
    QDestino->SQL().SetText(QStringLiteral("INSERT INTO ncliente (codempresa, numeroclientes) VALUES (\"00\", ?)"));
    FValores.Clear();
    FValores.AddInteger(Quant);
    QDestino->ExecSQL(FValores);
}

void TConverteCliente::LimpaTabela()
{
    LimpaComCommit(QStringLiteral("Delete from CLIENTE"));
}
