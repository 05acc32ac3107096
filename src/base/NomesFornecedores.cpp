#include "base/NomesFornecedores.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"

void TNomesFornecedores::Carrega(TIBDatabase& destino, const QStringList& tabelasGravadas)
{
    Esquece();
    Le(destino, tabelasGravadas);
}

void TNomesFornecedores::Esquece()
{
    FCodigos.clear();
    FGuarda.Forget();
    FExistentes.clear();
    FGuardaCodigos.Forget();
}

void TNomesFornecedores::Le(TIBDatabase& destino, const QStringList& tabelasGravadas)
{
    TIBQuery q(&destino);
    // The code's collation counts as much as the name's: two codes it ties
    // would make the first code of a name the database's choice.
    const bool nomes = FGuarda.Check(q, QStringLiteral("FORNECE"), {QStringLiteral("NOME")}, tabelasGravadas,
                                     {QStringLiteral("CODFORNEC")});
    const bool codigos =
        FGuardaCodigos.Check(q, QStringLiteral("FORNECE"), {QStringLiteral("CODFORNEC")}, tabelasGravadas);
    if (!nomes && !codigos)
        return;
    // In code order, as the search by name gives them: the first code of a name counts.
    q.SQL().SetText(QStringLiteral("SELECT NOME, CODFORNEC FROM FORNECE ORDER BY CODFORNEC"));
    q.Open();
    QString anterior;
    int linhas = 0;
    for (; !q.Eof(); q.Next()) {
        if (++linhas > kMaximo)
            return;
        const QString codigo = q.Fields(1).AsString();
        const QString chave = TMirrorGuard::WithoutTrailingBlanks(codigo);
        // Two suppliers under one code: which one a search gives first is the database's choice.
        if (linhas > 1 && chave == anterior)
            return;
        anterior = chave;
        if (codigos && !q.Fields(1).IsNull())
            FExistentes.insert(chave, codigo);
        if (nomes && !q.Fields(0).IsNull()) {
            const QString nome = TMirrorGuard::WithoutTrailingBlanks(q.Fields(0).AsString());
            if (!FCodigos.contains(nome))
                FCodigos.insert(nome, codigo);
        }
    }
    q.Close();
    if (nomes)
        FGuarda.Start(q);
    if (codigos)
        FGuardaCodigos.Start(q);
}

std::optional<QString> TNomesFornecedores::Codigo(const QString& nome)
{
    if (!FGuarda.Valid() || !FGuarda.Holds(0, nome))
        return std::nullopt;
    return FCodigos.value(TMirrorGuard::WithoutTrailingBlanks(nome));
}

std::optional<QString> TNomesFornecedores::PorCodigo(const QString& codigo)
{
    if (!FGuardaCodigos.Valid() || !FGuardaCodigos.Holds(0, codigo))
        return std::nullopt;
    return FExistentes.value(TMirrorGuard::WithoutTrailingBlanks(codigo));
}
