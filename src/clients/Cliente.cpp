#include "clients/Cliente.h"

#include <initializer_list>
#include <vector>

#include "base/DocumentChecks.h"
#include "base/TableColumns.h"
#include "base/TextRules.h"
#include "db/DatabaseError.h"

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

// The widths the setters cut to, which the description gives the destination's check.
constexpr int kCodCliente = 8;
constexpr int kNome = 60;
constexpr int kContato = 50;
constexpr int kNomeFantasia = 50;
constexpr int kEndereco = 60;
constexpr int kEnderecoEntr = 60;
constexpr int kEnderecoCob = 60;
constexpr int kBairro = 30;
constexpr int kBairroEntr = 30;
constexpr int kBairroCob = 30;
constexpr int kCodCidade = 5;
constexpr int kCodCidadeEntr = 5;
constexpr int kCodCidadeCob = 5;
constexpr int kEstado = 2;
constexpr int kEstadoEntr = 2;
constexpr int kEstadoCob = 2;
constexpr int kCep = 8;
constexpr int kCepEntr = 8;
constexpr int kCepCob = 8;
constexpr int kCgcCpf = 18;
constexpr int kInscEst = 15;
constexpr int kPessoaFJ = 1;
constexpr int kFone = 16;
constexpr int kFax = 16;
constexpr int kPrefixCelular = 4;
constexpr int kCelular = 20;
constexpr int kEmail = 60;
constexpr int kHomePage = 30;
constexpr int kAtivo = 1;
constexpr int kCliBloqueado = 1;
constexpr int kRetemISS = 1;
constexpr int kObservacao = 100;
constexpr int kCampoLivre1 = 20;
constexpr int kCampoLivre2 = 20;
constexpr int kCampoLivre3 = 60;
constexpr int kCampoLivre4 = 60;
constexpr int kCampoLivre5 = 40;
constexpr int kCampoLivre6 = 40;
constexpr int kCampoLivre7 = 40;
constexpr int kCampoLivre8 = 40;
constexpr int kCampoLivre9 = 40;
constexpr int kCampoLivre10 = 40;
constexpr int kCodPais = 4;
constexpr int kNomeSocio = 50;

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

// A state: a state's full name ("Minas Gerais", "PARANÁ") is its code; any
// other value is cleaned by its steps, which keep its first two characters.
QString CleanState(const QString& value, Steps afterEachCut, Steps finalSteps)
{
    if (const std::optional<QString> uf = DocumentChecks::UfDoNome(CleanText(value, {}, {})))
        return *uf;
    return CleanText(value, afterEachCut, finalSteps);
}

// A city code: empty stays empty, otherwise cut to the column's width and zero-padded to it.
QString CityCode(const QString& value, int width)
{
    const QString copy = CleanText(value, {}, {});
    return copy.isEmpty() ? copy : Apply(copy, {First(width), ZeroPad(width)});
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
    FCodCliente = CleanText(Value, {ZeroPad(kCodCliente), Mask}, {First(kCodCliente), ZeroPad(kCodCliente), Mask});
}

void TConverteCliente::SetCodFornec(const QString& Value)
{
    FCodFornec = CleanText(Value, {}, {});
}

void TConverteCliente::SetNome(const QString& Value)
{
    FNome = CleanText(Value, {Trim, First(kNome)}, {Trim, First(kNome), Upper, NoAccents});
}

void TConverteCliente::SetContato(const QString& Value)
{
    FContato = CleanText(Value, {Trim}, {Trim, First(kContato)});
}

void TConverteCliente::SetNomeFantasia(const QString& Value)
{
    FNomeFantasia = CleanText(Value, {First(kNomeFantasia)}, {Trim, First(kNomeFantasia), Upper, NoAccents});
}

void TConverteCliente::SetEndereco(const QString& Value)
{
    FEndereco = CleanText(Value, {Trim, First(kEndereco)}, {Trim, First(kEndereco)});
}

void TConverteCliente::SetEnderecoEntr(const QString& Value)
{
    FEnderecoEntr = CleanText(Value, {Trim, First(kEnderecoEntr)}, {Trim, First(kEnderecoEntr)});
}

void TConverteCliente::SetEnderecoCob(const QString& Value)
{
    FEnderecoCob = CleanText(Value, {Trim, First(kEnderecoCob)}, {Trim, First(kEnderecoCob)});
}

