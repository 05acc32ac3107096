/*
 * Holds one supplier record bound for the FORNECE table and normalises each field as it is set:
 * apostrophes are removed, text is trimmed and cut to the column widths, codes go through StrZero,
 * and masks are stripped. Colunas ties each destination column to its field, width and setter; the
 * insert statement, its check text and the table description all come from it. A conversion sets
 * the fields and calls GravaFornecedor to insert them with FValores. The record is then reset
 * through LimpaVariavel, which the constructor also calls so the first record starts from the same
 * state.
 */
#include "suppliers/Fornecedor.h"

#include "base/DocumentChecks.h"
#include "base/TextRules.h"

namespace {

// The widths the setters cut to, which the description gives the destination's check.
constexpr int kCodFornec = 6;
constexpr int kCodCliente = 8;
constexpr int kNome = 50;
constexpr int kNomeFantasia = 40;
constexpr int kContato = 30;
constexpr int kEndereco = 50;
constexpr int kBairro = 30;
constexpr int kCep = 8;
constexpr int kCodCidade = 5;
constexpr int kNumero = 10;
constexpr int kComplemento = 60;
constexpr int kEstado = 2;
constexpr int kInscMunicipal = 15;
constexpr int kPessoaFJ = 1;
constexpr int kCgcCpf = 14;
constexpr int kInscEst = 15;
constexpr int kFone = 16;
constexpr int kFax = 16;
constexpr int kCelular = 16;
constexpr int kHomePage = 30;
constexpr int kCampoLivre1 = 20;
constexpr int kCampoLivre2 = 20;
constexpr int kContaCx = 7;
constexpr int kCTCTbred = 7;
constexpr int kObservacao = 100;
constexpr int kAtivo = 1;

// Every setter but Ativo's starts here: the apostrophes are removed, not doubled.
QString SemApostrofos(const QString& Value)
{
    // Apostrophes anywhere are dropped, so O'Brien is stored as OBrien.
    QString s = Value;
    s.remove(u'\'');
    return s;
}

const TTableColumns<TConverteFornece>::TStatement& Insercao()
{
    // Built once, on first use, from the column list; later calls reuse the same statement.
    static const TTableColumns<TConverteFornece>::TStatement insert = TConverteFornece::Colunas().Insert();
    return insert;
}

}  // namespace

const TTableColumns<TConverteFornece>& TConverteFornece::Colunas()
{
    using Coluna::Texto;
    using R = TConverteFornece;
    // Built once per program run. Email and TipoFornece carry width 0, and their setters do not
    // cut them.
    static const TTableColumns<R> colunas(
        QStringLiteral("FORNECE"),
        {
            Texto(QStringLiteral("CodFornec"), kCodFornec, &R::FCodFornec).Via(&R::SetCodFornec, QString()),
            Texto(QStringLiteral("Nome"), kNome, &R::FNome).Via(&R::SetNome, QString()),
            Texto(QStringLiteral("NomeFantasia"), kNomeFantasia, &R::FNomeFantasia).Via(&R::SetNomeFantasia, QString()),
            Texto(QStringLiteral("Contato"), kContato, &R::FContato).Via(&R::SetContato, QString()),
            Texto(QStringLiteral("Endereco"), kEndereco, &R::FEndereco).Via(&R::SetEndereco, QString()),
            Texto(QStringLiteral("Bairro"), kBairro, &R::FBairro).Via(&R::SetBairro, QString()),
            Texto(QStringLiteral("Cep"), kCep, &R::FCep).Via(&R::SetCep, QString()),
            Texto(QStringLiteral("CodCidade"), kCodCidade, &R::FCodCidade).Via(&R::SetCodCidade, QString()),
            Texto(QStringLiteral("Numero"), kNumero, &R::FNumero).Via(&R::SetNumero, QString()),
            Texto(QStringLiteral("Complemento"), kComplemento, &R::FComplemento).Via(&R::SetComplemento, QString()),
            Texto(QStringLiteral("Estado"), kEstado, &R::FEstado).Via(&R::SetEstado, QString()),
            Texto(QStringLiteral("InscMunicipal"), kInscMunicipal, &R::FInscMunicipal)
                .Via(&R::SetInscMunicipal, QString()),
            Texto(QStringLiteral("Pessoa_FJ"), kPessoaFJ, &R::FPessoa_FJ).Via(&R::SetPessoa_FJ, QString()),
            Texto(QStringLiteral("CgcCpf"), kCgcCpf, &R::FCgcCpf).Via(&R::SetCgcCpf, QString()),
            Texto(QStringLiteral("InscEst"), kInscEst, &R::FInscEst).Via(&R::SetInscEst, QString()),
            Texto(QStringLiteral("observacao"), kObservacao, &R::FObservacao).Via(&R::SetObservacao, QString()),
            Texto(QStringLiteral("Fone"), kFone, &R::FFone).Via(&R::SetFone, QString()),
            Texto(QStringLiteral("Fax"), kFax, &R::FFax).Via(&R::SetFax, QString()),
            Texto(QStringLiteral("Celular"), kCelular, &R::FCelular).Via(&R::SetCelular, QString()),
            Texto(QStringLiteral("Email"), 0, &R::FEmail).Via(&R::SetEmail, QString()),
            Texto(QStringLiteral("HomePage"), kHomePage, &R::FHomePage).Via(&R::SetHomePage, QString()),
            Texto(QStringLiteral("CampoLivre1"), kCampoLivre1, &R::FCampoLivre1).Via(&R::SetCampoLivre1, QString()),
            Texto(QStringLiteral("CampoLivre2"), kCampoLivre2, &R::FCampoLivre2).Via(&R::SetCampoLivre2, QString()),
            Texto(QStringLiteral("codcliente"), kCodCliente, &R::FCodCliente).Via(&R::SetCodCliente),
            Texto(QStringLiteral("ativo"), kAtivo, &R::FAtivo).Via(&R::SetAtivo),
            Texto(QStringLiteral("TipoFornece"), 0, &R::FTipoFornece).Via(&R::SetTipoFornece, QString()),
            Texto(QStringLiteral("contacx"), kContaCx, &R::FContaCx).Via(&R::SetContaCx),
            Texto(QStringLiteral("ctctbred"), kCTCTbred, &R::FCTCTbred).Via(&R::SetCTCTbred),
        });
    return colunas;
}

