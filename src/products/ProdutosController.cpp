#include "products/ProdutosController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceReading.h"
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
    return TrimText(linha.Text(coluna)).isEmpty() ? 0.0 : linha.Field(coluna).AsFloat();
}

bool SoDigitos(const QString& valor)
{
    for (QChar c : valor)
        if (c < u'0' || c > u'9')
            return false;
    return !valor.isEmpty();
}

}  // namespace

const QString TProdutosController::SqlBusca = QStringLiteral(
    "SELECT CODIGO, REFERENCIA, DESCRICAO,               GRUPO, PRECO_CUSTO, PRECO_CUSTO_MEDIO,       PRECO_VENDA, "
    "ESTOQUE_MINIMO,                 UNIDADE, MARCA, INATIVO, FORNECEDOR     FROM PRODUTOS                             "
    " ");

const QString TProdutosController::SqlFornecedorPorCodigo =
    QStringLiteral("SELECT CODFORNEC FROM FORNECE WHERE CODFORNEC = :CODFORNEC");

const QString TProdutosController::SqlFornecedorPorNome =
    QStringLiteral("SELECT CODFORNEC FROM FORNECE WHERE NOME = :NOME ORDER BY CODFORNEC");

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
    d.Requirements.TextDestinations = DestinosDosTextos();
    d.Requirements.DestinationTables = {TConverteProduto::Tabela(), TConverteCompProd::Tabela(),
                                        TConversao::TabelaGrupos().Descricao(), TConversao::TabelaUnidades()};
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
    if (valor.count(u'\'') == valor.size())
        return std::nullopt;
    return TConverteFornece::CodigoGravado(valor);
}

}  // namespace

bool TProdutosController::BuscaPorCodigo(TIBQuery& query, const QString& value)
{
    query.Close();
    const QString valor = TrimText(value);
    if (valor.isEmpty())
        return true;
    if (const auto codigo = ComoCodigo(valor)) {
        query.SQL().SetText(SqlFornecedorPorCodigo);
        TStatementValues valores;
        valores.AddText(*codigo);
        query.Open(valores);
        if (!query.IsEmpty())
            return true;
    }
    return SoDigitos(valor);
}

void TProdutosController::BuscaPorNome(TIBQuery& query, const QString& value)
{
    query.Close();
    query.SQL().SetText(SqlFornecedorPorNome);
    TStatementValues valores;
    valores.AddText(NomeFornecedor(value));
    query.Open(valores);
}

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
    const std::optional<QString> porCodigo = codigo ? nomes.PorCodigo(*codigo) : std::nullopt;
    if (porCodigo) {  // the copy answered the search by code, as BuscaPorCodigo would have
        if (!porCodigo->isEmpty() || SoDigitos(valor))
            return *porCodigo;
    } else if (BuscaPorCodigo(query, value)) {
        return FornecedorEncontrado(query);
    }
    if (const auto porNome = nomes.Codigo(NomeFornecedor(value)))
        return *porNome;
    BuscaPorNome(query, value);
    return FornecedorEncontrado(query);
}

QString TProdutosController::FornecedorEncontrado(const TIBQuery& query)
{
    if (!query.Active() || query.IsEmpty())
        return QString();
    return query.FieldByName(QStringLiteral("CODFORNEC")).AsString();
}

