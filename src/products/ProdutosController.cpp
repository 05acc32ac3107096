/*
 * Converts the source PRODUTOS rows into destination PRODUTO and COMPPROD rows, and describes that
 * conversion to the run: its source query, destination tables, statements and the key each row
 * becomes. PreencheDadosProdutos empties both destination tables and opens the source query
 * through the run's speedups. It then hands each row to PercorreRegistros, whose callback fills
 * one TConverteProduto and one TConverteCompProd and writes both. Group and unit codes come from
 * TConversao. The main supplier comes from FornecedorPrincipal, which asks the run's copy of
 * supplier names first and falls back to queries on the destination, trying the value as a code
 * before trying it as a name.
 */
#include "products/ProdutosController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceRow.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "products/CompProd.h"
#include "products/Produto.h"
#include "suppliers/Fornecedor.h"

namespace {

// A price or quantity: 0 when its text is blank (NULL included).
double Numero(const TSourceRow& linha, const QString& coluna)
{
    // Checking the text first means a blank or NULL column never reaches AsFloat: "  " gives 0.0,
    // while "12.5" gives whatever AsFloat reads.
    return TrimText(linha.Text(coluna)).isEmpty() ? 0.0 : linha.Field(coluna).AsFloat();
}

// True only for a non-empty run of ASCII digits: "0123" is true; "", "12a" and "-1" are false,
// since the minus sign is not a digit.
bool SoDigitos(const QString& valor)
{
    for (QChar c : valor)
        if (c < u'0' || c > u'9')
            return false;
    // The loop accepts an empty string without looking at any character, so this test is what
    // keeps "" from counting as a number.
    return !valor.isEmpty();
}

}  // namespace

// The same text is opened by BuscaProdutosBDOrigem and prepared by PVerificaBancos through
// Descricao, so every column named here must exist in the source table or the run is refused
// before anything is emptied.
const QString TProdutosController::SqlBusca = QStringLiteral(
    "SELECT CODIGO, REFERENCIA, DESCRICAO,               GRUPO, PRECO_CUSTO, PRECO_CUSTO_MEDIO,       PRECO_VENDA, "
    "ESTOQUE_MINIMO,                 UNIDADE, MARCA, INATIVO, FORNECEDOR     FROM PRODUTOS                             "
    " ");

const QString TProdutosController::SqlFornecedorPorCodigo =
    QStringLiteral("SELECT CODFORNEC FROM FORNECE WHERE CODFORNEC = :CODFORNEC");

const QString TProdutosController::SqlFornecedorPorNome =
    QStringLiteral("SELECT CODFORNEC FROM FORNECE WHERE NOME = :NOME ORDER BY CODFORNEC");

// Passed to PercorreRegistros here and to PercorreChaves through the driver's requirements. CODIGO
// feeds both PRODUTO.CODPROD and COMPPROD.CODPROD because the COMPPROD code is copied from the
// product's.
const TTextDestinations TProdutosController::DestinosDosTextos = {
    {QStringLiteral("CODIGO"), {QStringLiteral("PRODUTO.CODPROD"), QStringLiteral("COMPPROD.CODPROD")}},
    {QStringLiteral("DESCRICAO"), {QStringLiteral("PRODUTO.DESCRICAO")}},
    {QStringLiteral("REFERENCIA"), {QStringLiteral("PRODUTO.REFERENCIA")}},
    {QStringLiteral("GRUPO"), {QStringLiteral("GRUPROD.DESCRICAO")}},
    {QStringLiteral("FORNECEDOR"), {QStringLiteral("FORNECE.CODFORNEC"), QStringLiteral("FORNECE.NOME")}},
    {QStringLiteral("UNIDADE"),
     {QStringLiteral("UNIDADES.UNIDADE"), QStringLiteral("PRODUTO.UNIDADEENT"),
      QStringLiteral("PRODUTO.UNIDADESAIDA")}},
    {QStringLiteral("MARCA"), {QStringLiteral("PRODUTO.CAMPOLIVRE1")}},
};

