#include "base/RunSpeedups.h"

#include <algorithm>
#include <utility>

#include "base/classConversao.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

namespace {

// The transaction a copy read now belongs to; 0 outside of one, which no copy keeps.
quint64 GenerationOf(const TIBTransaction* transacao)
{
    return transacao && transacao->InTransaction() ? transacao->Generation() : 0;
}

}  // namespace

TSpeedupSettings TSpeedupSettings::WithoutSpeedups()
{
    TSpeedupSettings s;
    s.RowMemoryBytes = 0;
    s.ReferenceCopies = false;
    s.ReadSourceOnce = false;
    return s;
}

TRunSpeedups::TRunSpeedups(const TSpeedupSettings& settings, QStringList writtenTables)
    : FSettings(settings), FWrittenTables(std::move(writtenTables))
{
}

TEspelhoReferencia* TRunSpeedups::ReferenceTable(TIBDatabase& destino, TIBTransaction* transacao,
                                                 const TTabelaReferencia& tabela)
{
    if (!FSettings.ReferenceCopies)
        return nullptr;
    TReferenceTableRead& lido = FReferenceTables[tabela.Tabela];
    // Once per transaction: a table the database must answer for is not read again for every lookup.
    if (GenerationOf(transacao) == 0 || GenerationOf(transacao) != lido.Transacao) {
        lido.Espelho.Carrega(destino, transacao, tabela, FWrittenTables);
        lido.Transacao = GenerationOf(transacao);
    }
    return &lido.Espelho;
}

std::optional<bool> TRunSpeedups::HasUnit(TIBDatabase& destino, TIBTransaction* transacao, const QString& unidade)
{
    if (!FSettings.ReferenceCopies)
        return std::nullopt;
    const quint64 geracao = GenerationOf(transacao);
    // Once per transaction: a table the database must answer for is not read again for every lookup.
    if (geracao == 0 || geracao != FUnits.Transacao) {
        FUnits.Guarda.Forget();
        FUnits.Unidades.clear();
        FUnits.Transacao = geracao;
        TIBQuery q(&destino);
        q.SetTransaction(transacao);
        if (FUnits.Guarda.Check(q, QStringLiteral("UNIDADES"), {QStringLiteral("UNIDADE")}, FWrittenTables)) {
            q.SQL().SetText(QStringLiteral("SELECT UNIDADE FROM UNIDADES WHERE UNIDADE IS NOT NULL"));
            q.Open();
            int linhas = 0;
            for (; !q.Eof() && ++linhas <= TEspelhoReferencia::kMaximo; q.Next())
                FUnits.Unidades.insert(TMirrorGuard::WithoutTrailingBlanks(q.Fields(0).AsString()));
            const bool inteira = q.Eof();
            q.Close();
            if (inteira)
                FUnits.Guarda.Start(q);
            else
                FUnits.Unidades.clear();
        }
        FUnits.Transacao = GenerationOf(transacao);
    }
    if (!FUnits.Guarda.Valid() || !FUnits.Guarda.Holds(0, unidade))
        return std::nullopt;
    return FUnits.Unidades.contains(TMirrorGuard::WithoutTrailingBlanks(unidade));
}

void TRunSpeedups::UnitInserted(const QString& unidade)
{
    // Only the lookups' own inserts may have written the table since it was read.
    if (FUnits.Guarda.Written(1))
        FUnits.Unidades.insert(TMirrorGuard::WithoutTrailingBlanks(unidade));
}

void TRunSpeedups::ForgetUnits()
{
    FUnits.Guarda.Forget();
}

TNomesFornecedores& TRunSpeedups::SupplierNames(TIBDatabase& destino)
{
    // A failure to read the destination is the run's failure, as any other
    // statement's: it is not taken for a reason to ask the database later.
    if (FSettings.ReferenceCopies)
        FSupplierNames.Carrega(destino, FWrittenTables);
    else
        FSupplierNames.Esquece();
    return FSupplierNames;
}

TIBQuery& TRunSpeedups::OpenSource(TIBQuery& query, const QString& sql)
{
    query.SQL().Clear();
    query.SQL().SetText(sql);
    const auto kept = std::find_if(FSourceRows.begin(), FSourceRows.end(),
                                   [&](const TReadResult& r) { return r.Statement == query.SQL().Text(); });
    if (kept == FSourceRows.end()) {
        query.Open();
        return query;
    }
    // Taken once: rows of a transaction that has ended since are read again.
    TReadResult rows = std::move(*kept);
    FSourceRows.erase(kept);
    query.Open(std::move(rows));
    return query;
}

void TRunSpeedups::KeepSource(TIBQuery& query)
{
    if (!FSettings.ReadSourceOnce)
        return;
    std::optional<TReadResult> rows = query.TakeResult();
    if (!rows)
        return;
    FSourceRows.erase(std::remove_if(FSourceRows.begin(), FSourceRows.end(),
                                     [&](const TReadResult& r) { return r.Statement == rows->Statement; }),
                      FSourceRows.end());
    FSourceRows.push_back(std::move(*rows));
}
