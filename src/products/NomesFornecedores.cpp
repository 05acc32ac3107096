#include "products/NomesFornecedores.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"

void TNomesFornecedores::Carrega(TIBDatabase& destino)
{
    FCodigos.clear();
    FGuarda.Forget();
    if (!destino.Settings().ReferenceCopies)
        return;
    // A failure to read the destination is the run's failure, as any other
    // statement's: it is not taken for a reason to ask the database later.
    Le(destino);
}

void TNomesFornecedores::Le(TIBDatabase& destino)
{
    TIBQuery q(&destino);
    // The code's collation counts as much as the name's: two codes it ties
    // would make the first code of a name the database's choice.
    if (!FGuarda.Check(q, QStringLiteral("FORNECE"), {QStringLiteral("NOME")}, destino.Settings().WrittenTables,
                       {QStringLiteral("CODFORNEC")}))
        return;
    // In code order, as the search by name gives them: the first code of a name counts.
    q.SQL().SetText(QStringLiteral("SELECT NOME, CODFORNEC FROM FORNECE WHERE NOME IS NOT NULL ORDER BY CODFORNEC"));
    q.Open();
    QString anterior;
    int linhas = 0;
    for (bool primeiro = true; !q.Eof(); q.Next(), primeiro = false) {
        if (++linhas > kMaximo)
            return;
        const QString codigo = q.Fields(1).AsString();
        // Two suppliers under one code: which comes first is the database's choice.
        if (!primeiro && codigo == anterior)
            return;
        anterior = codigo;
        const QString nome = TMirrorGuard::WithoutTrailingBlanks(q.Fields(0).AsString());
        if (!FCodigos.contains(nome))
            FCodigos.insert(nome, codigo);
    }
    q.Close();
    FGuarda.Start(q);
}

std::optional<QString> TNomesFornecedores::Codigo(const QString& nome)
{
    if (!FGuarda.Valid() || !FGuarda.Holds(0, nome))
        return std::nullopt;
    return FCodigos.value(TMirrorGuard::WithoutTrailingBlanks(nome));
}
