/*
 * Converts the source table FORNECEDORES into the destination table FORNECE, one TConverteFornece
 * record per row. Leitura lists each source column with the setter or rule its text goes through.
 * DestinosDosTextos and Descricao derive what the run must check in both databases from that list
 * and from the converter's own tables. PreencheConverteFornecedores reads the e-mail width,
 * empties FORNECE, opens the source query and, for each row, maps it, fills the derived fields,
 * skips nameless suppliers, checks the documents and writes. MotivoParaPular is the one skip rule,
 * shared by the row loop and by the key function in Descricao.
 */
#include "suppliers/FornecedoresController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceReading.h"
#include "base/SourceRow.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "suppliers/Fornecedor.h"

using DocumentChecks::TDocumentKind;

// Both the run's requirements in Descricao and BuscaFornecedoresBDOrigem use this one text, so the
// requirement check sees exactly the columns the loop reads.
const QString TFornecedoresController::SqlBusca = QStringLiteral(
    "  SELECT                                                 CODIGO, NOME, NOME_FANTASIA, ENDERECO,             "
    "BAIRRO, CIDADE, UF, REPRESENTANTE,                 CEP, TELEFONE, CNPJ,                               "
    "INSCRICAO, FAX, E_MAIL1,                           OBSERVACOES                                     FROM "
    "FORNECEDORES                                ");

namespace {

// What the mapping of one row works with.
struct TLinhaFornecedor {
    // The record each setter fills; the same object is reused for every row.
    TConverteFornece* Fornecedor;
    // Used only for the city lookup; it is built on the destination with the run's speedups.
    TConversao* Consulta;
    // Width of FORNECE.EMAIL, read once per run; AjustaEmail treats 0 as any length.
    int LarguraEmail;
};
using TLeitura = TSourceReading<TLinhaFornecedor>;
using F = TConverteFornece;

// The columns of FORNECEDORES in the order the driver reads them, each with
// the setter (or the rule) its text goes through.
const TLeitura& Leitura()
{
    // Builds a plain entry: the column's text is passed to setter on the record that
    // TLinhaFornecedor::Fornecedor points to.
    auto texto = [](const QString& coluna, void (F::*setter)(const QString&)) {
        return TLeitura::Text(coluna, &TLinhaFornecedor::Fornecedor, setter);
    };
    // Computed once so that NOME and the NOME_FANTASIA rule both declare the same destination.
    // NOME is declared against it too, because a blank NOME_FANTASIA takes the name.
    const QString nomeFantasia = F::Colunas().Destination(&F::SetNomeFantasia);
    // Built on the first call and reused. Entry order matters: NOME comes before NOME_FANTASIA,
    // whose rule reads Nome(), and UF comes before CIDADE, whose rule reads Estado().
    static const TLeitura leitura({
        texto(QStringLiteral("CODIGO"), &F::SetCodFornec),
        texto(QStringLiteral("NOME"), &F::SetNome).Fits(nomeFantasia),
        TLeitura::Rule(QStringLiteral("NOME_FANTASIA"), {nomeFantasia},
                       [](TLinhaFornecedor& c, TSourceRow& linha) {
                           const QString fantasia = linha.Text(QStringLiteral("NOME_FANTASIA"));
                           // Blank means empty after trimming, so "   " falls back to the name as
                           // SetNome already cleaned it.
                           c.Fornecedor->SetNomeFantasia(TrimText(fantasia).isEmpty() ? c.Fornecedor->Nome()
                                                                                      : fantasia);
                       }),
        texto(QStringLiteral("REPRESENTANTE"), &F::SetContato),
        texto(QStringLiteral("ENDERECO"), &F::SetEndereco),
        texto(QStringLiteral("BAIRRO"), &F::SetBairro),
        texto(QStringLiteral("UF"), &F::SetEstado).Fits(QStringLiteral("CIDADES.ESTADO")),
        TLeitura::Rule(QStringLiteral("CIDADE"), {QStringLiteral("CIDADES.CIDADE")},
                       [](TLinhaFornecedor& c, TSourceRow& linha) {
                           const QString cidade = linha.Text(QStringLiteral("CIDADE"));
                           // A blank city gives the empty text, which SetCodCidade keeps empty
                           // rather than padding it. Otherwise the code comes from FCidade for
                           // that name within the state already set from UF.
                           c.Fornecedor->SetCodCidade(TrimText(cidade).isEmpty()
                                                          ? QString()
                                                          : c.Consulta->FCidade(cidade, c.Fornecedor->Estado()));
                       }),
        texto(QStringLiteral("CEP"), &F::SetCep),
        texto(QStringLiteral("TELEFONE"), &F::SetFone),
        texto(QStringLiteral("FAX"), &F::SetFax),
        texto(QStringLiteral("CNPJ"), &F::SetCgcCpf),
        texto(QStringLiteral("INSCRICAO"), &F::SetInscEst),
        TLeitura::Rule(QStringLiteral("E_MAIL1"), {F::Colunas().Destination(&F::SetEmail)},
                       [](TLinhaFornecedor& c, TSourceRow& linha) {
                           c.Fornecedor->SetEmail(linha.Text(QStringLiteral("E_MAIL1")));
                           // Fitting must follow SetEmail, which trims but never cuts, so the list
                           // keeps only the whole addresses that fit the column.
                           c.Fornecedor->AjustaEmail(c.LarguraEmail);
                       }),
        texto(QStringLiteral("OBSERVACOES"), &F::SetObservacao),
    });
    return leitura;
}

}  // namespace

