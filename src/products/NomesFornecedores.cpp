#include "products/NomesFornecedores.h"

#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

namespace {

constexpr int kUtf8 = 4, kIso8859_1 = 21, kWin1252 = 53;  // character set ids
constexpr int kChar = 14, kVarchar = 37;                  // field types

QString SemBrancosNoFim(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == u' ')
        --n;
    return texto.left(n);
}

// Tables the product conversion writes, whose triggers could reach FORNECE.
const char* const kTabelasGravadas = "'PRODUTO', 'COMPPROD', 'GRUPROD', 'UNIDADES'";

}  // namespace

void TNomesFornecedores::Carrega(TIBDatabase& destino)
{
    FCodigos.clear();
    FCarregado = false;
    if (!TConversao::LembraCodigos())
        return;
    // A failure to read the destination is the run's failure, as any other
    // statement's: it is not taken for a reason to ask the database later.
    Le(destino);
}

void TNomesFornecedores::Le(TIBDatabase& destino)
{
    TIBQuery q(&destino);
    q.SQL().SetText(QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE AS TIPO, F.RDB$CHARACTER_SET_ID AS CONJUNTO, F.RDB$CHARACTER_LENGTH AS LARGURA, "
        "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) AS ORDEM FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'FORNECE' AND RF.RDB$FIELD_NAME = 'NOME'"));
    q.Open();
    if (q.IsEmpty())
        return;
    const int tipo = int(q.FieldByName(QStringLiteral("TIPO")).AsInteger());
    FConjunto = int(q.FieldByName(QStringLiteral("CONJUNTO")).AsInteger());
    FLargura = int(q.FieldByName(QStringLiteral("LARGURA")).AsInteger());
    if ((tipo != kChar && tipo != kVarchar) || q.FieldByName(QStringLiteral("ORDEM")).AsInteger() != 0 ||
        (FConjunto != kUtf8 && FConjunto != kIso8859_1 && FConjunto != kWin1252) || FLargura <= 0)
        return;

    q.SQL().SetText(
        QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_NAME = 'FORNECE' "
                       "AND RDB$DEPENDENT_TYPE IN (2, 5, 15, 18, 19)"));
    q.Open();
    if (q.Fields(0).AsInteger() != 0)
        return;
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME IN (%1) AND "
                                   "(RDB$TRIGGER_SOURCE IS NULL OR UPPER(RDB$TRIGGER_SOURCE) CONTAINING 'EXECUTE')")
                        .arg(QLatin1String(kTabelasGravadas)));
    q.Open();
    if (q.Fields(0).AsInteger() != 0)
        return;

    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM FORNECE"));
    q.Open();
    if (q.Fields(0).AsInteger() > kMaximo)
        return;
    // In code order, as the search by name gives them: the first code of a name counts.
    q.SQL().SetText(QStringLiteral("SELECT NOME, CODFORNEC FROM FORNECE WHERE NOME IS NOT NULL ORDER BY CODFORNEC"));
    q.Open();
    QString anterior;
    for (bool primeiro = true; !q.Eof(); q.Next(), primeiro = false) {
        const QString codigo = q.Fields(1).AsString();
        // Two suppliers under one code: which comes first is the database's choice.
        if (!primeiro && codigo == anterior)
            return;
        anterior = codigo;
        const QString nome = SemBrancosNoFim(q.Fields(0).AsString());
        if (!FCodigos.contains(nome))
            FCodigos.insert(nome, codigo);
        if (FCodigos.size() > kMaximo)
            return;
    }
    q.Close();
    FTransacao = q.Transaction();
    FGeracao = FTransacao && FTransacao->InTransaction() ? FTransacao->Generation() : 0;
    FCarregado = FGeracao != 0;
}

bool TNomesFornecedores::Responde(const QString& nome) const
{
    if (!FCarregado || !FTransacao->InTransaction() || FTransacao->Generation() != FGeracao || nome.size() > FLargura)
        return false;
    for (QChar c : nome) {
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (FConjunto != kUtf8 && u > 0xFF) || (FConjunto == kWin1252 && u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

std::optional<QString> TNomesFornecedores::Codigo(const QString& nome) const
{
    if (!Responde(nome))
        return std::nullopt;
    return FCodigos.value(SemBrancosNoFim(nome));
}
