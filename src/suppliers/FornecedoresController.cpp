#include "suppliers/FornecedoresController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceRow.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "suppliers/Fornecedor.h"

using DocumentChecks::TDocumentKind;

const QString TFornecedoresController::SqlBusca = QStringLiteral(
    "  SELECT                                                 CODIGO, NOME, NOME_FANTASIA, ENDERECO,             "
    "BAIRRO, CIDADE, UF, REPRESENTANTE,                 CEP, TELEFONE, CNPJ,                               "
    "INSCRICAO, FAX, E_MAIL1,                           OBSERVACOES                                     FROM "
    "FORNECEDORES                                ");

const TTextDestinations TFornecedoresController::DestinosDosTextos = {
    {QStringLiteral("CODIGO"), {QStringLiteral("FORNECE.CODFORNEC")}},
    {QStringLiteral("NOME"), {QStringLiteral("FORNECE.NOME"), QStringLiteral("FORNECE.NOMEFANTASIA")}},
    {QStringLiteral("NOME_FANTASIA"), {QStringLiteral("FORNECE.NOMEFANTASIA")}},
    {QStringLiteral("REPRESENTANTE"), {QStringLiteral("FORNECE.CONTATO")}},
    {QStringLiteral("ENDERECO"), {QStringLiteral("FORNECE.ENDERECO")}},
    {QStringLiteral("BAIRRO"), {QStringLiteral("FORNECE.BAIRRO")}},
    {QStringLiteral("UF"), {QStringLiteral("FORNECE.ESTADO"), QStringLiteral("CIDADES.ESTADO")}},
    {QStringLiteral("CIDADE"), {QStringLiteral("CIDADES.CIDADE")}},
    {QStringLiteral("CEP"), {QStringLiteral("FORNECE.CEP")}},
    {QStringLiteral("TELEFONE"), {QStringLiteral("FORNECE.FONE")}},
    {QStringLiteral("FAX"), {QStringLiteral("FORNECE.FAX")}},
    {QStringLiteral("CNPJ"), {QStringLiteral("FORNECE.CGCCPF")}},
    {QStringLiteral("INSCRICAO"), {QStringLiteral("FORNECE.INSCEST")}},
    {QStringLiteral("E_MAIL1"), {QStringLiteral("FORNECE.EMAIL")}},
    {QStringLiteral("OBSERVACOES"), {QStringLiteral("FORNECE.OBSERVACAO")}},
};

TConversionDriver TFornecedoresController::Descricao()
{
    TConversionDriver d;
    d.Param = QStringLiteral("FORNECEDORES");
    d.Name = QStringLiteral("fornecedores");
    d.Aliases = {QStringLiteral("fornecedor")};
    d.CheckBox = QStringLiteral("chkFornecedores");
    d.Requirements.SourceTable = QStringLiteral("FORNECEDORES");
    d.Requirements.SourceQuery = SqlBusca;
    d.Requirements.BytesPerRow = 400;  // the samples: 260 to 330 bytes per supplier
    d.Requirements.TextDestinations = DestinosDosTextos;
    d.Requirements.DestinationTables = {TConverteFornece::Tabela(), TConversao::TabelaCidades().Descricao()};
    d.Requirements.DestinationStatements = [](TIBDatabase& destino, ConversionUi& ui) {
        return TConverteFornece::Comandos(destino, ui) + TConversao::TabelaCidades().Comandos();
    };
    d.Keys.DestinationTable = QStringLiteral("FORNECE");
    d.Keys.Column = QStringLiteral("CODFORNEC");
    d.Keys.SourceColumn = QStringLiteral("CODIGO");
    d.Keys.NameColumn = QStringLiteral("NOME");
    d.Keys.One = QStringLiteral("fornecedor");
    d.Keys.Many = QStringLiteral("fornecedores");
    d.Keys.KeyOf = [](TIBDatabase& destino, ConversionUi& ui) -> TRowKey {
        auto fornecedor = std::make_shared<TConverteFornece>(destino, ui);
        return [fornecedor](const TSourceRow& linha) -> std::optional<QString> {
            fornecedor->SetNome(linha.Text(QStringLiteral("NOME")));
            if (MotivoParaPular(*fornecedor))
                return std::nullopt;  // skipped by the run
            fornecedor->SetCodFornec(linha.Text(QStringLiteral("CODIGO")));
            return fornecedor->CodFornec();
        };
    };
    return d;
}