// Run is not set here; DriversDoPrograma sets it. Param is the key Opcoes reads from the
// parameters, Requirements drive PVerificaBancos, and Keys drive PVerificaChaves.
TConversionDriver TProdutosController::Descricao()
{
    TConversionDriver d;
    d.Param = QStringLiteral("PRODUTOS");
    d.Name = QStringLiteral("produtos");
    d.Aliases = {QStringLiteral("produto")};
    d.CheckBox = QStringLiteral("chkProdutos");
    d.Requirements.SourceTable = QStringLiteral("PRODUTOS");
    d.Requirements.SourceQuery = SqlBusca;
    d.Requirements.BytesPerRow = 450;  // the samples: 320 to 385 bytes per product
    d.Requirements.TextDestinations = DestinosDosTextos;
    d.Requirements.DestinationTables = {TConverteProduto::Tabela(), TConverteCompProd::Tabela(),
                                        TConversao::TabelaGrupos().Descricao(), TConversao::TabelaUnidades()};
    // The TConverteProduto exists only to produce its insert text. The list holds every statement
    // the conversion sends, so PVerificaBancos can prepare each one before any table is emptied.
    d.Requirements.DestinationStatements = [](TIBDatabase& destino, ConversionUi& ui) {
        const TConverteProduto produto(destino, ui);
        QStringList comandos{TConverteProduto::SqlLimpaTabela, TConverteCompProd::SqlLimpaTabela,
                             produto.SqlInsertVerificacao(),   TConverteCompProd::InsertVerificacao(),
                             SqlFornecedorPorCodigo,           SqlFornecedorPorNome};
        comandos << TConversao::TabelaGrupos().Comandos() << TConversao::ComandosUnidades();
        return comandos;
    };
    d.Keys.DestinationTable = QStringLiteral("PRODUTO");
    d.Keys.Column = QStringLiteral("CODPROD");
    d.Keys.SourceColumn = QStringLiteral("CODIGO");
    d.Keys.NameColumn = QStringLiteral("DESCRICAO");
    d.Keys.One = QStringLiteral("produto");
    d.Keys.Many = QStringLiteral("produtos");
    // The shared_ptr keeps the TConverteProduto alive inside the returned lambda, which outlives
    // this call. Each CODIGO goes through SetCodProd, so the key is the code in its stored form,
    // which is what the collision check compares.
    d.Keys.KeyOf = [](TIBDatabase& destino, ConversionUi& ui) -> TRowKey {
        auto produto = std::make_shared<TConverteProduto>(destino, ui);
        return [produto](const TSourceRow& linha) -> std::optional<QString> {
            produto->SetCodProd(linha.Text(QStringLiteral("CODIGO")));
            return produto->CodProd();
        };
    };
    return d;
}

TIBQuery& TProdutosController::BuscaProdutosBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

// Apostrophes are removed before trimming, so "o'brien  " becomes "obrien" and then "OBRIEN", and
// a value made only of apostrophes and spaces ends up empty.
QString TProdutosController::NomeFornecedor(const QString& value)
{
    QString nome = value;
    nome.remove(u'\'');
    return TConversao::FRetiraAcento(UpperAscii(FirstChars(TrimText(nome), 50)));
}

namespace {

// Shops typed either the supplier's code or its name into FORNECEDOR. The
// value is compared in the form the supplier conversion gives the code (cut
// to six characters and zero-padded), so 1234567 finds the supplier stored
// as 123456. Nothing for a value with nothing left of it.
std::optional<QString> ComoCodigo(const QString& valor)
{
    // count equals size only when every character is an apostrophe, and also for an empty string,
    // where both are 0.
    if (valor.count(u'\'') == valor.size())
        return std::nullopt;
    return TConverteFornece::CodigoGravado(valor);
}

}  // namespace

// The query is closed first, so a value that is never searched leaves it closed, which
// FornecedorEncontrado reads as no supplier.
bool TProdutosController::BuscaPorCodigo(TIBQuery& query, const QString& value)
{
    query.Close();
    const QString valor = TrimText(value);
    // A blank value settles the search with the query closed, so the product gets no supplier.
    if (valor.isEmpty())
        return true;
    if (const auto codigo = ComoCodigo(valor)) {
        query.SQL().SetText(SqlFornecedorPorCodigo);
        query.ParamByName(QStringLiteral("CODFORNEC")).SetAsString(*codigo);
        query.Open();
        if (!query.IsEmpty())
            return true;
    }
    // When no supplier has that code, a digits-only value still settles the search with an open,
    // empty query. So "999" is never looked up as a name, while "ACME" goes on to BuscaPorNome.
    return SoDigitos(valor);
}

void TProdutosController::BuscaPorNome(TIBQuery& query, const QString& value)
{
    query.Close();
    query.SQL().SetText(SqlFornecedorPorNome);
    query.ParamByName(QStringLiteral("NOME")).SetAsString(NomeFornecedor(value));
    query.Open();
}

// The name is searched only when BuscaPorCodigo returns false, so the same query object ends
// holding the result of whichever search ran last.
TIBQuery& TProdutosController::BuscaFornecedor(TIBQuery& query, const QString& value)
{
    if (!BuscaPorCodigo(query, value))
        BuscaPorNome(query, value);
    return query;
}

