#include "clients/ClientesController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceRow.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "clients/Cliente.h"
#include "clients/ComplClientes.h"
#include "db/DateReading.h"

using DocumentChecks::TDocumentKind;

namespace {

// Has a character once the blanks and control characters around it are gone.
bool Preenchido(const QString& texto)
{
    return !TrimText(texto).isEmpty();
}

using DataCliente = void (TConverteCliente::*)(const QString&);
using LeDataCliente = const QString& (TConverteCliente::*)() const;

// Sets a client date from its source column when the column is filled. A date
// the destination cannot read (31/02/1980, 00/00/0000, an empty mask) would
// stop the run at the insert: the setter takes it as blank instead, as if the
// column had been, and the row reports what the source held.
void DefineData(TSourceRow& linha, const QString& coluna, TConverteCliente& cliente, DataCliente define,
                LeDataCliente le, TDateReading& datas, const QString& problema)
{
    const QString texto = linha.Text(coluna);
    if (!Preenchido(texto))
        return;
    (cliente.*define)(texto);
    if (datas.Reads((cliente.*le)()))
        return;
    (cliente.*define)(QString());
    linha.Finding(coluna, texto, (cliente.*le)(), problema);
}

}  // namespace

const QString TClientesController::SqlBusca = QStringLiteral(
    "  SELECT                                                   CODIGO, NOME, NOME_FANTASIA,                          "
    "ENDERECO, BAIRRO, CIDADE,                             UF, CEP, TELEFONE, CONTATO,                           "
    "CNPJ_CPF, DATA_CADASTRO, DATA_NASCIMENTO,             COBRANC_ENDERECO, COBRANC_BAIRRO, COBRANC_CIDADE,     "
    "COBRANC_UF, COBRANC_CEP, LIMITE_CREDITO,              E_MAIL1, SEXO, ESTADO_CIVIL, INSCR_IDENT           "
    "FROM CLIENTES                                       ");

const TTextDestinations TClientesController::DestinosDosTextos = {
    {QStringLiteral("CODIGO"), {QStringLiteral("CLIENTE.CODCLIENTE")}},
    {QStringLiteral("NOME"), {QStringLiteral("CLIENTE.NOME"), QStringLiteral("CLIENTE.NOMEFANTASIA")}},
    {QStringLiteral("NOME_FANTASIA"), {QStringLiteral("CLIENTE.NOMEFANTASIA")}},
    {QStringLiteral("ENDERECO"), {QStringLiteral("CLIENTE.ENDERECO")}},
    {QStringLiteral("BAIRRO"), {QStringLiteral("CLIENTE.BAIRRO")}},
    {QStringLiteral("CIDADE"), {QStringLiteral("CIDADES.CIDADE")}},
    {QStringLiteral("UF"), {QStringLiteral("CLIENTE.ESTADO"), QStringLiteral("CIDADES.ESTADO")}},
    {QStringLiteral("CEP"), {QStringLiteral("CLIENTE.CEP")}},
    {QStringLiteral("TELEFONE"), {QStringLiteral("CLIENTE.FONE")}},
    {QStringLiteral("CONTATO"), {QStringLiteral("CLIENTE.CONTATO")}},
    {QStringLiteral("CNPJ_CPF"), {QStringLiteral("CLIENTE.CGCCPF")}},
    {QStringLiteral("INSCR_IDENT"), {QStringLiteral("CLIENTE.INSCEST")}},
    {QStringLiteral("COBRANC_ENDERECO"), {QStringLiteral("CLIENTE.ENDERECOCOB")}},
    {QStringLiteral("COBRANC_BAIRRO"), {QStringLiteral("CLIENTE.BAIRROCOB")}},
    {QStringLiteral("COBRANC_CIDADE"), {QStringLiteral("CIDADES.CIDADE")}},
    {QStringLiteral("COBRANC_UF"), {QStringLiteral("CLIENTE.ESTADOCOB"), QStringLiteral("CIDADES.ESTADO")}},
    {QStringLiteral("COBRANC_CEP"), {QStringLiteral("CLIENTE.CEPCOB")}},
    {QStringLiteral("E_MAIL1"), {QStringLiteral("CLIENTE.EMAIL")}},
    {QStringLiteral("SEXO"), {QStringLiteral("CLIENTE.CAMPOLIVRE1")}},
    {QStringLiteral("ESTADO_CIVIL"), {QStringLiteral("CLIENTE.CAMPOLIVRE2")}},
};

