/*
 * Converts the source CLIENTES table into the destination CLIENTE table, one converter record per
 * row. The Leitura table binds each source column to a setter or a rule, and Map applies these in
 * list order to the shared TLinhaCliente context. After mapping, the loop fills the person kind
 * and the active flag and drops unnamed clients. It then records the key and checks the documents
 * before the insert. Descricao and the KeyOf check reuse the same reading table and skip rule, so
 * the checks see the rows the run will write.
 */
#include "clients/ClientesController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceReading.h"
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
    // The check reads what the setter stored, after its cleaning, not the raw source text.
    if (datas.Reads((cliente.*le)()))
        return;
    (cliente.*define)(QString());
    // Reports the original source text next to the now-blank stored value.
    linha.Finding(coluna, texto, (cliente.*le)(), problema);
}

}  // namespace

// No WHERE or ORDER BY: every source row is read, in the order the source returns them.
const QString TClientesController::SqlBusca = QStringLiteral(
    "  SELECT                                                   CODIGO, NOME, NOME_FANTASIA,                          "
    "ENDERECO, BAIRRO, CIDADE,                             UF, CEP, TELEFONE, CONTATO,                           "
    "CNPJ_CPF, DATA_CADASTRO, DATA_NASCIMENTO,             COBRANC_ENDERECO, COBRANC_BAIRRO, COBRANC_CIDADE,     "
    "COBRANC_UF, COBRANC_CEP, LIMITE_CREDITO,              E_MAIL1, SEXO, ESTADO_CIVIL, INSCR_IDENT           "
    "FROM CLIENTES                                       ");

