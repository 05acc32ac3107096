/*
 * Converts the source GRUPO_PRODUTOS into GRUPROD and describes that conversion to the rest of the
 * program. Descricao gathers what a run checks beforehand: the source query, the destination table
 * and its insert, the text destinations, and how a source row's key is computed.
 * PreencheDadosGruposProdutos empties GRUPROD and opens the source through the run's speedups. For
 * each row it maps the two text columns into one shared record, records the row's destination key,
 * and hands the insert and the clearing to the row loop.
 */
#include "groups/GruposProdutosController.h"

#include <memory>

#include "base/RowLoop.h"
#include "base/RunSpeedups.h"
#include "base/SourceReading.h"
#include "base/SourceRow.h"
#include "groups/GrupoProduto.h"

const QString TClassPreencheDadosGruposProdutos::SqlBusca =
    QStringLiteral("SELECT CODIGO, DESCRICAO            FROM GRUPO_PRODUTOS             ");

namespace {

// What the mapping of one row works with.
struct TLinhaGrupo {
    TConverteGruposProd* Grupo;
};
using TLeitura = TSourceReading<TLinhaGrupo>;

// The columns of GRUPO_PRODUTOS in the order the driver reads them.
const TLeitura& Leitura()
{
    // Each entry reads a source column as text and passes it to the named setter of the record the
    // row context points to. The cutting to GRUPROD's widths therefore happens while reading.
    static const TLeitura leitura({
        TLeitura::Text(QStringLiteral("CODIGO"), &TLinhaGrupo::Grupo, &TConverteGruposProd::SetCodigo),
        TLeitura::Text(QStringLiteral("DESCRICAO"), &TLinhaGrupo::Grupo, &TConverteGruposProd::SetDescricao),
    });
    return leitura;
}

}  // namespace

TTextDestinations TClassPreencheDadosGruposProdutos::DestinosDosTextos()
{
    return Leitura().Destinations();
}

TConversionDriver TClassPreencheDadosGruposProdutos::Descricao()
{
    TConversionDriver d;
    d.Param = QStringLiteral("GRUPOSPRODUTOS");
    d.Name = QStringLiteral("grupos");
    d.Aliases = {QStringLiteral("gruposprodutos"), QStringLiteral("grupos_produtos"),
                 QStringLiteral("gruposdeprodutos")};
    d.CheckBox = QStringLiteral("chkGruposProdutos");
    d.Requirements.SourceTable = QStringLiteral("GRUPO_PRODUTOS");
    d.Requirements.SourceQuery = SqlBusca;
    d.Requirements.BytesPerRow = 200;  // the samples: the 800 groups a destination can hold fit in its free pages
    d.Requirements.TextDestinations = DestinosDosTextos();
    d.Requirements.DestinationTables = {TConverteGruposProd::Tabela()};
    d.Requirements.DestinationStatements = [](TIBDatabase&, ConversionUi&) {
        return QStringList{TConverteGruposProd::InsertVerificacao()};
    };
    d.Keys.DestinationTable = QStringLiteral("GRUPROD");
    d.Keys.Column = QStringLiteral("CODGRUPO");
    d.Keys.SourceColumn = QStringLiteral("CODIGO");
    d.Keys.NameColumn = QStringLiteral("DESCRICAO");
    d.Keys.One = QStringLiteral("grupo de produtos");
    d.Keys.Many = QStringLiteral("grupos de produtos");
    // Each call builds its own record and runs SetCodigo on it, so a check's key is cut and padded
    // exactly as the conversion will store it. The shared_ptr keeps that record alive as long as
    // the returned function.
    d.Keys.KeyOf = [](TIBDatabase& destino, ConversionUi& ui) -> TRowKey {
        auto grupo = std::make_shared<TConverteGruposProd>(destino, ui);
        return [grupo](const TSourceRow& linha) -> std::optional<QString> {
            grupo->SetCodigo(linha.Text(QStringLiteral("CODIGO")));
            return grupo->Codigo();
        };
    };
    return d;
}

TIBQuery& TClassPreencheDadosGruposProdutos::BuscaGruposProdutosBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes)
{
    return Aceleracoes.OpenSource(qryBusca, SqlBusca);
}

void TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                                    ConversionUi& ui, TRunSpeedups& Aceleracoes)
{
    auto conversor = std::make_unique<TConverteGruposProd>(DbDestino, ui);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);
    TLinhaGrupo contexto{conversor.get()};

    // Emptying comes first and commits on its own; the source is opened only after it.
    conversor->LimpaTabela();
    BuscaGruposProdutosBDOrigem(*qryBusca, Aceleracoes);
    PercorreRegistros(*qryBusca, QStringLiteral("GRUPO_PRODUTOS"), QStringLiteral("CODIGO"), DestinosDosTextos(),
                      QStringLiteral("Convertendo Grupos de produtos - Registro "), DbDestino, ui,
                      [&](TSourceRow& linha) {
                          Leitura().Map(contexto, linha);
                          // The key is taken after Map, so it is the code as SetCodigo cut it.
                          // This is the same form KeyOf produces for the checks.
                          linha.MapsTo(QStringLiteral("GRUPROD"), conversor->Codigo());
                          linha.Write([&] { conversor->ExecutaSql(); }, [&] { conversor->LimpaVariavel(); });
                      });

    // These explicit resets destroy the record before the source query, the opposite of the order
    // the end of the scope would use.
    conversor.reset();
    qryBusca.reset();
}