std::optional<QString> TFornecedoresController::MotivoParaPular(const TConverteFornece& fornecedor)
{
    if (!TrimText(fornecedor.Nome()).isEmpty())
        return std::nullopt;
    return QStringLiteral("sem nome");
}

TIBQuery& TFornecedoresController::BuscaFornecedoresBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

void TFornecedoresController::PreencheConverteFornecedores(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                           ConversionUi& ui, TRunSpeedups& Aceleracoes)
{
    auto conversor = std::make_unique<TConverteFornece>(DbDestino, ui);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    auto conversao = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);

    // The e-mail list has no width of its own: it is fitted to the column the
    // destination declares (read before the clearing, whose commit ends the read).
    const int larguraEmail = conversao->FLarguraColuna(QStringLiteral("FORNECE"), QStringLiteral("EMAIL"));
    conversor->LimpaTabela();
    BuscaFornecedoresBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(*qryBusca, QStringLiteral("FORNECEDORES"), QStringLiteral("CODIGO"), DestinosDosTextos,
                      QStringLiteral("Convertendo Fornecedores - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
                          conversor->SetCodFornec(linha.Text(QStringLiteral("CODIGO")));
                          conversor->SetNome(linha.Text(QStringLiteral("NOME")));
                          const QString fantasia = linha.Text(QStringLiteral("NOME_FANTASIA"));
                          conversor->SetNomeFantasia(TrimText(fantasia).isEmpty() ? conversor->Nome() : fantasia);
                          conversor->SetContato(linha.Text(QStringLiteral("REPRESENTANTE")));
                          conversor->SetEndereco(linha.Text(QStringLiteral("ENDERECO")));
                          conversor->SetBairro(linha.Text(QStringLiteral("BAIRRO")));
                          const QString uf = linha.Text(QStringLiteral("UF"));
                          conversor->SetEstado(uf);
                          const QString cidade = linha.Text(QStringLiteral("CIDADE"));
                          conversor->SetCodCidade(
                              TrimText(cidade).isEmpty() ? QString() : conversao->FCidade(cidade, conversor->Estado()));
                          const QString cep = linha.Text(QStringLiteral("CEP"));
                          conversor->SetCep(cep);
                          conversor->SetFone(linha.Text(QStringLiteral("TELEFONE")));
                          conversor->SetFax(linha.Text(QStringLiteral("FAX")));
                          const QString documento = linha.Text(QStringLiteral("CNPJ"));
                          conversor->SetCgcCpf(documento);
                          conversor->SetInscEst(linha.Text(QStringLiteral("INSCRICAO")));
                          const QString email = linha.Text(QStringLiteral("E_MAIL1"));
                          conversor->SetEmail(email);
                          conversor->AjustaEmail(larguraEmail);
                          conversor->SetObservacao(linha.Text(QStringLiteral("OBSERVACOES")));
                          conversor->SetPessoa_FJ(TConversao::FRetornaFJ(conversor->CgcCpf()));
                          conversor->SetAtivo(QStringLiteral("S"));

                          if (const std::optional<QString> motivo = MotivoParaPular(*conversor)) {
                              linha.Skip(*motivo);
                              return;
                          }
                          linha.MapsTo(QStringLiteral("FORNECE"), conversor->CodFornec());
                          linha.Check(TDocumentKind::CpfCnpj, QStringLiteral("CNPJ"), documento, conversor->CgcCpf());
                          linha.Check(TDocumentKind::Cep, QStringLiteral("CEP"), cep, conversor->Cep());
                          linha.Check(TDocumentKind::Uf, QStringLiteral("UF"), uf, conversor->Estado());
                          linha.Check(TDocumentKind::Email, QStringLiteral("E_MAIL1"), email, conversor->Email());
                          linha.Write([&] { conversor->GravaFornecedor(); }, [&] { conversor->LimpaVariavel(); });
                      });

    conversor.reset();
    qryBusca.reset();
    conversao.reset();
}