void TConverteCliente::SetBairro(const QString& Value)
{
    FBairro = CleanText(Value, {First(kBairro)}, {First(kBairro)});
}

void TConverteCliente::SetBairroEntr(const QString& Value)
{
    FBairroEntr = CleanText(Value, {First(kBairroEntr)}, {First(kBairroEntr)});
}

void TConverteCliente::SetBairroCob(const QString& Value)
{
    // The cut after each double quote keeps 60, twice the column: only the final cut fits it.
    FBairroCob = CleanText(Value, {Trim, First(60)}, {Trim, First(kBairroCob)});
}

void TConverteCliente::SetCodCidade(const QString& Value)
{
    FCodCidade = CityCode(Value, kCodCidade);
}

void TConverteCliente::SetNomeCidade(const QString& Value)
{
    // No statement of the client writes it: 30 is the record's own width.
    FNomeCidade = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetCodCidadeEntr(const QString& Value)
{
    FCodCidadeEntr = CityCode(Value, kCodCidadeEntr);
}

void TConverteCliente::SetNomeCidadeEntr(const QString& Value)
{
    // No statement of the client writes it: 30 is the record's own width.
    FNomeCidadeEntr = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetCodCidadeCob(const QString& Value)
{
    FCodCidadeCob = CityCode(Value, kCodCidadeCob);
}

void TConverteCliente::SetNomeCidadeCob(const QString& Value)
{
    // No statement of the client writes it: 30 is the record's own width.
    FNomeCidadeCob = CleanText(Value, {First(30)}, {First(30)});
}

void TConverteCliente::SetEstado(const QString& Value)
{
    FEstado = CleanState(Value, {First(kEstado)}, {First(kEstado), Upper});
}

void TConverteCliente::SetEstadoEntr(const QString& Value)
{
    // The cut after each double quote keeps 60: only the final cut fits the column.
    FEstadoEntr = CleanState(Value, {Trim, First(60)}, {Trim, First(kEstadoEntr), Upper});
}

void TConverteCliente::SetEstadoCob(const QString& Value)
{
    // The cut after each double quote keeps 20: only the final cut fits the column.
    FEstadoCob = CleanState(Value, {First(20)}, {First(kEstadoCob), Upper});
}

void TConverteCliente::SetCep(const QString& Value)
{
    // The cut after each double quote keeps 10: only the final cut fits the column.
    FCep = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(kCep)});
}

void TConverteCliente::SetCepEntr(const QString& Value)
{
    // As Cep: 10 after each double quote, the column's width at the end.
    FCepEntr = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(kCepEntr)});
}

void TConverteCliente::SetCepCob(const QString& Value)
{
    // As Cep: 10 after each double quote, the column's width at the end.
    FCepCob = CleanText(Value, {Mask, First(10)}, {Mask, RemoveChars, First(kCepCob)});
}

void TConverteCliente::SetCgcCpf(const QString& Value)
{
    FCgcCpf = CleanText(Value, {DocumentMask, First(kCgcCpf)}, {DocumentMask, First(kCgcCpf), RemoveChars});
}

void TConverteCliente::SetInscEst(const QString& Value)
{
    FInscEst = CleanText(Value, {Mask, First(kInscEst)}, {Mask, First(kInscEst), RemoveChars});
}

void TConverteCliente::SetInscMunicipal(const QString& Value)
{
    // No statement of the client writes it: 15 is the record's own width.
    FInscMunicipal = CleanText(Value, {Mask, First(15)}, {Mask, First(15)});
}

void TConverteCliente::SetPessoa_FJ(const QString& Value)
{
    FPessoa_FJ = CleanText(Value, {}, {First(kPessoaFJ)});
}

void TConverteCliente::SetFone(const QString& Value)
{
    // The cut after each double quote keeps 15, one less than the column: a
    // number with a double quote keeps at most 15 characters.
    FFone = CleanText(Value, {Trim, Mask, First(15)}, {First(kFone), DigitsOnly});
}

void TConverteCliente::SetFax(const QString& Value)
{
    // As Fone: 15 after each double quote, the column's width at the end.
    FFax = CleanText(Value, {Trim, Mask, First(15)}, {Trim, Mask, First(kFax), DigitsOnly});
}