namespace {

// What the mapping of one row works with.
struct TLinhaCliente {
    // Not owned: all three point at locals of PreencheDadosClientes that outlive the loop.
    TConverteCliente* Cliente;
    // Used only for the city lookup, FCidade.
    TConversao* Consulta;
    // Decides whether the destination can read a stored date.
    TDateReading* Datas;
};
using TLeitura = TSourceReading<TLinhaCliente>;
using C = TConverteCliente;

// The columns of CLIENTES in the order the driver reads them, each with the
// setter (or the rule) its text goes through.
const TLeitura& Leitura()
{
    // A plain column: its text goes straight to the named setter of the client.
    auto texto = [](const QString& coluna, void (C::*setter)(const QString&)) {
        return TLeitura::Text(coluna, &TLinhaCliente::Cliente, setter);
    };
    // A city: looked up (or added) with the state just stored, when filled.
    auto cidade = [](const QString& coluna, void (C::*setter)(const QString&), const QString& (C::*estado)() const) {
        // Reads the state through the getter, so the state's column must come earlier in the list,
        // as UF and COBRANC_UF do. A blank city leaves the city code as the last reset left it.
        return TLeitura::Rule(coluna, {QStringLiteral("CIDADES.CIDADE")}, [=](TLinhaCliente& c, TSourceRow& linha) {
            const QString nome = linha.Text(coluna);
            if (Preenchido(nome))
                (c.Cliente->*setter)(c.Consulta->FCidade(nome, (c.Cliente->*estado)()));
        });
    };
    // NOME is declared to fit NOME_FANTASIA's destination too, because a blank NOME_FANTASIA falls
    // back to the name.
    const QString nomeFantasia = C::Colunas().Destination(&C::SetNomeFantasia);
    // Built once, on the first call; later calls return the same table.
    static const TLeitura leitura({
        texto(QStringLiteral("CODIGO"), &C::SetCodCliente),
        texto(QStringLiteral("NOME"), &C::SetNome).Fits(nomeFantasia),
        TLeitura::Rule(QStringLiteral("NOME_FANTASIA"), {nomeFantasia},
                       [](TLinhaCliente& c, TSourceRow& linha) {
                           const QString fantasia = linha.Text(QStringLiteral("NOME_FANTASIA"));
                           // Relies on NOME being mapped first, and copies the already cleaned
                           // name.
                           c.Cliente->SetNomeFantasia(Preenchido(fantasia) ? fantasia : c.Cliente->Nome());
                       }),
        texto(QStringLiteral("ENDERECO"), &C::SetEndereco),
        texto(QStringLiteral("CEP"), &C::SetCep),
        texto(QStringLiteral("BAIRRO"), &C::SetBairro),
        texto(QStringLiteral("UF"), &C::SetEstado).Fits(QStringLiteral("CIDADES.ESTADO")),
        cidade(QStringLiteral("CIDADE"), &C::SetCodCidade, &C::Estado),
        texto(QStringLiteral("TELEFONE"), &C::SetFone),
        texto(QStringLiteral("CONTATO"), &C::SetContato),
        texto(QStringLiteral("CNPJ_CPF"), &C::SetCgcCpf),
        texto(QStringLiteral("INSCR_IDENT"), &C::SetInscEst),
        TLeitura::Rule(QStringLiteral("DATA_CADASTRO"), {},
                       [](TLinhaCliente& c, TSourceRow& linha) {
                           DefineData(linha, QStringLiteral("DATA_CADASTRO"), *c.Cliente, &C::SetDT_Cadastro,
                                      &C::DT_Cadastro, *c.Datas,
                                      QStringLiteral("data que o destino não lê; gravada a data da conversão"));
                       }),
        TLeitura::Rule(QStringLiteral("DATA_NASCIMENTO"), {},
                       [](TLinhaCliente& c, TSourceRow& linha) {
                           DefineData(linha, QStringLiteral("DATA_NASCIMENTO"), *c.Cliente, &C::SetDT_Nascimento,
                                      &C::DT_Nascimento, *c.Datas,
                                      QStringLiteral("data que o destino não lê; gravada vazia"));
                       }),
        texto(QStringLiteral("COBRANC_ENDERECO"), &C::SetEnderecoCob),
        texto(QStringLiteral("COBRANC_BAIRRO"), &C::SetBairroCob),
        texto(QStringLiteral("COBRANC_CEP"), &C::SetCepCob),
        texto(QStringLiteral("COBRANC_UF"), &C::SetEstadoCob).Fits(QStringLiteral("CIDADES.ESTADO")),
        cidade(QStringLiteral("COBRANC_CIDADE"), &C::SetCodCidadeCob, &C::EstadoCob),
        TLeitura::Rule(QStringLiteral("LIMITE_CREDITO"), {},
                       [](TLinhaCliente& c, TSourceRow& linha) {
                           const TField& limite = linha.Field(QStringLiteral("LIMITE_CREDITO"));
                           // An empty source value becomes a limit of 0 rather than going through
                           // AsFloat.
                           c.Cliente->SetLimiteCredito(limite.AsString().isEmpty() ? 0 : limite.AsFloat());
                       }),
        texto(QStringLiteral("E_MAIL1"), &C::SetEmail),
        texto(QStringLiteral("SEXO"), &C::SetCampoLivre1),
        texto(QStringLiteral("ESTADO_CIVIL"), &C::SetCampoLivre2),
    });
    return leitura;
}

}  // namespace

TTextDestinations TClientesController::DestinosDosTextos()
{
    // Derived from the same reading table the run maps with, so the declared destinations match
    // what the run writes.
    return Leitura().Destinations();
}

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
    d.Requirements.TextDestinations = DestinosDosTextos();
    // COMPCLIE is only emptied: the table must be there, no column is written.
    d.Requirements.DestinationTables = {
        TConverteCliente::Tabela(), {QStringLiteral("COMPCLIE"), {}}, TConversao::TabelaCidades().Descricao()};
    // Statements the destination is checked against before a run: both deletes, the insert with
    // filled dates, the date check, then the city table's statements.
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
    // One converter is shared by every call of the returned key function.
    d.Keys.KeyOf = [](TIBDatabase& destino, ConversionUi& ui) -> TRowKey {
        auto cliente = std::make_shared<TConverteCliente>(destino, ui);
        return [cliente](const TSourceRow& linha) -> std::optional<QString> {
            // The name is set before the skip check, so rows the run drops get no key here either.
            cliente->SetNome(linha.Text(QStringLiteral("NOME")));
            if (MotivoParaPular(*cliente))
                return std::nullopt;  // skipped by the run
            // The code passes through the setter, so the key is padded the same way as in the run.
            cliente->SetCodCliente(linha.Text(QStringLiteral("CODIGO")));
            return cliente->CodCliente();
        };
    };
    return d;
}

