// Reference-table lookups of TConversao. Every call asks the database: the
// reference tables are the only state, and a row one call adds is found by
// the next. Values in lookup conditions are written as literals; inserted
// values are bound by name.
#include <optional>

#include "db/DatabaseError.h"
#include "db/SqlLiteral.h"
#include "base/TextRules.h"
#include "base/classConversao.h"

namespace {

// Codes are text; as text '999' sorts after '1000', so a plain MAX() would
// keep answering 999 once a code has grown a digit, and the next insert
// would collide. The maximum is therefore taken among the longest codes only.
QString LongestCodesOnly(const QString& column, const QString& table)
{
    return QStringLiteral(" WHERE CHAR_LENGTH(%1) = (SELECT MAX(CHAR_LENGTH(%1)) FROM %2)").arg(column, table);
}

}  // namespace

QString TConversao::FProximoCodigo(const QString& SqlMaximo, const QString& Campo, const QString& Tabela, int Largura)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlMaximo + LongestCodesOnly(Campo, Tabela));
    QAuxiliar->Open();
    const TField& maximo = QAuxiliar->FieldByName(Campo);
    if (maximo.IsNull()) return StrZero(QStringLiteral("1"), Largura);
    return StrZero(QString::number(maximo.AsInteger() + 1), Largura);
}

std::optional<QString> TConversao::FBuscaCodigo(const QString& SqlBusca, const QString& Campo)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlBusca);
    QAuxiliar->Open();
    if (QAuxiliar->IsEmpty()) return std::nullopt;
    return QAuxiliar->FieldByName(Campo).AsString();
}

void TConversao::FInsere(const QString& SqlInsere, std::initializer_list<std::pair<QString, QString>> Valores)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlInsere);
    for (const auto& [nome, valor] : Valores) QAuxiliar->ParamByName(nome).SetAsString(valor);
    QAuxiliar->ExecSQL();
}

QString TConversao::FCidade(const QString& Cidade, const QString& Estado)
{
    const QString cidade = UpperAscii(Cidade);
    const QString estado = UpperAscii(Estado);
    auto achado =
        FBuscaCodigo(QStringLiteral("SELECT CODCIDADE FROM CIDADES WHERE CIDADE = ") + SqlLiteral::Text(cidade) +
                         QStringLiteral(" AND ESTADO = ") + SqlLiteral::Text(estado),
                     QStringLiteral("CODCIDADE"));
    // Some systems wrote Belo Horizonte as BHTE.
    if (!achado && Cidade == QLatin1String("BHTE"))
        achado = FBuscaCodigo(QStringLiteral(" SELECT CODCIDADE                      FROM CIDADES                 "
                                             "      WHERE CIDADE = 'BELO HORIZONTE' "),
                              QStringLiteral("CODCIDADE"));
    if (achado) return *achado;

    const QString codigo =
        FProximoCodigo(QStringLiteral(" SELECT MAX(CODCIDADE) AS CODCIDADE     FROM CIDADES                      "),
                       QStringLiteral("CODCIDADE"), QStringLiteral("CIDADES"), 5);
    FInsere(
        QStringLiteral(
            " INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO)                  VALUES (:CODCIDADE, :CIDADE, :ESTADO) "),
        {{QStringLiteral("CODCIDADE"), codigo},
         {QStringLiteral("CIDADE"), cidade},
         {QStringLiteral("ESTADO"), estado}});
    return codigo;
}