TConversionDriver TClientesController::Descricao()
{
    TConversionDriver d;
    d.Param = QStringLiteral("CLIENTES");
    d.Name = QStringLiteral("clientes");
    d.Aliases = {QStringLiteral("cliente")};
    d.CheckBox = QStringLiteral("chkClientes");
    d.Requirements.SourceTable = QStringLiteral("CLIENTES");
    d.Requirements.SourceQuery = SqlBusca;
    d.Requirements.BytesPerRow = 400;  // the samples: 350 to 360 bytes per client
    d.Requirements.TextDestinations = DestinosDosTextos;
    // COMPCLIE is only emptied: the table must be there, no column is written.
    d.Requirements.DestinationTables = {
        TConverteCliente::Tabela(), {QStringLiteral("COMPCLIE"), {}}, TConversao::TabelaCidades().Descricao()};
    d.Requirements.DestinationStatements = [](TIBDatabase& destino, ConversionUi& ui) {
        QStringList comandos{QStringLiteral("Delete from CLIENTE"), QStringLiteral("Delete from COMPCLIE"),
                             TConverteCliente::InsertVerificacao(destino, ui), TDateReading::Statement()};
        comandos << TConversao::TabelaCidades().Comandos();
        return comandos;
    };
    d.Keys.DestinationTable = QStringLiteral("CLIENTE");
    d.Keys.Column = QStringLiteral("CODCLIENTE");
    d.Keys.SourceColumn = QStringLiteral("CODIGO");
    d.Keys.NameColumn = QStringLiteral("NOME");
    d.Keys.One = QStringLiteral("cliente");
    d.Keys.Many = QStringLiteral("clientes");
    d.Keys.KeyOf = [](TIBDatabase& destino, ConversionUi& ui) -> TRowKey {
        auto cliente = std::make_shared<TConverteCliente>(destino, ui);
        return [cliente](const TSourceRow& linha) -> std::optional<QString> {
            cliente->SetNome(linha.Text(QStringLiteral("NOME")));
            if (MotivoParaPular(*cliente))
                return std::nullopt;  // skipped by the run
            cliente->SetCodCliente(linha.Text(QStringLiteral("CODIGO")));
            return cliente->CodCliente();
        };
    };
    return d;
}

std::optional<QString> TClientesController::MotivoParaPular(const TConverteCliente& cliente)
{
    if (Preenchido(cliente.Nome()))
        return std::nullopt;
    return QStringLiteral("sem nome");
}

TIBQuery& TClientesController::BuscaClientesBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

