#include "clients/ComplClientes.h"

#include "base/TextRules.h"
#include "db/FormatSettings.h"

const QString TConverteCompClie::SqlInsert = QStringLiteral(
    "INSERT INTO COMPCLIE (             CODCLIENTE,               REFCOMERCIAIS,            REFBANCARIAS,             "
    "USUARIO,                  DATA_LIB,                 ENDERECONFE,              NUMERONFE,                "
    "COMPLEMENTONFE)  VALUES (:PCODCLIENTE,             :PREFCOMERCIAIS,          :PREFBANCARIAS,           "
    ":PUSUARIO,                :PDATA_LIB,               :PENDERECONFE,            :PNUMERONFE,              "
    ":PCOMPLEMENTONFE) ");

const TDestinationTable& TConverteCompClie::Tabela()
{
    static const TDestinationTable t{QStringLiteral("COMPCLIE"),
                                     {{QStringLiteral("CODCLIENTE"), TColumnKind::Text, 8},
                                      {QStringLiteral("REFCOMERCIAIS"), TColumnKind::Text, 0},
                                      {QStringLiteral("REFBANCARIAS"), TColumnKind::Text, 0},
                                      {QStringLiteral("USUARIO"), TColumnKind::Text, 10},
                                      {QStringLiteral("DATA_LIB"), TColumnKind::Date, 0},
                                      {QStringLiteral("ENDERECONFE"), TColumnKind::Text, 60},
                                      {QStringLiteral("NUMERONFE"), TColumnKind::Text, 5},
                                      {QStringLiteral("COMPLEMENTONFE"), TColumnKind::Text, 60}}};
    return t;
}

TConverteCompClie::TConverteCompClie(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

void TConverteCompClie::SetCodcliente(const QString& Value)
{
    FCodcliente = StrZero(FirstChars(TrimText(Value), 8), 8);
}

void TConverteCompClie::SetRefComerciais(const QString& Value)
{
    FRefComerciais = Value;
}

void TConverteCompClie::SetRefBancarias(const QString& Value)
{
    FRefBancarias = Value;
}

void TConverteCompClie::SetUsuario(const QString& Value)
{
    FUsuario = FirstChars(Value, 10);
}

void TConverteCompClie::SetData_lib(const QString& Value)
{
    FData_lib = FirstChars(Value, 10);
}

void TConverteCompClie::SetEnderecoNfe(const QString& Value)
{
    FEnderecoNfe = FirstChars(Value, 60);
}

void TConverteCompClie::SetNumeroNfe(const QString& Value)
{
    FNumeroNfe = FirstChars(Value, 5);
}

void TConverteCompClie::SetComplementoNfe(const QString& Value)
{
    FComplementoNfe = FirstChars(Value, 60);
}

void TConverteCompClie::LimpaVariavel()
{
    FCodcliente.clear();
    FRefComerciais.clear();
    FRefBancarias.clear();
    FUsuario.clear();
    FData_lib = QStringLiteral("01/01/1900");
    FEnderecoNfe.clear();
    FNumeroNfe.clear();
    FComplementoNfe.clear();
}

void TConverteCompClie::LimpaTabela()
{
    LimpaComCommit(QStringLiteral("Delete from COMPCLIE"));
}

bool TConverteCompClie::ExecutaSql()
{
    if (QDestino->SQL().Text() != SqlInsert)
        QDestino->SQL().SetText(SqlInsert);
    QDestino->ParamByName(QStringLiteral("PCODCLIENTE")).SetAsString(FCodcliente);
    QDestino->ParamByName(QStringLiteral("PREFCOMERCIAIS")).SetAsString(FRefComerciais);
    QDestino->ParamByName(QStringLiteral("PREFBANCARIAS")).SetAsString(FRefBancarias);
    QDestino->ParamByName(QStringLiteral("PUSUARIO")).SetAsString(FUsuario);
    QDestino->ParamByName(QStringLiteral("PENDERECONFE")).SetAsString(FEnderecoNfe);
    QDestino->ParamByName(QStringLiteral("PCOMPLEMENTONFE")).SetAsString(FComplementoNfe);
    QDestino->ParamByName(QStringLiteral("PNUMERONFE")).SetAsString(FNumeroNfe);
    QDestino->ParamByName(QStringLiteral("PDATA_LIB")).SetAsDate(StrToDate(FData_lib));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}