QString TConversao::FGrupo(const QString& Grupo)
{
    const QString descricao = UpperAscii(Grupo);
    const auto achado =
        FBuscaCodigo(QStringLiteral("SELECT CODGRUPO FROM GRUPROD WHERE DESCRICAO = ") + SqlLiteral::Text(descricao),
                     QStringLiteral("CODGRUPO"));
    if (achado) return *achado;

    const QString codigo =
        FProximoCodigo(QStringLiteral(" SELECT MAX(CODGRUPO) AS CODGRUPO    FROM GRUPROD                   "),
                       QStringLiteral("CODGRUPO"), QStringLiteral("GRUPROD"), 3);
    FInsere(
        QStringLiteral(" INSERT INTO GRUPROD (CODGRUPO, DESCRICAO)                VALUES  (:CODGRUPO, :DESCRICAO) "),
        {{QStringLiteral("CODGRUPO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    return codigo;
}

QString TConversao::FPais(const QString& Pais)
{
    const QString nome = UpperAscii(FirstChars(Pais, 60));
    const auto achado =
        FBuscaCodigo(QStringLiteral("SELECT CODPAIS FROM PAISES WHERE NOMEPAIS = ") + SqlLiteral::Text(nome),
                     QStringLiteral("CODPAIS"));
    if (achado) return *achado;

    const QString codigo =
        FProximoCodigo(QStringLiteral(" SELECT MAX(CODPAIS) AS CODPAIS    FROM PAISES                  "),
                       QStringLiteral("CODPAIS"), QStringLiteral("PAISES"), 4);
    FInsere(QStringLiteral(" INSERT INTO PAISES (CODPAIS, NOMEPAIS)                VALUES (:CODPAIS, :NOMEPAIS) "),
            {{QStringLiteral("CODPAIS"), codigo}, {QStringLiteral("NOMEPAIS"), nome}});
    return codigo;
}

QString TConversao::FClasCli(const QString& ClasCli)
{
    const QString descricao = UpperAscii(FirstChars(ClasCli, 20));
    const auto achado =
        FBuscaCodigo(QStringLiteral("SELECT CODCLASCLI FROM CLASCLI WHERE DESCRICAO = ") + SqlLiteral::Text(descricao),
                     QStringLiteral("CODCLASCLI"));
    if (achado) return *achado;

    const QString codigo =
        FProximoCodigo(QStringLiteral(" SELECT MAX(CODCLASCLI) AS CODCLASCLI    FROM CLASCLI                       "),
                       QStringLiteral("CODCLASCLI"), QStringLiteral("CLASCLI"), 3);
    FInsere(QStringLiteral(
                " INSERT INTO CLASCLI (CODCLASCLI, DESCRICAO)                 VALUES (:CODCLASCLI, :DESCRICAO) "),
            {{QStringLiteral("CODCLASCLI"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    return codigo;
}

QString TConversao::FLocalProd(const QString& LocalProd)
{
    const QString descricao = UpperAscii(FirstChars(LocalProd, 20));
    const auto achado =
        FBuscaCodigo(QStringLiteral("SELECT CODLOCAL FROM LOCALPROD WHERE DESCRICAO = ") + SqlLiteral::Text(descricao),
                     QStringLiteral("CODLOCAL"));
    if (achado) return *achado;

    const QString codigo =
        FProximoCodigo(QStringLiteral(" SELECT MAX(CODLOCAL) AS CODLOCAL       FROM LOCALPROD                    "),
                       QStringLiteral("CODLOCAL"), QStringLiteral("LOCALPROD"), 8);
    FInsere(QStringLiteral(
                " INSERT INTO LOCALPROD (CODLOCAL, DESCRICAO)                 VALUES (:CODLOCAL, :DESCRICAO)   "),
            {{QStringLiteral("CODLOCAL"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    return codigo;
}

QString TConversao::FFabricante(const QString& Fabricante)
{
    QString codigo;
    try {
        const QString descricao = FirstChars(Fabricante, 30);
        QAuxiliar->Close();
        QAuxiliar->SQL().SetText(QStringLiteral(
            "  SELECT CODFABRIC                   FROM CADFABR                    WHERE DESCRICAO = :PFABRIC    "));
        QAuxiliar->ParamByName(QStringLiteral("PFABRIC")).SetAsString(descricao);
        QAuxiliar->Open();
        const TField& achado = QAuxiliar->FieldByName(QStringLiteral("CODFABRIC"));
        if (!achado.IsNull()) return achado.AsString();
        if (Fabricante.isEmpty()) return codigo;

        codigo =
            FProximoCodigo(QStringLiteral("SELECT MAX(CODFABRIC) AS CODFABRIC   FROM CADFABR                     "),
                           QStringLiteral("CODFABRIC"), QStringLiteral("CADFABR"), 5);
        FInsere(QStringLiteral("INSERT INTO CADFABR (                           CODFABRIC, "
                               "DESCRICAO)        VALUES(                                    "
                               ":PCODFABRIC, :PFABRIC)  "),
                {{QStringLiteral("PCODFABRIC"), codigo}, {QStringLiteral("PFABRIC"), descricao}});
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    } catch (const std::exception& e) {
        Ui.ShowMessage(TMsgDlgType::mtWarning,
                       QStringLiteral("Erro ao converter Fabricante. Motivo: ") + QChar(13) + ExceptionMessage(e));
    }
    return codigo;
}

QString TConversao::FFamilia(const QString& Familia)
{
    QString codigo;
    try {
        const QString descricao = FirstChars(Familia, 30);
        QAuxiliar->Close();
        QAuxiliar->SQL().SetText(QStringLiteral(
            "  SELECT CODIGO                       FROM FAMILIA                     WHERE DESCRICAO = :DESCRICAO   "));
        QAuxiliar->ParamByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
        QAuxiliar->Open();
        const TField& achado = QAuxiliar->FieldByName(QStringLiteral("CODIGO"));
        if (!achado.IsNull()) return achado.AsString();
        if (Familia.isEmpty()) return codigo;

        codigo = FProximoCodigo(QStringLiteral("SELECT MAX(CODIGO) AS CODIGO   FROM FAMILIA               "),
                                QStringLiteral("CODIGO"), QStringLiteral("FAMILIA"), 2);
        FInsere(QStringLiteral("INSERT INTO FAMILIA (                            CODIGO,  "
                               "DESCRICAO)         VALUES(                                    "
                               ":CODIGO, :DESCRICAO)    "),
                {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    } catch (const std::exception& e) {
        Ui.ShowMessage(TMsgDlgType::mtWarning,
                       QStringLiteral("Erro ao converter Família. Motivo: ") + QChar(13) + ExceptionMessage(e));
    }
    return codigo;
}

QString TConversao::FRetornaCodClasFis(const QString& ClasFis)
{
    const QString ncm = FirstChars(TrimText(ClasFis), 8);
    const QString sqlBusca = QStringLiteral("SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM = ");
    auto achado = FBuscaCodigo(sqlBusca + SqlLiteral::Text(ClasFis), QStringLiteral("CODCLASFIS"));
    // A classification is stored with its number trimmed and cut to 8
    // characters; look for that too, or the same number would be added again
    // on every call.
    if (!achado && ncm != ClasFis)
        achado = FBuscaCodigo(sqlBusca + SqlLiteral::Text(ncm), QStringLiteral("CODCLASFIS"));
    if (achado) return *achado;

    const QString codigo = FProximoCodigo(QStringLiteral(" Select Max(CODCLASFIS) as CodClasFis From CLASFISC "),
                                          QStringLiteral("CodClasFis"), QStringLiteral("CLASFISC"), 4);
    if (codigo.size() > 4)
        throw Exception(QStringLiteral("Não há código livre para a classificação fiscal %1: "
                                       "os 9999 códigos de CLASFISC estão em uso.")
                            .arg(ClasFis));
    FInsere(QStringLiteral(" Insert Into CLASFISC (CodClasFis, CodigoNCM, CodNBM, CODNATRECEITA     "
                           ")             VALUES   (:CodClasFis, :CodigoNCM, :CodNBM, "
                           ":CODNATRECEITA )"),
            {{QStringLiteral("CodClasFis"), FirstChars(codigo, 4)},
             {QStringLiteral("CodigoNCM"), ncm},
             {QStringLiteral("CodNBM"), ncm},
             {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
    return codigo;
}

QString TConversao::FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao)
{
    const QString codigo = StrZero(CodGrupo, 3);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = :CODGRUPO"));
    QAuxiliar->ParamByName(QStringLiteral("CODGRUPO")).SetAsString(codigo);
    QAuxiliar->Open();
    if (QAuxiliar->IsEmpty()) {
        FInsere(QStringLiteral(
                    " INSERT INTO GRUPROD (CODGRUPO, DESCRICAO)          VALUES         (:CODGRUPO, :DESCRICAO)  "),
                {{QStringLiteral("CODGRUPO"), codigo},
                 {QStringLiteral("DESCRICAO"), FirstChars(UpperAscii(Descricao), 30)}});
    }
    return CodGrupo;
}

QString TConversao::FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                                  const QString& Descricao)
{
    // The subgroup is stored under the last three characters of each code,
    // so it is looked up under that key too: a longer code would otherwise
    // never be found and its second insert would collide with the first.
    const QString grupo = StrZero(LastChars(CodGrupo, 3), 3);
    const QString subgrupo = StrZero(LastChars(CodSubgrupo, 3), 3);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(
        QStringLiteral("SELECT DESCRICAO FROM SUBGRUP WHERE CODGRUPO = :CODGRUPO AND CODSUBGRUPO = :CODSUBGRUPO"));
    QAuxiliar->ParamByName(QStringLiteral("CODGRUPO")).SetAsString(grupo);
    QAuxiliar->ParamByName(QStringLiteral("CODSUBGRUPO")).SetAsString(subgrupo);
    QAuxiliar->Open();
    if (QAuxiliar->IsEmpty()) {
        FInsere(QStringLiteral(" INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO)          "
                               "VALUES         (:CODGRUPO, :CODSUBGRUPO, :DESCRICAO) "),
                {{QStringLiteral("CODGRUPO"), grupo},
                 {QStringLiteral("CODSUBGRUPO"), subgrupo},
                 {QStringLiteral("DESCRICAO"), FirstChars(UpperAscii(Descricao), 30)}});
    }
    return CodSubgrupo;
}

QString TConversao::FUnidade(const QString& VFUNID)
{
    const QString unidade = UpperAscii(FirstChars(VFUNID, 6));
    try {
        QAuxiliar->Close();
        QAuxiliar->SQL().SetText(QStringLiteral("Select UNIDADE from UNIDADES Where UNIDADE = :PUNIDADE"));
        QAuxiliar->ParamByName(QStringLiteral("PUNIDADE")).SetAsString(unidade);
        QAuxiliar->Open();
        if (QAuxiliar->IsEmpty()) {
            FInsere(QStringLiteral("Insert Into UNIDADES (UNIDADE) Values(:PUNIDADE)"),
                    {{QStringLiteral("PUNIDADE"), unidade}});
        }
    } catch (const std::exception&) {
        Ui.ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Erro ao converter Unidade."));
    }
    return unidade;
}
