#include "groups/GruposProdutosController.h"

#include <memory>

#include "groups/GrupoProduto.h"

const QString TClassPreencheDadosGruposProdutos::SqlBusca =
    QStringLiteral("SELECT CODIGO, DESCRICAO            FROM GRUPO_PRODUTOS             ");

TIBQuery& TClassPreencheDadosGruposProdutos::BuscaGruposProdutosBDOrigem(TIBQuery& qryBusca)
{
    qryBusca.SQL().Clear();
    qryBusca.SQL().SetText(SqlBusca);
    qryBusca.Open();
    return qryBusca;
}

void TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                                    ConversionUi& ui)
{
    auto conversor = std::make_unique<TConverteGruposProd>(DbDestino, ui);
    auto qryBusca = std::make_unique<TIBQuery>(&DbOrigem);

    conversor->LimpaTabela();
    BuscaGruposProdutosBDOrigem(*qryBusca);
    qryBusca->Last();
    ui.SetGaugeMaxValue(qryBusca->RecordCount());
    qryBusca->First();

    const TField& codigo = qryBusca->FieldByName(QStringLiteral("CODIGO"));
    const TField& descricao = qryBusca->FieldByName(QStringLiteral("DESCRICAO"));
    const QString texto = QStringLiteral("Convertendo Grupos de produtos - Registro ");
    const QString de = QStringLiteral(" de ");
    for (int contador = 1; !qryBusca->Eof(); ++contador) {
        ui.SetLabelCaption(texto + QString::number(contador) + de + QString::number(ui.GaugeMaxValue()));
        ui.ProcessMessages();
        conversor->SetCodigo(codigo.AsString());
        conversor->SetDescricao(descricao.AsString());
        conversor->ExecutaSql();
        qryBusca->Next();
        ui.AddGaugeProgress(1);
    }

    ui.SetLabelCaption(QString());
    ui.SetGaugeProgress(0);
    ui.SetGaugeMaxValue(0);
    conversor.reset();
    qryBusca.reset();
}