TDestinationTable TConverteFornece::Tabela()
{
    return Colunas().Description();
}

QStringList TConverteFornece::Comandos(TIBDatabase& /*cBanco*/, ConversionUi& /*ui*/)
{
    // The single command is the insert statement's check text; both arguments are unused.
    return {Insercao().CheckText()};
}

TConverteFornece::TConverteFornece(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

QString TConverteFornece::CodigoGravado(const QString& Value)
{
    // Apostrophes are removed before cutting, so they use no width: "O'1234567" becomes "O12345"
    // before StrZero at width 6.
    return StrZero(FirstChars(SemApostrofos(Value), kCodFornec), kCodFornec);
}

void TConverteFornece::SetCodFornec(const QString& Value)
{
    FCodFornec = CodigoGravado(Value);
}

void TConverteFornece::SetCodCliente(const QString& Value)
{
    FCodCliente = StrZero(FirstChars(SemApostrofos(Value), kCodCliente), kCodCliente);
}

void TConverteFornece::SetNome(const QString& Value)
{
    // Trimmed before the cut, so leading blanks do not use the 50 characters; upper-casing and
    // accent removal follow.
    FNome = FRetiraAcento(UpperAscii(FirstChars(TrimText(SemApostrofos(Value)), kNome)));
}

void TConverteFornece::SetNomeFantasia(const QString& Value)
{
    FNomeFantasia = FRetiraAcento(UpperAscii(FirstChars(TrimText(SemApostrofos(Value)), kNomeFantasia)));
}

void TConverteFornece::SetContato(const QString& Value)
{
    FContato = FirstChars(TrimText(SemApostrofos(Value)), kContato);
}

void TConverteFornece::SetEndereco(const QString& Value)
{
    FEndereco = FirstChars(SemApostrofos(Value), kEndereco);
}

void TConverteFornece::SetBairro(const QString& Value)
{
    FBairro = FirstChars(TrimText(SemApostrofos(Value)), kBairro);
}

void TConverteFornece::SetCep(const QString& Value)
{
    // The mask and FRemoveCaracter go first, so only the characters they keep count towards the 8.
    FCep = FirstChars(FRemoveCaracter(TiraMascara(SemApostrofos(Value))), kCep);
}

void TConverteFornece::SetCodCidade(const QString& Value)
{
    const QString s = SemApostrofos(Value);
    // An empty code, including one made only of apostrophes, stays empty instead of going through
    // StrZero.
    FCodCidade = s.isEmpty() ? QString() : StrZero(FirstChars(s, kCodCidade), kCodCidade);
}

void TConverteFornece::SetNomeCidade(const QString& Value)
{
    // FORNECE has no column for it: 30 is the record's own width.
    FNomeCidade = FirstChars(TrimText(SemApostrofos(Value)), 30);
}

void TConverteFornece::SetNumero(const QString& Value)
{
    FNumero = FirstChars(SemApostrofos(Value), kNumero);
}

void TConverteFornece::SetComplemento(const QString& Value)
{
    // Cut before trimming, unlike most setters, so leading blanks count towards the 60 characters.
    FComplemento = TrimText(FirstChars(SemApostrofos(Value), kComplemento));
}

void TConverteFornece::SetEstado(const QString& Value)
{
    // A state's full name is its code; any other value keeps its letter case.
    const QString s = SemApostrofos(Value);
    // UfDoNome's result is used as given; only the fallback is cut to 2.
    FEstado = DocumentChecks::UfDoNome(s).value_or(FirstChars(s, kEstado));
}

void TConverteFornece::SetInscMunicipal(const QString& Value)
{
    FInscMunicipal = FirstChars(TiraMascara(SemApostrofos(Value)), kInscMunicipal);
}

void TConverteFornece::SetPessoa_FJ(const QString& Value)
{
    FPessoa_FJ = FirstChars(SemApostrofos(Value), kPessoaFJ);
}

void TConverteFornece::SetCgcCpf(const QString& Value)
{
    // TiraMascara keeps digits only and would strip the letters of an
    // alphanumeric CNPJ (issued since July 2026), leaving a corrupted number.
    FCgcCpf = FRemoveCaracter(FirstChars(TiraMascaraDocumento(SemApostrofos(Value)), kCgcCpf));
}

void TConverteFornece::SetInscEst(const QString& Value)
{
    // The mask is stripped before cutting, so its punctuation does not count towards the 15
    // characters.
    FInscEst = FRemoveCaracter(FirstChars(TiraMascara(SemApostrofos(Value)), kInscEst));
}

void TConverteFornece::SetFone(const QString& Value)
{
    // Cut to 16 before FSoNumero runs, so mask characters use up width.
    FFone = FSoNumero(FirstChars(SemApostrofos(Value), kFone));
}

void TConverteFornece::SetFax(const QString& Value)
{
    FFax = FSoNumero(FirstChars(SemApostrofos(Value), kFax));
}

void TConverteFornece::SetCelular(const QString& Value)
{
    FCelular = FSoNumero(FirstChars(SemApostrofos(Value), kCelular));
}

void TConverteFornece::SetEmail(const QString& Value)
{
    // Not cut here: AjustaEmail shortens it at whole addresses, given a width.
    FEmail = TrimText(SemApostrofos(Value));
}

void TConverteFornece::AjustaEmail(int Largura)
{
    // A width of zero or less, or an address list that already fits, leaves FEmail as it is.
    if (Largura <= 0 || FEmail.size() <= Largura)
        return;
    // Addresses are separated by ";", "," or blanks; the list keeps the
    // separators typed between the addresses it keeps.
    auto separador = [](QChar c) { return c == u';' || c == u',' || c.unicode() <= 32; };
    qsizetype cabe = 0;
    for (qsizetype i = 0; i <= FEmail.size() && i <= Largura; ++i)
        if (i == FEmail.size() || separador(FEmail.at(i)))
            if (i > 0 && !separador(FEmail.at(i - 1)))
                cabe = i;
    FEmail = FEmail.left(cabe);
}

void TConverteFornece::SetHomePage(const QString& Value)
{
    FHomePage = FirstChars(SemApostrofos(Value), kHomePage);
}

void TConverteFornece::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = FirstChars(TrimText(SemApostrofos(Value)), kCampoLivre1);
}