std::optional<QString> TClientesController::MotivoParaPular(const TConverteCliente& cliente)
{
    // Blanks only, after trimming, count as no name.
    if (Preenchido(cliente.Nome()))
        return std::nullopt;
    return QStringLiteral("sem nome");
}

TIBQuery& TClientesController::BuscaClientesBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    // The opening is left to the run's speedups, which either open the query or supply the rows
    // its checks read.
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

void TClientesController::PreencheDadosClientes(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                                TRunSpeedups& Aceleracoes)
{
    // Lets the UI process pending events before the tables are emptied.
    ui.ProcessMessages();
    auto cliente = std::make_unique<TConverteCliente>(DbDestino, ui);
    auto complemento = std::make_unique<TConverteCompClie>(DbDestino, ui);
    auto consulta = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    TDateReading datas(DbDestino);
    TLinhaCliente contexto{cliente.get(), consulta.get(), &datas};

    // Both tables are emptied before any row is read; CLIENTE's clearing also commits.
    cliente->LimpaTabela();
    complemento->LimpaTabela();
    BuscaClientesBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(
        *qryBusca, QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), DestinosDosTextos(),
        QStringLiteral("Convertendo Clientes - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
            // Applies every column rule in list order to the shared record.
            Leitura().Map(contexto, linha);

            // Decided on the length of the stored document after its cleaning: an 11-digit CPF
            // gives 11 < 12, so "F"; a 14-character CNPJ gives "J". An empty document also gives
            // "F".
            cliente->SetPessoa_FJ(cliente->CgcCpf().size() < 12 ? QStringLiteral("F") : QStringLiteral("J"));
            cliente->SetAtivo(QStringLiteral("S"));

            // The skip is decided after mapping, on the cleaned name.
            if (const std::optional<QString> motivo = MotivoParaPular(*cliente)) {
                // Nothing of a skipped row may reach the next client.
                linha.Skip(*motivo);
                cliente->LimpaVariavel();
            } else {
                // Records which CLIENTE code this source row became.
                linha.MapsTo(QStringLiteral("CLIENTE"), cliente->CodCliente());
                // Each check is run on the stored, cleaned value, under the source column's name.
                linha.Check(TDocumentKind::CpfCnpj, QStringLiteral("CNPJ_CPF"), cliente->CgcCpf());
                linha.Check(TDocumentKind::Cep, QStringLiteral("CEP"), cliente->Cep());
                linha.Check(TDocumentKind::Uf, QStringLiteral("UF"), cliente->Estado());
                linha.Check(TDocumentKind::Cep, QStringLiteral("COBRANC_CEP"), cliente->CepCob());
                linha.Check(TDocumentKind::Uf, QStringLiteral("COBRANC_UF"), cliente->EstadoCob());
                linha.Check(TDocumentKind::Email, QStringLiteral("E_MAIL1"), cliente->Email());
                // ExecutaSql(1) inserts and resets only on success. The second action hands the
                // row a reset for the case where the record would otherwise carry over.
                linha.Write([&] { cliente->ExecutaSql(1); }, [&] { cliente->LimpaVariavel(); });
            }
        });

    // Releases the converters, the source query and the lookup explicitly, in this order, before
    // datas ends with the function.
    cliente.reset();
    complemento.reset();
    qryBusca.reset();
    consulta.reset();
}