TTextDestinations TFornecedoresController::DestinosDosTextos()
{
    // Derived from Leitura, so the declared destinations cannot drift from what the mapping
    // writes.
    return Leitura().Destinations();
}

TConversionDriver TFornecedoresController::Descricao()
{
    TConversionDriver d;
    d.Param = QStringLiteral("FORNECEDORES");
    d.Name = QStringLiteral("fornecedores");
    d.Aliases = {QStringLiteral("fornecedor")};
    d.CheckBox = QStringLiteral("chkFornecedores");
    d.Requirements.SourceTable = QStringLiteral("FORNECEDORES");
    d.Requirements.SourceQuery = SqlBusca;
    // An estimate per source row, above the largest sample size.
    d.Requirements.BytesPerRow = 400;  // the samples: 260 to 330 bytes per supplier
    d.Requirements.TextDestinations = DestinosDosTextos();
    // CIDADES is listed as well because the CIDADE rule can find or add cities through the shared
    // city table.
    d.Requirements.DestinationTables = {TConverteFornece::Tabela(), TConversao::TabelaCidades().Descricao()};
    d.Requirements.DestinationStatements = [](TIBDatabase& destino, ConversionUi& ui) {
        // Both statement lists are prepared together, before FORNECE is emptied.
        return TConverteFornece::Comandos(destino, ui) + TConversao::TabelaCidades().Comandos();
    };
    d.Keys.DestinationTable = QStringLiteral("FORNECE");
    d.Keys.Column = QStringLiteral("CODFORNEC");
    d.Keys.SourceColumn = QStringLiteral("CODIGO");
    d.Keys.NameColumn = QStringLiteral("NOME");
    d.Keys.One = QStringLiteral("fornecedor");
    d.Keys.Many = QStringLiteral("fornecedores");
    // One converter per call, captured by the returned function and reused for every row. The key
    // goes through the same setters as the write, so it equals what lands in CODFORNEC (for
    // example "42" becomes "000042"). The name is set first so that a nameless row yields no key,
    // exactly as the row loop skips it.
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
    // Tests the name as its setter stored it, so a name made only of apostrophes and blanks also
    // counts as missing.
    if (!TrimText(fornecedor.Nome()).isEmpty())
        return std::nullopt;
    return QStringLiteral("sem nome");
}

TIBQuery& TFornecedoresController::BuscaFornecedoresBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

// The three objects are owned here and outlive the row loop, which reaches them through contexto
// and by reference.
void TFornecedoresController::PreencheConverteFornecedores(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                           ConversionUi& ui, TRunSpeedups& Aceleracoes)
{
    auto conversor = std::make_unique<TConverteFornece>(DbDestino, ui);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    auto conversao = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);

    // The e-mail list has no width of its own: it is fitted to the column the
    // destination declares (read before the clearing, whose commit ends the read).
    const int larguraEmail = conversao->FLarguraColuna(QStringLiteral("FORNECE"), QStringLiteral("EMAIL"));
    TLinhaFornecedor contexto{conversor.get(), conversao.get(), larguraEmail};
    // The clearing commits, so the empty table is durable before any row is written.
    conversor->LimpaTabela();
    BuscaFornecedoresBDOrigem(*qryBusca, Aceleracoes);
    // The progress text gets the record number appended; the key column CODIGO identifies each row
    // in the run's reports.
    PercorreRegistros(*qryBusca, QStringLiteral("FORNECEDORES"), QStringLiteral("CODIGO"), DestinosDosTextos(),
                      QStringLiteral("Convertendo Fornecedores - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
                          // Fills every mapped field. Fields that Leitura does not set keep what
                          // they held from earlier rows or from the last clearing.
                          Leitura().Map(contexto, linha);
                          // Must follow Map, since the person type is derived from the document as
                          // SetCgcCpf cleaned it.
                          conversor->SetPessoa_FJ(TConversao::FRetornaFJ(conversor->CgcCpf()));
                          // Every written supplier is marked active.
                          conversor->SetAtivo(QStringLiteral("S"));

                          // Skipping comes before MapsTo and the checks, so a nameless row gets
                          // neither a key mapping nor document findings.
                          if (const std::optional<QString> motivo = MotivoParaPular(*conversor)) {
                              linha.Skip(*motivo);
                              return;
                          }
                          // Records which FORNECE code this source row became.
                          linha.MapsTo(QStringLiteral("FORNECE"), conversor->CodFornec());
                          // The checks see the cleaned values but report them under the source
                          // column names.
                          linha.Check(TDocumentKind::CpfCnpj, QStringLiteral("CNPJ"), conversor->CgcCpf());
                          linha.Check(TDocumentKind::Cep, QStringLiteral("CEP"), conversor->Cep());
                          linha.Check(TDocumentKind::Uf, QStringLiteral("UF"), conversor->Estado());
                          linha.Check(TDocumentKind::Email, QStringLiteral("E_MAIL1"), conversor->Email());
                          // The second action clears the record when the destination refuses the
                          // row, as a successful GravaFornecedor would, so the next row starts
                          // from the same state.
                          linha.Write([&] { conversor->GravaFornecedor(); }, [&] { conversor->LimpaVariavel(); });
                      });

    // Releases the converter, the query and the conversion helper explicitly, in this order,
    // before returning.
    conversor.reset();
    qryBusca.reset();
    conversao.reset();
}
