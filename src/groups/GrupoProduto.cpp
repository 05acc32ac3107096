#include "groups/GrupoProduto.h"

#include "base/TextRules.h"

const QString TConverteGruposProd::SqlInsert = QStringLiteral(
    "INSERT INTO GRUPROD (    CODGRUPO,                DESCRICAO,               DIASESTMAXIMO,           "
    "DIASESTMINIMO)           VALUES (:pCODGRUPO,              :pDESCRICAO,             :pDIASESTMAXIMO,         "
    ":pDIASESTMINIMO) ");

const TDestinationTable& TConverteGruposProd::Tabela()
{
    static const TDestinationTable t{QStringLiteral("GRUPROD"),
                                     {{QStringLiteral("CODGRUPO"), TColumnKind::Text, 3},
                                      {QStringLiteral("DESCRICAO"), TColumnKind::Text, 30},
                                      {QStringLiteral("DIASESTMAXIMO"), TColumnKind::Integer, 0},
                                      {QStringLiteral("DIASESTMINIMO"), TColumnKind::Integer, 0}}};
    return t;
}

TConverteGruposProd::TConverteGruposProd(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

void TConverteGruposProd::SetCodigo(const QString& Value)
{
    FCodigo = StrZero(LastChars(Value, 3), 3);
}

void TConverteGruposProd::SetDescricao(const QString& Value)
{
    FDescricao = FirstChars(TrimText(Value), 30);
}

void TConverteGruposProd::LimpaVariavel()
{
    FCodigo.clear();
    FDescricao.clear();
    FDiasEstoqueMaximo = 0;
    FDiasEstoqueMinimo = 0;
}

void TConverteGruposProd::LimpaTabela()
{
    LimpaComCommit(QStringLiteral("Delete From GRUPROD"));
}

bool TConverteGruposProd::ExecutaSql()
{
    // Setting the same text again would only drop the parsed parameter names;
    // the prepared statement is reused either way.
    if (QDestino->SQL().Text() != SqlInsert)
        QDestino->SQL().SetText(SqlInsert);
    QDestino->ParamByName(QStringLiteral("pCODGRUPO")).SetAsString(FCodigo);
    QDestino->ParamByName(QStringLiteral("pDESCRICAO")).SetAsString(FDescricao);
    QDestino->ParamByName(QStringLiteral("pDIASESTMAXIMO")).SetAsInteger(FDiasEstoqueMaximo);
    QDestino->ParamByName(QStringLiteral("pDIASESTMINIMO")).SetAsInteger(FDiasEstoqueMinimo);
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}
