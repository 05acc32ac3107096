#include "suppliers/Fornecedor.h"

#include "base/TextRules.h"

namespace {

// Every setter but Ativo's starts here: the apostrophes are removed, not doubled.
QString SemApostrofos(const QString& Value)
{
    QString s = Value;
    s.remove(u'\'');
    return s;
}

const TTableColumns<TConverteFornece>::TStatement& Insercao()
{
    static const TTableColumns<TConverteFornece>::TStatement insert = TConverteFornece::Colunas().Insert();
    return insert;
}

}  // namespace

const TTableColumns<TConverteFornece>& TConverteFornece::Colunas()
{
    using Coluna::Texto;
    using R = TConverteFornece;
    static const TTableColumns<R> colunas(QStringLiteral("FORNECE"),
                                          {
                                              Texto(QStringLiteral("CodFornec"), 6, &R::FCodFornec),
                                              Texto(QStringLiteral("Nome"), 50, &R::FNome),
                                              Texto(QStringLiteral("NomeFantasia"), 40, &R::FNomeFantasia),
                                              Texto(QStringLiteral("Contato"), 30, &R::FContato),
                                              Texto(QStringLiteral("Endereco"), 50, &R::FEndereco),
                                              Texto(QStringLiteral("Bairro"), 30, &R::FBairro),
                                              Texto(QStringLiteral("Cep"), 8, &R::FCep),
                                              Texto(QStringLiteral("CodCidade"), 5, &R::FCodCidade),
                                              Texto(QStringLiteral("Numero"), 10, &R::FNumero),
                                              Texto(QStringLiteral("Complemento"), 60, &R::FComplemento),
                                              Texto(QStringLiteral("Estado"), 2, &R::FEstado),
                                              Texto(QStringLiteral("InscMunicipal"), 15, &R::FInscMunicipal),
                                              Texto(QStringLiteral("Pessoa_FJ"), 1, &R::FPessoa_FJ),
                                              Texto(QStringLiteral("CgcCpf"), 14, &R::FCgcCpf),
                                              Texto(QStringLiteral("InscEst"), 15, &R::FInscEst),
                                              Texto(QStringLiteral("observacao"), 100, &R::FObservacao),
                                              Texto(QStringLiteral("Fone"), 16, &R::FFone),
                                              Texto(QStringLiteral("Fax"), 16, &R::FFax),
                                              Texto(QStringLiteral("Celular"), 16, &R::FCelular),
                                              Texto(QStringLiteral("Email"), 0, &R::FEmail),
                                              Texto(QStringLiteral("HomePage"), 30, &R::FHomePage),
                                              Texto(QStringLiteral("CampoLivre1"), 20, &R::FCampoLivre1),
                                              Texto(QStringLiteral("CampoLivre2"), 20, &R::FCampoLivre2),
                                              Texto(QStringLiteral("codcliente"), 8, &R::FCodCliente),
                                              Texto(QStringLiteral("ativo"), 1, &R::FAtivo),
                                              Texto(QStringLiteral("TipoFornece"), 0, &R::FTipoFornece),
                                              Texto(QStringLiteral("contacx"), 7, &R::FContaCx),
                                              Texto(QStringLiteral("ctctbred"), 7, &R::FCTCTbred),
                                          });
    return colunas;
}

TDestinationTable TConverteFornece::Tabela()
{
    return Colunas().Description();
}

QStringList TConverteFornece::Comandos(TIBDatabase& /*cBanco*/, ConversionUi& /*ui*/)
{
    return {Insercao().CheckText()};
}