namespace {

// What the mapping of one row works with.
struct TLinhaProduto {
    TConverteProduto* Produto;
    TConverteCompProd* CompProd;
    TConversao* Consulta;
    TIBQuery* Fornecedor;  // on the destination
    TNomesFornecedores* Nomes;
};
using TLeitura = TSourceReading<TLinhaProduto>;
using P = TConverteProduto;

// The columns of PRODUTOS in the order the driver reads them, each with the
// setter (or the rule) its text goes through.
const TLeitura& Leitura()
{
    auto texto = [](const QString& coluna, void (P::*setter)(const QString&)) {
        return TLeitura::Text(coluna, &TLinhaProduto::Produto, setter);
    };
    // A price or quantity of the product or of its stock row.
    auto numero = [](const QString& coluna, auto registro, auto setter) {
        return TLeitura::Rule(
            coluna, {}, [=](TLinhaProduto& c, TSourceRow& linha) { ((c.*registro)->*setter)(Numero(linha, coluna)); });
    };
    static const TLeitura leitura({
        texto(QStringLiteral("CODIGO"), &P::SetCodProd)
            .Fits(TConverteCompProd::Colunas().Destination(&TConverteCompProd::SetCodProd)),
        texto(QStringLiteral("DESCRICAO"), &P::SetDescricao),
        texto(QStringLiteral("REFERENCIA"), &P::SetReferencia),
        TLeitura::Rule(QStringLiteral("GRUPO"), {QStringLiteral("GRUPROD.DESCRICAO")},
                       [](TLinhaProduto& c, TSourceRow& linha) {
                           const QString grupo = linha.Text(QStringLiteral("GRUPO"));
                           if (!TrimText(grupo).isEmpty())
                               c.Produto->SetCodGrupo(c.Consulta->FGrupo(grupo));
                       }),
        TLeitura::Rule(QStringLiteral("FORNECEDOR"),
                       {QStringLiteral("FORNECE.CODFORNEC"), QStringLiteral("FORNECE.NOME")},
                       [](TLinhaProduto& c, TSourceRow& linha) {
                           const QString fornecedor = TProdutosController::FornecedorPrincipal(
                               *c.Fornecedor, linha.Text(QStringLiteral("FORNECEDOR")), *c.Nomes);
                           if (!TrimText(fornecedor).isEmpty())
                               c.Produto->SetPrincipalFornecedor(fornecedor);
                           // the stock row's code, from the product's
                           c.CompProd->SetCodProd(c.Produto->CodProd());
                       }),
        numero(QStringLiteral("PRECO_CUSTO"), &TLinhaProduto::CompProd, &TConverteCompProd::SetPrecoCusto),
        numero(QStringLiteral("PRECO_CUSTO_MEDIO"), &TLinhaProduto::CompProd, &TConverteCompProd::SetPrecoMedio),
        TLeitura::Rule(QStringLiteral("UNIDADE"),
                       {TConversao::TabelaUnidades().Name + QStringLiteral(".UNIDADE"),
                        P::Colunas().Destination(&P::SetUnidEntrada), P::Colunas().Destination(&P::SetUnidSaida)},
                       [](TLinhaProduto& c, TSourceRow& linha) {
                           c.Produto->SetUnidEntrada(c.Consulta->FUnidade(linha.Text(QStringLiteral("UNIDADE"))));
                           c.Produto->SetUnidSaida(c.Produto->UnidEntrada());
                       }),
        numero(QStringLiteral("ESTOQUE_MINIMO"), &TLinhaProduto::Produto, &P::SetEstMinimo),
        numero(QStringLiteral("PRECO_VENDA"), &TLinhaProduto::Produto, &P::SetPreco),
        texto(QStringLiteral("MARCA"), &P::SetCampoLivre1),
        TLeitura::Rule(QStringLiteral("INATIVO"), {},
                       [](TLinhaProduto& c, TSourceRow& linha) {
                           c.Produto->SetAtivado(linha.Text(QStringLiteral("INATIVO")) == QLatin1String("S")
                                                     ? QStringLiteral("N")
                                                     : QStringLiteral("S"));
                       }),
    });
    return leitura;
}

}  // namespace

TTextDestinations TProdutosController::DestinosDosTextos()
{
    return Leitura().Destinations();
}

void TProdutosController::PreencheDadosProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                                TRunSpeedups& Aceleracoes)
{
    auto produto = std::make_unique<TConverteProduto>(DbDestino, ui);
    auto compProd = std::make_unique<TConverteCompProd>(DbDestino, ui);
    auto conversao = std::make_unique<TConversao>(DbDestino, ui, &Aceleracoes);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    auto qryFornecedor = std::make_unique<TIBQuery>(&DbDestino);

    produto->LimpaTabela();
    compProd->LimpaTabela();
    TNomesFornecedores& nomes = Aceleracoes.SupplierNames(DbDestino);
    TLinhaProduto contexto{produto.get(), compProd.get(), conversao.get(), qryFornecedor.get(), &nomes};
    BuscaProdutosBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(*qryBusca, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), DestinosDosTextos(),
                      QStringLiteral("Convertendo Produtos - Registro "), DbDestino, ui, [&](TSourceRow& linha) {
                          Leitura().Map(contexto, linha);
                          produto->SetCodTipoProduto(QStringLiteral("00"));
                          produto->SetTipoProd(QStringLiteral("R"));

                          linha.MapsTo(QStringLiteral("PRODUTO"), produto->CodProd());
                          linha.Write(
                              [&] {
                                  produto->ExecutaSql();
                                  compProd->ExecutaSql();
                              },
                              [&] { produto->LimpaVariavel(); });
                      });

    qryFornecedor.reset();
    qryBusca.reset();
    conversao.reset();
    compProd.reset();
    produto.reset();
}
