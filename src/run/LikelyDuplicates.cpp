/*
 * After a run, lists rows of the reference tables in NamedTables() whose folded name and scope
 * match a row the run created. Created() records codes per listed table and ignores other tables.
 * Find() reads each recorded table in its own transaction and groups its rows by folded name and
 * scope. A group is reported only when it holds a created row and at least two rows. A table that
 * cannot be read adds a line to Errors, and the other tables are still read.
 */
#include "run/LikelyDuplicates.h"

#include <algorithm>
#include <map>

#include "base/TextRules.h"
#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

namespace {

// Where a reference table keeps what the lookups create: its code (a
// subgroup's is its group's and its own, as the lookup reports it), the name
// compared, and the column that must be equal too.
struct TNamedTable {
    QString Table;
    QStringList CodeColumns;  // joined with "/"
    QString NameColumn;
    QString ScopeColumn;
    QString ScopeLabel;
};

TNamedTable FromLookup(const TTabelaReferencia& t, const QString& scopeLabel = QString())
{
    // The first key column is the compared name and a second one the scope; with a single key,
    // both ScopeColumn and ScopeLabel stay empty. Chaves must not be empty.
    return {t.Tabela,
            {t.Codigo.Name},
            t.Chaves.at(0).Name,
            t.Chaves.size() > 1 ? t.Chaves.at(1).Name : QString(),
            t.Chaves.size() > 1 ? scopeLabel : QString()};
}

const std::vector<TNamedTable>& NamedTables()
{
    // Built on the first call and kept, so the pointers NamedTable() returns stay valid.
    static const std::vector<TNamedTable> tables = {
        FromLookup(TConversao::TabelaCidades(), QStringLiteral("UF")),
        FromLookup(TConversao::TabelaGrupos()),
        FromLookup(TConversao::TabelaPaises()),
        FromLookup(TConversao::TabelaClassesCliente()),
        FromLookup(TConversao::TabelaLocais()),
        {QStringLiteral("SUBGRUP"),
         {QStringLiteral("CODGRUPO"), QStringLiteral("CODSUBGRUPO")},
         QStringLiteral("DESCRICAO"),
         QStringLiteral("CODGRUPO"),
         QStringLiteral("grupo")},
        {QStringLiteral("CADFABR"), {QStringLiteral("CODFABRIC")}, QStringLiteral("DESCRICAO"), {}, {}},
        {QStringLiteral("FAMILIA"), {QStringLiteral("CODIGO")}, QStringLiteral("DESCRICAO"), {}, {}},
        {QStringLiteral("UNIDADES"), {QStringLiteral("UNIDADE")}, QStringLiteral("UNIDADE"), {}, {}},
    };
    return tables;
}

const TNamedTable* NamedTable(const QString& table)
{
    // The name must match exactly; nullptr for an unlisted table is what makes Created() ignore
    // it.
    for (const TNamedTable& t : NamedTables())
        if (t.Table == table)
            return &t;
    return nullptr;
}

std::vector<TLikelyDuplicates::TGroup> ReadTable(TIBDatabase& destination, const TNamedTable& t,
                                                 const std::set<QString>& created)
{
    // The loop reads by position: codes first, the name at index codes, the scope at codes + 1.
    QStringList columns = t.CodeColumns;
    columns << t.NameColumn;
    if (!t.ScopeColumn.isEmpty())
        columns << t.ScopeColumn;
    TIBTransaction transaction(&destination);
    TIBQuery q(&destination);
    q.SetTransaction(&transaction);
    q.SQL().SetText(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    t.Table);
    q.Open();
    // Rows by folded name and scope; in the order the table gives them.
    std::map<std::pair<QString, QString>, std::vector<TLikelyDuplicates::TRow>> byName;
    std::vector<std::pair<QString, QString>> keysOfCreated;
    const int codes = int(t.CodeColumns.size());
    for (; !q.Eof(); q.Next()) {
        QStringList code;
        for (int i = 0; i < codes; ++i)
            code << q.Fields(i).AsString();
        // A SUBGRUP row with CODGRUPO 3 and CODSUBGRUPO 12 gets the code "3/12".
        TLikelyDuplicates::TRow row{code.join(u'/'), q.Fields(codes).AsString(), false};
        const QString folded = TLikelyDuplicates::Fold(row.Name);
        // Rows whose folded name is empty are never grouped.
        if (folded.isEmpty())
            continue;
        const std::pair<QString, QString> key{
            folded, t.ScopeColumn.isEmpty() ? QString() : TLikelyDuplicates::Fold(q.Fields(codes + 1).AsString())};
        // Matching is on the code string, so codes given to Created() must be joined the same way
        // ("3/12").
        row.Created = created.count(row.Code) > 0;
        if (row.Created)
            keysOfCreated.push_back(key);
        byName[key].push_back(std::move(row));
    }
    q.Close();
    transaction.Commit();

    std::vector<TLikelyDuplicates::TGroup> groups;
    std::set<std::pair<QString, QString>> listed;
    // Only keys holding a created row are looked at, in read order; listed keeps a key with
    // several created rows from being reported twice.
    for (const auto& key : keysOfCreated) {
        std::vector<TLikelyDuplicates::TRow>& rows = byName[key];
        if (rows.size() < 2 || !listed.insert(key).second)
            continue;
        // Codes compare as strings, so "10" comes before "9"; ties keep the table's order.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Code < b.Code; });
        groups.push_back({t.Table, key.first, t.ScopeLabel, key.second, std::move(rows)});
    }
    return groups;
}

}  // namespace

QString TLikelyDuplicates::Fold(const QString& name)
{
    return TrimText(UpperWithoutAccents(name));
}

void TLikelyDuplicates::Created(const QString& table, const QString& code)
{
    if (!NamedTable(table))
        return;
    // A vector keeps tables in the order of their first created code; the set stores a repeated
    // code once.
    auto it = std::find_if(FCreated.begin(), FCreated.end(), [&](const auto& t) { return t.first == table; });
    if (it == FCreated.end())
        it = FCreated.insert(FCreated.end(), {table, {}});
    it->second.insert(code);
}

TLikelyDuplicates::TResult TLikelyDuplicates::Find(TIBDatabase& destination) const
{
    TResult result;
    for (const auto& [table, codes] : FCreated) {
        try {
            // NamedTable() cannot be null here, since Created() stores only listed tables.
            std::vector<TGroup> groups = ReadTable(destination, *NamedTable(table), codes);
            std::move(groups.begin(), groups.end(), std::back_inserter(result.Groups));
        } catch (const std::exception& e) {
            // A failure in one table is recorded under its name, and the loop goes on to the next
            // table.
            result.Errors << table + QStringLiteral(": ") + ExceptionMessage(e);
        }
    }
    return result;
}