QString TProdutosController::FornecedorPrincipal(TIBQuery& query, const QString& value, TNomesFornecedores& nomes)
{
    const QString valor = TrimText(value);
    const auto codigo = ComoCodigo(valor);
    // nullopt here means either the value has no code form or the copy could not answer, and both
    // fall through to the destination query below.
    const std::optional<QString> porCodigo = codigo ? nomes.PorCodigo(*codigo) : std::nullopt;
    if (porCodigo) {  // the copy answered the search by code, as BuscaPorCodigo would have
        // An empty answer means no supplier has that code. As at the end of BuscaPorCodigo, that
        // is final only for a digits-only value; other values go on to the name search.
        if (!porCodigo->isEmpty() || SoDigitos(valor))
            return *porCodigo;
    } else if (BuscaPorCodigo(query, value)) {
        return FornecedorEncontrado(query);
    }
    // The copy is asked for the name first; only when it has no answer does a query reach the
    // destination.
    if (const auto porNome = nomes.Codigo(NomeFornecedor(value)))
        return *porNome;
    BuscaPorNome(query, value);
    return FornecedorEncontrado(query);
}

QString TProdutosController::FornecedorEncontrado(const TIBQuery& query)
{
    // The Active test is needed because BuscaPorCodigo leaves the query closed for a blank value.
    if (!query.Active() || query.IsEmpty())
        return QString();
    return query.FieldByName(QStringLiteral("CODFORNEC")).AsString();
}

void TProdutosController::PreencheDadosProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                                TRunSpeedups& Aceleracoes)
{
    auto produto = std::make_unique<TConverteProduto>(DbDestino, ui);
    auto compProd = std::make_unique<TConverteCompProd>(DbDestino, ui);
    auto conversao = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    auto qryFornecedor = std::make_unique<TIBQuery>(&DbDestino);

    // Both destination tables are emptied before the first row is written, so rows from before the
    // run do not remain beside the converted ones.
    produto->LimpaTabela();
    compProd->LimpaTabela();
    // Taken once, before the loop; every row's supplier lookup goes to it before any query.
    TNomesFornecedores& nomes = Aceleracoes.SupplierNames(DbDestino);
    BuscaProdutosBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(*qryBusca, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), DestinosDosTextos,
                      QStringLiteral("Convertendo Produtos - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
                          produto->SetCodProd(linha.Text(QStringLiteral("CODIGO")));
                          produto->SetDescricao(linha.Text(QStringLiteral("DESCRICAO")));
                          produto->SetReferencia(linha.Text(QStringLiteral("REFERENCIA")));

                          const QString grupo = linha.Text(QStringLiteral("GRUPO"));
                          // A blank group is never passed to FGrupo, so no group is looked up or
                          // added for it.
                          if (!TrimText(grupo).isEmpty())
                              produto->SetCodGrupo(conversao->FGrupo(grupo));

                          const QString fornecedor =
                              FornecedorPrincipal(*qryFornecedor, linha.Text(QStringLiteral("FORNECEDOR")), nomes);
                          // Likewise, a blank result leaves the main supplier unset rather than
                          // setting an empty code.
                          if (!TrimText(fornecedor).isEmpty())
                              produto->SetPrincipalFornecedor(fornecedor);

                          // Copied from produto after SetCodProd, so both rows carry the code in
                          // its stored form rather than the raw source text.
                          compProd->SetCodProd(produto->CodProd());
                          compProd->SetPrecoCusto(Numero(linha, QStringLiteral("PRECO_CUSTO")));
                          compProd->SetPrecoMedio(Numero(linha, QStringLiteral("PRECO_CUSTO_MEDIO")));

                          produto->SetUnidEntrada(conversao->FUnidade(linha.Text(QStringLiteral("UNIDADE"))));
                          // The source has a single UNIDADE, so the exit unit is the converted
                          // entry unit.
                          produto->SetUnidSaida(produto->UnidEntrada());
                          produto->SetEstMinimo(Numero(linha, QStringLiteral("ESTOQUE_MINIMO")));
                          produto->SetPreco(Numero(linha, QStringLiteral("PRECO_VENDA")));
                          produto->SetCampoLivre1(linha.Text(QStringLiteral("MARCA")));
                          // Only an exact "S" marks the product inactive ("N"); blank, NULL,
                          // lowercase "s" or anything else gives "S".
                          produto->SetAtivado(linha.Text(QStringLiteral("INATIVO")) == QLatin1String("S")
                                                  ? QStringLiteral("N")
                                                  : QStringLiteral("S"));
                          produto->SetCodTipoProduto(QStringLiteral("00"));
                          produto->SetTipoProd(QStringLiteral("R"));

                          // Records which PRODUTO key this source row became before the write is
                          // attempted.
                          linha.MapsTo(QStringLiteral("PRODUTO"), produto->CodProd());
                          // The first action inserts PRODUTO and then COMPPROD, in that order.
                          // LimpaVariavel is handed to Write as its second action.
                          linha.Write(
                              [&] {
                                  produto->ExecutaSql();
                                  compProd->ExecutaSql();
                              },
                              [&] { produto->LimpaVariavel(); });
                      });

    // Reverse of creation order, the same order in which the unique_ptrs would be destroyed at the
    // end of the scope.
    qryFornecedor.reset();
    qryBusca.reset();
    conversao.reset();
    compProd.reset();
    produto.reset();
}