TConverteFornece::TConverteFornece(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

void TConverteFornece::SetCodFornec(const QString& Value)
{
    FCodFornec = StrZero(FirstChars(SemApostrofos(Value), 6), 6);
}

void TConverteFornece::SetCodCliente(const QString& Value)
{
    FCodCliente = StrZero(FirstChars(SemApostrofos(Value), 8), 8);
}

void TConverteFornece::SetNome(const QString& Value)
{
    FNome = FRetiraAcento(UpperAscii(FirstChars(TrimText(SemApostrofos(Value)), 50)));
}

void TConverteFornece::SetNomeFantasia(const QString& Value)
{
    FNomeFantasia = FRetiraAcento(UpperAscii(FirstChars(TrimText(SemApostrofos(Value)), 40)));
}

void TConverteFornece::SetContato(const QString& Value)
{
    FContato = FirstChars(TrimText(SemApostrofos(Value)), 30);
}

void TConverteFornece::SetEndereco(const QString& Value)
{
    FEndereco = FirstChars(SemApostrofos(Value), 50);
}

void TConverteFornece::SetBairro(const QString& Value)
{
    FBairro = FirstChars(TrimText(SemApostrofos(Value)), 30);
}

void TConverteFornece::SetCep(const QString& Value)
{
    FCep = FirstChars(FRemoveCaracter(TiraMascara(SemApostrofos(Value))), 8);
}

void TConverteFornece::SetCodCidade(const QString& Value)
{
    const QString s = SemApostrofos(Value);
    FCodCidade = s.isEmpty() ? QString() : StrZero(FirstChars(s, 5), 5);
}

void TConverteFornece::SetNomeCidade(const QString& Value)
{
    FNomeCidade = FirstChars(TrimText(SemApostrofos(Value)), 30);
}

void TConverteFornece::SetNumero(const QString& Value)
{
    FNumero = FirstChars(SemApostrofos(Value), 10);
}

void TConverteFornece::SetComplemento(const QString& Value)
{
    FComplemento = TrimText(FirstChars(SemApostrofos(Value), 60));
}

void TConverteFornece::SetEstado(const QString& Value)
{
    FEstado = FirstChars(SemApostrofos(Value), 2);
}

void TConverteFornece::SetInscMunicipal(const QString& Value)
{
    FInscMunicipal = FirstChars(TiraMascara(SemApostrofos(Value)), 15);
}

void TConverteFornece::SetPessoa_FJ(const QString& Value)
{
    FPessoa_FJ = FirstChars(SemApostrofos(Value), 1);
}

void TConverteFornece::SetCgcCpf(const QString& Value)
{
    // TiraMascara keeps digits only and would strip the letters of an
    // alphanumeric CNPJ (issued since July 2026), leaving a corrupted number.
    FCgcCpf = FRemoveCaracter(FirstChars(TiraMascaraDocumento(SemApostrofos(Value)), 14));
}

void TConverteFornece::SetInscEst(const QString& Value)
{
    FInscEst = FRemoveCaracter(FirstChars(TiraMascara(SemApostrofos(Value)), 15));
}

void TConverteFornece::SetFone(const QString& Value)
{
    FFone = FSoNumero(FirstChars(SemApostrofos(Value), 16));
}

void TConverteFornece::SetFax(const QString& Value)
{
    FFax = FSoNumero(FirstChars(SemApostrofos(Value), 16));
}

void TConverteFornece::SetCelular(const QString& Value)
{
    FCelular = FSoNumero(FirstChars(SemApostrofos(Value), 16));
}

void TConverteFornece::SetEmail(const QString& Value)
{
    FEmail = TrimText(SemApostrofos(Value));
}

void TConverteFornece::SetHomePage(const QString& Value)
{
    FHomePage = FirstChars(SemApostrofos(Value), 30);
}

void TConverteFornece::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = FirstChars(TrimText(SemApostrofos(Value)), 20);
}

void TConverteFornece::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = FirstChars(TrimText(SemApostrofos(Value)), 20);
}

void TConverteFornece::SetContaCx(const QString& Value)
{
    FContaCx = FirstChars(TrimText(SemApostrofos(Value)), 7);
}

void TConverteFornece::SetCTCTbred(const QString& Value)
{
    FCTCTbred = FirstChars(TrimText(SemApostrofos(Value)), 7);
}

void TConverteFornece::SetObservacao(const QString& Value)
{
    FObservacao = FirstChars(SemApostrofos(Value), 100);
}

void TConverteFornece::SetAtivo(const QString& Value)
{
    FAtivo = UpperAscii(FirstChars(Value, 1));
}

void TConverteFornece::SetTipoFornece(const QString& Value)
{
    FTipoFornece = SemApostrofos(Value);
}

void TConverteFornece::LimpaVariavel()
{
    const QString vazio;
    SetCodFornec(vazio);
    SetNome(vazio);
    SetNomeFantasia(vazio);
    SetContato(vazio);
    SetEndereco(vazio);
    SetBairro(vazio);
    SetCep(vazio);
    SetCodCidade(vazio);
    SetNomeCidade(vazio);
    SetNumero(vazio);
    SetComplemento(vazio);
    SetEstado(vazio);
    SetInscMunicipal(vazio);
    SetPessoa_FJ(vazio);
    SetCgcCpf(vazio);
    SetInscEst(vazio);
    SetFone(vazio);
    SetFax(vazio);
    SetCelular(vazio);
    SetEmail(vazio);
    SetHomePage(vazio);
    SetCampoLivre1(vazio);
    SetCampoLivre2(vazio);
    SetObservacao(vazio);
    SetTipoFornece(vazio);
}

void TConverteFornece::LimpaTabela()
{
    LimpaComCommit(QStringLiteral("Delete from FORNECE"));
}

QString TConverteFornece::MontaSql() const
{
    return Insercao().WithLiterals(*this);
}

bool TConverteFornece::GravaFornecedor()
{
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}