void TConverteFornece::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = FirstChars(TrimText(SemApostrofos(Value)), kCampoLivre2);
}

void TConverteFornece::SetContaCx(const QString& Value)
{
    FContaCx = FirstChars(TrimText(SemApostrofos(Value)), kContaCx);
}

void TConverteFornece::SetCTCTbred(const QString& Value)
{
    FCTCTbred = FirstChars(TrimText(SemApostrofos(Value)), kCTCTbred);
}

void TConverteFornece::SetObservacao(const QString& Value)
{
    // Not trimmed, so leading and trailing blanks are kept within the 100 characters.
    FObservacao = FirstChars(SemApostrofos(Value), kObservacao);
}

void TConverteFornece::SetAtivo(const QString& Value)
{
    // Only the first character is kept, upper-cased.
    FAtivo = UpperAscii(FirstChars(Value, kAtivo));
}

void TConverteFornece::SetTipoFornece(const QString& Value)
{
    // No cut here, matching the column's width of 0.
    FTipoFornece = SemApostrofos(Value);
}

void TConverteFornece::LimpaVariavel()
{
    // Reset goes over the column list only; NomeCidade is not in it, so it is cleared here.
    Colunas().Reset(*this);
    SetNomeCidade(QString());
}

void TConverteFornece::LimpaTabela()
{
    // Deletes every FORNECE row through LimpaComCommit.
    LimpaComCommit(QStringLiteral("Delete from FORNECE"));
}

bool TConverteFornece::GravaFornecedor()
{
    // If Run throws, LimpaVariavel is skipped and the fields keep this record's values; after a
    // normal return the method always gives true.
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}