void TConverteCliente::SetPrefixCelular(const QString& Value)
{
    FPrefixCelular = CleanText(Value, {Mask, First(kPrefixCelular)}, {First(kPrefixCelular)});
}

void TConverteCliente::SetCelular(const QString& Value)
{
    // The cut after each double quote keeps 15, fewer than the column's 20: a
    // number with a double quote keeps at most 15 characters.
    FCelular = CleanText(Value, {Mask, First(15)}, {DigitsOnly, First(kCelular)});
}

void TConverteCliente::SetEmail(const QString& Value)
{
    FEmail = CleanText(Value, {Trim, First(kEmail)}, {Trim, First(kEmail)});
}

void TConverteCliente::SetHomePage(const QString& Value)
{
    FHomePage = CleanText(Value, {Trim, First(kHomePage)}, {Trim, First(kHomePage)});
}

void TConverteCliente::SetAtivo(const QString& Value)
{
    FAtivo = CleanText(Value, {}, {First(kAtivo)});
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
    FCliBloqueado = CleanText(Value, {}, {First(kCliBloqueado)});
}

void TConverteCliente::SetRetemISS(const QString& Value)
{
    FRetemISS = CleanText(Value, {}, {First(kRetemISS)});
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
    FObservacao = CleanText(Value, {First(kObservacao)}, {First(kObservacao)});
}

void TConverteCliente::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = CleanText(Value, {First(kCampoLivre1)}, {First(kCampoLivre1)});
}

void TConverteCliente::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = CleanText(Value, {First(kCampoLivre2)}, {First(kCampoLivre2)});
}

void TConverteCliente::SetCampoLivre3(const QString& Value)
{
    FCampoLivre3 = CleanText(Value, {First(kCampoLivre3)}, {First(kCampoLivre3)});
}

void TConverteCliente::SetCampoLivre4(const QString& Value)
{
    FCampoLivre4 = CleanText(Value, {First(kCampoLivre4)}, {First(kCampoLivre4)});
}

void TConverteCliente::SetCampoLivre5(const QString& Value)
{
    FCampoLivre5 = CleanText(Value, {First(kCampoLivre5)}, {First(kCampoLivre5)});
}

void TConverteCliente::SetCampoLivre6(const QString& Value)
{
    FCampoLivre6 = CleanText(Value, {First(kCampoLivre6)}, {First(kCampoLivre6)});
}

void TConverteCliente::SetCampoLivre7(const QString& Value)
{
    FCampoLivre7 = CleanText(Value, {First(kCampoLivre7)}, {First(kCampoLivre7)});
}

void TConverteCliente::SetCampoLivre8(const QString& Value)
{
    FCampoLivre8 = CleanText(Value, {First(kCampoLivre8)}, {First(kCampoLivre8)});
}

void TConverteCliente::SetCampoLivre9(const QString& Value)
{
    FCampoLivre9 = CleanText(Value, {First(kCampoLivre9)}, {First(kCampoLivre9)});
}

void TConverteCliente::SetCampoLivre10(const QString& Value)
{
    FCampoLivre10 = CleanText(Value, {First(kCampoLivre10)}, {First(kCampoLivre10)});
}

void TConverteCliente::SetCodPais(const QString& Value)
{
    // Blanks only mean "no country given": the code already held stays.
    if (TrimText(Value).isEmpty())
        return;
    FCodPais = CleanText(Value, {ZeroPad(kCodPais), Mask}, {First(kCodPais), ZeroPad(kCodPais), Mask});
}

void TConverteCliente::SetNomeSocio(const QString& Value)
{
    FNomeSocio = CleanText(Value, {First(kNomeSocio)}, {First(kNomeSocio)});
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
    Colunas().Reset(*this);
}

// --- Writer ----------------------------------------------------------------------

namespace {

using R = TConverteCliente;

}  // namespace

// The update: every column of the insert but the code, which its condition
// compares, and a client never blocked.
const TConverteCliente::TComando& TConverteCliente::Atualizacao()
{
    static const TTableColumns<R>::TStatement update = R::Colunas().Update(
        QStringLiteral("codcliente"), {}, {Coluna::Constante<R>(QStringLiteral("CliBloqueado"), kN)});
    return update;
}

const TConverteCliente::TComando& TConverteCliente::Insercao()
{
    static const TComando insert = Colunas().Insert();
    return insert;
}