void TClientesController::PreencheDadosClientes(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                                TRunSpeedups& Aceleracoes)
{
    ui.ProcessMessages();
    auto cliente = std::make_unique<TConverteCliente>(DbDestino, ui);
    auto complemento = std::make_unique<TConverteCompClie>(DbDestino, ui);
    auto consulta = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    TDateReading datas(DbDestino);

    cliente->LimpaTabela();
    complemento->LimpaTabela();
    BuscaClientesBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(
        *qryBusca, QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), DestinosDosTextos,
        QStringLiteral("Convertendo Clientes - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
            cliente->SetCodCliente(linha.Text(QStringLiteral("CODIGO")));
            cliente->SetNome(linha.Text(QStringLiteral("NOME")));
            const QString fantasia = linha.Text(QStringLiteral("NOME_FANTASIA"));
            cliente->SetNomeFantasia(Preenchido(fantasia) ? fantasia : cliente->Nome());
            cliente->SetEndereco(linha.Text(QStringLiteral("ENDERECO")));
            const QString cep = linha.Text(QStringLiteral("CEP"));
            cliente->SetCep(cep);
            cliente->SetBairro(linha.Text(QStringLiteral("BAIRRO")));
            const QString uf = linha.Text(QStringLiteral("UF"));
            cliente->SetEstado(uf);
            const QString cidade = linha.Text(QStringLiteral("CIDADE"));
            if (Preenchido(cidade))
                cliente->SetCodCidade(consulta->FCidade(cidade, cliente->Estado()));
            cliente->SetFone(linha.Text(QStringLiteral("TELEFONE")));
            cliente->SetContato(linha.Text(QStringLiteral("CONTATO")));
            const QString documento = linha.Text(QStringLiteral("CNPJ_CPF"));
            cliente->SetCgcCpf(documento);
            cliente->SetInscEst(linha.Text(QStringLiteral("INSCR_IDENT")));
            DefineData(linha, QStringLiteral("DATA_CADASTRO"), *cliente, &TConverteCliente::SetDT_Cadastro,
                       &TConverteCliente::DT_Cadastro, datas,
                       QStringLiteral("data que o destino não lê; gravada a data da conversão"));
            DefineData(linha, QStringLiteral("DATA_NASCIMENTO"), *cliente, &TConverteCliente::SetDT_Nascimento,
                       &TConverteCliente::DT_Nascimento, datas,
                       QStringLiteral("data que o destino não lê; gravada vazia"));
            cliente->SetEnderecoCob(linha.Text(QStringLiteral("COBRANC_ENDERECO")));
            cliente->SetBairroCob(linha.Text(QStringLiteral("COBRANC_BAIRRO")));
            const QString cepCob = linha.Text(QStringLiteral("COBRANC_CEP"));
            cliente->SetCepCob(cepCob);
            const QString ufCob = linha.Text(QStringLiteral("COBRANC_UF"));
            cliente->SetEstadoCob(ufCob);
            const QString cidadeCob = linha.Text(QStringLiteral("COBRANC_CIDADE"));
            if (Preenchido(cidadeCob))
                cliente->SetCodCidadeCob(consulta->FCidade(cidadeCob, cliente->EstadoCob()));
            const TField& limite = linha.Field(QStringLiteral("LIMITE_CREDITO"));
            cliente->SetLimiteCredito(limite.AsString().isEmpty() ? 0 : limite.AsFloat());
            const QString email = linha.Text(QStringLiteral("E_MAIL1"));
            cliente->SetEmail(email);
            cliente->SetCampoLivre1(linha.Text(QStringLiteral("SEXO")));
            cliente->SetCampoLivre2(linha.Text(QStringLiteral("ESTADO_CIVIL")));

            cliente->SetPessoa_FJ(cliente->CgcCpf().size() < 12 ? QStringLiteral("F") : QStringLiteral("J"));
            cliente->SetAtivo(QStringLiteral("S"));

            if (const std::optional<QString> motivo = MotivoParaPular(*cliente)) {
                // Nothing of a skipped row may reach the next client.
                linha.Skip(*motivo);
                cliente->LimpaVariavel();
            } else {
                linha.MapsTo(QStringLiteral("CLIENTE"), cliente->CodCliente());
                linha.Check(TDocumentKind::CpfCnpj, QStringLiteral("CNPJ_CPF"), documento, cliente->CgcCpf());
                linha.Check(TDocumentKind::Cep, QStringLiteral("CEP"), cep, cliente->Cep());
                linha.Check(TDocumentKind::Uf, QStringLiteral("UF"), uf, cliente->Estado());
                linha.Check(TDocumentKind::Cep, QStringLiteral("COBRANC_CEP"), cepCob, cliente->CepCob());
                linha.Check(TDocumentKind::Uf, QStringLiteral("COBRANC_UF"), ufCob, cliente->EstadoCob());
                linha.Check(TDocumentKind::Email, QStringLiteral("E_MAIL1"), email, cliente->Email());
                linha.Write([&] { cliente->ExecutaSql(1); }, [&] { cliente->LimpaVariavel(); });
            }
        });

    cliente.reset();
    complemento.reset();
    qryBusca.reset();
    consulta.reset();
}