const TTableColumns<TConverteCliente>& TConverteCliente::Colunas()
{
    using Coluna::Constante;
    using Coluna::Texto;
    // Each column with the setter that cleans its value and, for the
    // properties the reset clears, what the reset passes that setter.
    // The insert leaves an empty date out (the destination's default applies);
    // the update sets it to NULL. The client driver never sets the date of the
    // last sale nor the one the registration is valid until, and the reset
    // keeps them: a run's insert never names those two.
    auto data = [](const QString& nome, QString R::*campo, bool naConversao = true) {
        return Coluna::DataTexto(nome, campo).WhenFilled(naConversao);
    };
    static const TTableColumns<R> colunas(
        QStringLiteral("CLIENTE"),
        {
            Texto(QStringLiteral("codCliente"), kCodCliente, &R::FCodCliente).Via(&R::SetCodCliente, QString()),
            Texto(QStringLiteral("nome"), kNome, &R::FNome).Via(&R::SetNome, QString()),
            Texto(QStringLiteral("nomefantasia"), kNomeFantasia, &R::FNomeFantasia).Via(&R::SetNomeFantasia, QString()),
            Texto(QStringLiteral("endereco"), kEndereco, &R::FEndereco).Via(&R::SetEndereco, QString()),
            Texto(QStringLiteral("bairro"), kBairro, &R::FBairro).Via(&R::SetBairro, QString()),
            Texto(QStringLiteral("codcidade"), kCodCidade, &R::FCodCidade).Via(&R::SetCodCidade, QString()),
            Texto(QStringLiteral("estado"), kEstado, &R::FEstado).Via(&R::SetEstado, QString()),
            Texto(QStringLiteral("cep"), kCep, &R::FCep).Via(&R::SetCep, QString()),
            Texto(QStringLiteral("cgccpf"), kCgcCpf, &R::FCgcCpf).Via(&R::SetCgcCpf, QString()),
            Texto(QStringLiteral("inscest"), kInscEst, &R::FInscEst).Via(&R::SetInscEst, QString()),
            Texto(QStringLiteral("pessoa_fj"), kPessoaFJ, &R::FPessoa_FJ).Via(&R::SetPessoa_FJ, QStringLiteral("F")),
            Texto(QStringLiteral("fone"), kFone, &R::FFone).Via(&R::SetFone, QString()),
            Texto(QStringLiteral("fax"), kFax, &R::FFax).Via(&R::SetFax, QString()),
            Texto(QStringLiteral("prefixcelular"), kPrefixCelular, &R::FPrefixCelular)
                .Via(&R::SetPrefixCelular, QString()),
            Texto(QStringLiteral("celular"), kCelular, &R::FCelular).Via(&R::SetCelular, QString()),
            Texto(QStringLiteral("campolivre1"), kCampoLivre1, &R::FCampoLivre1).Via(&R::SetCampoLivre1, QString()),
            Texto(QStringLiteral("campolivre2"), kCampoLivre2, &R::FCampoLivre2).Via(&R::SetCampoLivre2, QString()),
            Texto(QStringLiteral("campolivre3"), kCampoLivre3, &R::FCampoLivre3).Via(&R::SetCampoLivre3, QString()),
            Texto(QStringLiteral("campolivre4"), kCampoLivre4, &R::FCampoLivre4).Via(&R::SetCampoLivre4, QString()),
            Texto(QStringLiteral("campolivre5"), kCampoLivre5, &R::FCampoLivre5).Via(&R::SetCampoLivre5, QString()),
            Texto(QStringLiteral("campolivre6"), kCampoLivre6, &R::FCampoLivre6).Via(&R::SetCampoLivre6, QString()),
            Texto(QStringLiteral("campolivre7"), kCampoLivre7, &R::FCampoLivre7).Via(&R::SetCampoLivre7, QString()),
            Texto(QStringLiteral("campolivre8"), kCampoLivre8, &R::FCampoLivre8).Via(&R::SetCampoLivre8, QString()),
            Texto(QStringLiteral("campolivre9"), kCampoLivre9, &R::FCampoLivre9).Via(&R::SetCampoLivre9, QString()),
            Texto(QStringLiteral("campolivre10"), kCampoLivre10, &R::FCampoLivre10).Via(&R::SetCampoLivre10, QString()),
            Texto(QStringLiteral("observacao"), kObservacao, &R::FObservacao).Via(&R::SetObsercacao, QString()),
            Texto(QStringLiteral("RetemISS"), kRetemISS, &R::FRetemISS).Via(&R::SetRetemISS, QString()),
            Texto(QStringLiteral("email"), kEmail, &R::FEmail).Via(&R::SetEmail, QString()),
            Texto(QStringLiteral("homepage"), kHomePage, &R::FHomePage).Via(&R::SetHomePage, QString()),
            Texto(QStringLiteral("enderecocob"), kEnderecoCob, &R::FEnderecoCob).Via(&R::SetEnderecoCob, QString()),
            Texto(QStringLiteral("bairrocob"), kBairroCob, &R::FBairroCob).Via(&R::SetBairroCob, QString()),
            Texto(QStringLiteral("cepcob"), kCepCob, &R::FCepCob).Via(&R::SetCepCob, QString()),
            Texto(QStringLiteral("codcidadecob"), kCodCidadeCob, &R::FCodCidadeCob).Via(&R::SetCodCidadeCob, QString()),
            Texto(QStringLiteral("estadocob"), kEstadoCob, &R::FEstadoCob).Via(&R::SetEstadoCob, QString()),
            Texto(QStringLiteral("enderecoent"), kEnderecoEntr, &R::FEnderecoEntr).Via(&R::SetEnderecoEntr, QString()),
            Texto(QStringLiteral("bairroent"), kBairroEntr, &R::FBairroEntr).Via(&R::SetBairroEntr, QString()),
            Texto(QStringLiteral("cepent"), kCepEntr, &R::FCepEntr).Via(&R::SetCepEntr, QString()),
            Texto(QStringLiteral("codcidadeent"), kCodCidadeEntr, &R::FCodCidadeEntr)
                .Via(&R::SetCodCidadeEntr, QString()),
            Texto(QStringLiteral("estadoent"), kEstadoEntr, &R::FEstadoEntr).Via(&R::SetEstadoEntr, QString()),
            // the next five are stored as they are set, of any length
            Texto(QStringLiteral("codfornec"), 0, &R::FCodFornec).Via(&R::SetCodFornec),
            Texto(QStringLiteral("contato"), kContato, &R::FContato).Via(&R::SetContato),
            Texto(QStringLiteral("CodSegmento"), 0, &R::FCodSegmento).Via(&R::SetCodSegmento),
            Texto(QStringLiteral("CodClasCli"), 0, &R::FCodClasCli).Via(&R::SetCodClasCli),
            Texto(QStringLiteral("CodVendend1"), 0, &R::FCodVendend1).Via(&R::SetCodVendend1),
            Coluna::Numero(QStringLiteral("LimiteCredito"), &R::FLimiteCredito),
            Texto(QStringLiteral("CodPais"), kCodPais, &R::FCodPais).Via(&R::SetCodPais, QString()),
            Texto(QStringLiteral("nomesocio"), kNomeSocio, &R::FNomeSocio).Via(&R::SetNomeSocio),
            data(QStringLiteral("dt_nascimento"), &R::FDT_Nascimento).Via(&R::SetDT_Nascimento, QString()),
            data(QStringLiteral("dt_ultvenda"), &R::FDT_Ult_Venda, false).Via(&R::SetDt_Ult_Venda),
            data(QStringLiteral("Data_Ult_Alteracao"), &R::FDT_Ult_Alteracao).Via(&R::SetDt_Ult_Alteracao, QString()),
            data(QStringLiteral("dt_cadastro"), &R::FDT_Cadastro).Via(&R::SetDT_Cadastro, QString()),
            data(QStringLiteral("DT_ValCad"), &R::FDT_Valcad, false).Via(&R::SetDT_ValCad),
            Texto(QStringLiteral("Ativo"), kAtivo, &R::FAtivo).Via(&R::SetAtivo, QStringLiteral("S")),
            Texto(QStringLiteral("CliBloqueado"), kCliBloqueado, &R::FCliBloqueado)
                .Via(&R::SetCliBloqueado, QStringLiteral("N")),
            Constante<R>(QStringLiteral("maladiretaeletr"), kN).Via(&R::SetMalaDiretaEletr, QStringLiteral("N")),
            Constante<R>(QStringLiteral("protestarcliente"), kN).Via(&R::SetProtestarCliente, QStringLiteral("N")),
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
