/*
 * Follows the SQL a run executes on the destination and keeps, for each keyed table, the rows its
 * INSERTs wrote, so they can later be compared with what the table holds. StatementRan, with
 * positional or named values, parses the text once (Parse caches by text) and passes the bound
 * values to Record. Record keeps SAVEPOINT and ROLLBACK TO and "DELETE FROM table" in step with
 * the row lists. Each inserted row keeps a key digest, a digest of all compared columns and the
 * offset of its values. The values are spooled through FPending into a temporary file and read
 * back by Values. Inserts that cannot be followed name their table in Unkeyed.
 */
#include "run/WrittenRowLog.h"

#include <QRegularExpression>
#include <cstring>

#include "base/classConversao.h"
#include "clients/Cliente.h"
#include "clients/ComplClientes.h"
#include "db/IBDatabase.h"
#include "groups/GrupoProduto.h"
#include "products/CompProd.h"
#include "products/Produto.h"
#include "suppliers/Fornecedor.h"

using StoredValues::TBound;
using StoredValues::TCanonical;
using StoredValues::TType;

// One statement text as Parse understood it; Record uses it for every run of that text.
struct TWrittenRowLog::TStatement {
    enum class TKind { Other, Insert, Delete, Savepoint, Rollback };
    struct TItem {
        enum class TSource { Positional, Named, Constant };
        TSource Source = TSource::Positional;
        int Index = 0;  // which marker of the text ("?" or ":NAME")
        QString Name;   // Named
        TBound Constant;
        TType Type;
    };
    TKind Kind = TKind::Other;
    int Table = -1;             // Insert and Delete of a keyed table
    QString Name;               // the savepoint
    std::vector<TItem> Items;   // one per compared column of the shape
    std::vector<int> KeyItems;  // the item of each key column, in the key's order
    // Index into the table's Shapes: the list of compared columns this INSERT fills.
    uint32_t Shape = 0;
};

namespace {

// Pending values are written to the file once they reach 1 MiB.
constexpr qsizetype kFlushAt = 1 << 20;

// Drops any qualifier before the last dot. A quoted name keeps its case, as the database does, and
// any other name is upper-cased: C."Nome" gives Nome, c.codigo gives CODIGO.
QString ColumnName(QString name)
{
    name = name.trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith(u'"') && name.endsWith(u'"') && name.size() >= 2)
        return name.mid(1, name.size() - 2);
    return name.toUpper();
}

// The list's items, split at the commas outside quotes and parentheses.
QStringList SplitItems(const QString& list)
{
    QStringList items;
    QString current;
    QChar quote;
    int depth = 0;
    for (const QChar c : list) {
        // Inside quotes only the closing quote matters. A doubled quote closes and reopens at
        // once, so "'a,b', COALESCE(x, 0), 1" splits into three items.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // An empty list gives one empty item.
    items << current.trimmed();
    return items;
}

// A constant of the statement's text: a text between quotes (a dialect-1
// database reads double quotes as a text too), NULL or a number.
std::optional<TBound> Constant(const QString& item)
{
    // 'O''Neil' becomes the text O'Neil. NULL is the default (Null) bound. A number becomes a
    // Literal. Anything else is an expression, and nullopt tells Parse to skip the column.
    TBound b;
    if (item.size() >= 2 && (item.front() == u'\'' || item.front() == u'"') && item.back() == item.front()) {
        const QString q(item.front());
        b.Kind = TBound::TKind::Text;
        b.Text = item.mid(1, item.size() - 2).replace(q + q, q);
        return b;
    }
    if (item.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return b;
    bool ok = false;
    const double v = item.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    b.Kind = TBound::TKind::Literal;
    b.Number = v;
    return b;
}

TBound FromNamed(const TParam::Value* v)
{
    TBound b;
    // A missing value, or a variant alternative not listed here, is recorded as null.
    if (!v)
        return b;
    if (const auto* s = std::get_if<QString>(v)) {
        b.Kind = TBound::TKind::Text;
        b.Text = *s;
    } else if (const auto* i = std::get_if<qint64>(v)) {
        b.Kind = TBound::TKind::Integer;
        b.Integer = *i;
    } else if (const auto* d = std::get_if<double>(v)) {
        b.Kind = TBound::TKind::Double;
        b.Number = *d;
    } else if (const auto* t = std::get_if<TParam::DateValue>(v)) {
        b.Kind = TBound::TKind::Timestamp;
        b.Number = t->Value;
    }
    return b;
}

TBound FromPositional(const TStatementValues::TValue& v)
{
    TBound b;
    switch (v.Kind) {
    case TStatementValues::TKind::Null: break;
    case TStatementValues::TKind::Text:
        b.Kind = TBound::TKind::Text;
        b.Text = v.Text;
        break;
    case TStatementValues::TKind::Number:
        // Number values are kept as literals, so FromBound rescales them from their digits.
        b.Kind = TBound::TKind::Literal;
        b.Number = v.Number;
        break;
    case TStatementValues::TKind::Double:
        b.Kind = TBound::TKind::Double;
        b.Number = v.Number;
        break;
    case TStatementValues::TKind::Integer:
        b.Kind = TBound::TKind::Integer;
        b.Integer = v.Integer;
        break;
    case TStatementValues::TKind::Timestamp:
        b.Kind = TBound::TKind::Timestamp;
        b.Number = v.Timestamp;
        break;
    }
    return b;
}

// Raw bytes in this machine's order; only Values, in this same object, reads them back.
template <class T>
void Put(QByteArray& out, const T& x)
{
    out.append(reinterpret_cast<const char*>(&x), sizeof x);
}

template <class T>
T Take(const char*& p)
{
    T x;
    std::memcpy(&x, p, sizeof x);
    p += sizeof x;
    return x;
}

}  // namespace

const std::vector<std::pair<QString, QStringList>>& TWrittenRowLog::Keys()
{
    // Built once: the converted tables plus the lookups' reference tables, with their names
    // upper-cased to match ColumnName and the schema.
    static const std::vector<std::pair<QString, QStringList>> keys = [] {
        // The tables the conversions write, and the reference tables the lookups add to.
        std::vector<TDestinationTable> tables = {TConverteCliente::Tabela(), TConverteCompClie::Tabela(),
                                                 TConverteFornece::Tabela(), TConverteGruposProd::Tabela(),
                                                 TConverteProduto::Tabela(), TConverteCompProd::Tabela()};
        for (TDestinationTable& t : TConversao::TabelasDasBuscas())
            tables.push_back(std::move(t));
        std::vector<std::pair<QString, QStringList>> out;
        for (const TDestinationTable& t : tables)
            out.emplace_back(t.Name.toUpper(), t.Key);
        return out;
    }();
    return keys;
}

TWrittenRowLog::TWrittenRowLog(TIBDatabase& destino) : FServer(destino)
{
    QStringList tables;
    for (const auto& [table, key] : Keys())
        tables << table;
    // Types are read once here, for the keyed tables only.
    FTypes = StoredValues::ReadTypes(destino, tables);
}

TWrittenRowLog::~TWrittenRowLog() = default;

QStringList TWrittenRowLog::Unkeyed() const
{
    // Sorted, so the list comes out the same on every run.
    QStringList names(FUnkeyed.begin(), FUnkeyed.end());
    names.sort();
    return names;
}

qint64 TWrittenRowLog::RowCount() const
{
    qint64 n = 0;
    // Rows left after rollbacks and DELETEs.
    for (const TTable& t : FTables)
        n += qint64(t.Rows.size());
    return n;
}

const TWrittenRowLog::TStatement& TWrittenRowLog::Parse(const QString& text)
{
    if (const auto found = FStatements.constFind(text); found != FStatements.constEnd())
        return **found;
    auto s = std::make_shared<TStatement>();
    // Stored before parsing, so an INSERT rejected below stays cached as Other and later runs of
    // the same text are passed over at once.
    FStatements.insert(text, s);
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+("?[\w$]+"?)\s*\((.*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression remove(QStringLiteral(R"(^\s*DELETE\s+FROM\s+("?[\w$]+"?)\s*;?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression savepoint(QStringLiteral(R"(^\s*SAVEPOINT\s+(\w+)\s*;?\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(
        QStringLiteral(R"(^\s*ROLLBACK\s+(?:WORK\s+)?TO\s+(?:SAVEPOINT\s+)?(\w+)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Creates a table's entry on its first mention; tables not in Keys() give -1.
    auto tableOf = [this](const QString& name) -> int {
        const QString table = ColumnName(name);
        if (const auto i = FTableIndex.constFind(table); i != FTableIndex.constEnd())
            return *i;
        for (const auto& [keyed, key] : Keys())
            if (keyed == table) {
                FTables.push_back({table, key, false, {}, {}, {}});
                FTableIndex.insert(table, int(FTables.size() - 1));
                return int(FTables.size() - 1);
            }
        return -1;
    };
    if (const auto m = savepoint.match(text); m.hasMatch()) {
        s->Kind = TStatement::TKind::Savepoint;
        s->Name = m.captured(1).toUpper();
    } else if (const auto m = rollback.match(text); m.hasMatch()) {
        s->Kind = TStatement::TKind::Rollback;
        s->Name = m.captured(1).toUpper();
    } else if (const auto m = remove.match(text); m.hasMatch()) {
        s->Kind = TStatement::TKind::Delete;
        // Only the whole-table DELETE matches; a DELETE with a WHERE is left as Other.
        s->Table = tableOf(m.captured(1));
    } else if (const auto m = insert.match(text); m.hasMatch()) {
        const QStringList columns = SplitItems(m.captured(2));
        const QStringList items = SplitItems(m.captured(3));
        const int table = tableOf(m.captured(1));
        // A table that is not keyed, or lists that do not pair up, cannot be followed.
        if (table < 0 || columns.size() != items.size()) {
            FUnkeyed.insert(ColumnName(m.captured(1)));
            return *s;
        }
        TTable& t = FTables[size_t(table)];
        const QHash<QString, TType> types = FTypes.value(t.Name);
        QStringList compared;
        int marker = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString column = ColumnName(columns[i]);
            const QString& item = items[i];
            t.Named.insert(column);
            TStatement::TItem it;
            if (item == u'?') {
                // Both "?" and ":NAME" advance the marker count before the type check, so Index
                // matches the marker's place in the text even when a column is skipped.
                it.Index = marker++;
            } else if (item.startsWith(u':')) {
                it.Source = TStatement::TItem::TSource::Named;
                it.Name = item.mid(1).trimmed();
                it.Index = marker++;  // its values may also come in the order of the markers
            } else if (const std::optional<TBound> c = Constant(item)) {
                it.Source = TStatement::TItem::TSource::Constant;
                it.Constant = *c;
            } else {
                continue;  // an expression of the destination's: not compared
            }
            const auto type = types.constFind(column);
            // Columns with no known type, or of kind Other, are not compared.
            if (type == types.constEnd() || type->Kind == TType::TKind::Other)
                continue;
            it.Type = *type;
            s->Items.push_back(std::move(it));
            compared << column;
        }
        // Every key column must be among the compared ones, or the row could not be found again;
        // KeyItems holds each key column's position in Items.
        for (const QString& k : t.Key) {
            const qsizetype at = compared.indexOf(k);
            if (at < 0) {
                FUnkeyed.insert(t.Name);
                return *s;
            }
            s->KeyItems.push_back(int(at));
        }
        s->Kind = TStatement::TKind::Insert;
        s->Table = table;
        // INSERTs that compare the same columns share one shape; for example, two texts filling
        // the same columns both get shape 0.
        auto shape = std::find(t.Shapes.begin(), t.Shapes.end(), compared);
        if (shape == t.Shapes.end())
            shape = t.Shapes.insert(t.Shapes.end(), compared);
        s->Shape = uint32_t(shape - t.Shapes.begin());
    } else if (text.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)) {
        static const QRegularExpression into(QStringLiteral(R"(^\s*INSERT\s+INTO\s+("?[\w$]+"?))"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (const auto n = into.match(text); n.hasMatch())
            FUnkeyed.insert(ColumnName(n.captured(1)));
    }
    return *s;
}

void TWrittenRowLog::StatementRan(const QString& text, const TStatementValues& values)
{
    const TStatement& s = Parse(text);
    if (s.Kind != TStatement::TKind::Insert) {
        Record(s, {});
        return;
    }
    // FRowValues is reused across calls so that it keeps its allocation.
    FRowValues.resize(s.Items.size());
    for (size_t i = 0; i < s.Items.size(); ++i) {
        const TStatement::TItem& it = s.Items[i];
        if (it.Source == TStatement::TItem::TSource::Constant)
            FRowValues[i] = it.Constant;
        else if (it.Source != TStatement::TItem::TSource::Constant && size_t(it.Index) < values.Size())
            FRowValues[i] = FromPositional(values.At(size_t(it.Index)));
        else
            FRowValues[i] = TBound();
    }
    Record(s, FRowValues);
}

void TWrittenRowLog::StatementRan(const QString& text, const QStringList& names,
                                  const std::vector<const TParam::Value*>& values)
{
    const TStatement& s = Parse(text);
    if (s.Kind != TStatement::TKind::Insert) {
        Record(s, {});
        return;
    }
    FRowValues.resize(s.Items.size());
    for (size_t i = 0; i < s.Items.size(); ++i) {
        const TStatement::TItem& it = s.Items[i];
        FRowValues[i] = TBound();
        // In this overload only constants and ":NAME" items take values, matched by name
        // regardless of case; any other item stays null.
        if (it.Source == TStatement::TItem::TSource::Constant) {
            FRowValues[i] = it.Constant;
        } else if (it.Source == TStatement::TItem::TSource::Named) {
            for (qsizetype k = 0; k < names.size() && size_t(k) < values.size(); ++k)
                if (names[k].compare(it.Name, Qt::CaseInsensitive) == 0) {
                    FRowValues[i] = FromNamed(values[size_t(k)]);
                    break;
                }
        }
    }
    Record(s, FRowValues);
}

void TWrittenRowLog::Record(const TStatement& s, const std::vector<TBound>& bound)
{
    switch (s.Kind) {
    case TStatement::TKind::Other: return;
    case TStatement::TKind::Savepoint: {
        // The row count of each table, by its index in FTables. Reusing a name replaces the
        // earlier mark.
        std::vector<size_t> sizes;
        for (const TTable& t : FTables)
            sizes.push_back(t.Rows.size());
        FSavepoints.insert(s.Name, std::move(sizes));
        return;
    }
    case TStatement::TKind::Rollback: {
        const auto mark = FSavepoints.constFind(s.Name);
        if (mark == FSavepoints.constEnd())
            return;
        for (size_t i = 0; i < FTables.size(); ++i) {
            // Tables created after the savepoint lie beyond the mark and are emptied completely.
            const size_t keep = i < mark->size() ? (*mark)[i] : 0;
            if (FTables[i].Rows.size() > keep)
                FTables[i].Rows.resize(keep);
        }
        return;
    }
    case TStatement::TKind::Delete:
        if (s.Table >= 0) {
            FTables[size_t(s.Table)].Rows.clear();
            // Emptied stays set even if rows are added afterwards.
            FTables[size_t(s.Table)].Emptied = true;
        }
        return;
    case TStatement::TKind::Insert: break;
    }
    TRow row;
    row.Shape = s.Shape;
    // FSize counts pending bytes as well, so this is where the row's values will sit once flushed.
    row.Offset = FSize;
    row.Key = StoredValues::kDigestStart;
    row.Digest = StoredValues::kDigestStart;
    auto canonical = [&](size_t i) {
        const TCanonical c = StoredValues::FromBound(bound[i], s.Items[i].Type);
        // When FromBound cannot predict the stored value, the server is asked.
        return c.Kind == TCanonical::TKind::Unknown ? FServer.Reads(bound[i], s.Items[i].Type) : c;
    };
    for (const int k : s.KeyItems)
        StoredValues::Mix(row.Key, canonical(size_t(k)));
    for (size_t i = 0; i < s.Items.size(); ++i)
        StoredValues::Mix(row.Digest, canonical(i));
    Spool(bound);
    FTables[size_t(s.Table)].Rows.push_back(row);
}

void TWrittenRowLog::Spool(const std::vector<TBound>& values)
{
    const qsizetype before = FPending.size();
    // Layout: a u16 count, then for each value a kind byte followed by, for Text, a u32 character
    // count and its UTF-16 units, or for Integer, Literal, Double and Timestamp, 8 bytes; Null has
    // nothing more.
    Put(FPending, quint16(values.size()));
    for (const TBound& v : values) {
        Put(FPending, quint8(v.Kind));
        switch (v.Kind) {
        case TBound::TKind::Null: break;
        case TBound::TKind::Text:
            Put(FPending, quint32(v.Text.size()));
            FPending.append(reinterpret_cast<const char*>(v.Text.constData()),
                            v.Text.size() * qsizetype(sizeof(QChar)));
            break;
        case TBound::TKind::Integer: Put(FPending, v.Integer); break;
        case TBound::TKind::Literal:
        case TBound::TKind::Double:
        case TBound::TKind::Timestamp: Put(FPending, v.Number); break;
        }
    }
    // Counts only the bytes this row added.
    FSize += FPending.size() - before;
    if (FPending.size() >= kFlushAt)
        Flush();
}

void TWrittenRowLog::Flush()
{
    if (FPending.isEmpty())
        return;
    // The file is opened on the first flush. Only the first error is kept in FError.
    if (!FFile.isOpen() && FError.isEmpty() && !FFile.open())
        FError = QStringLiteral("o arquivo temporário da conferência não pôde ser criado: ") + FFile.errorString();
    // The seek to the end is needed because Values moves the position to read.
    if (FFile.isOpen() && FFile.seek(FFile.size()) && FFile.write(FPending) != FPending.size() && FError.isEmpty())
        FError = QStringLiteral("o arquivo temporário da conferência não pôde ser gravado: ") + FFile.errorString();
    FPending.clear();
}

std::vector<TBound> TWrittenRowLog::Values(const TRow& row)
{
    // Flushes first so that the row's bytes are in the file.
    Flush();
    std::vector<TBound> values;
    if (!FFile.isOpen() || !FFile.seek(row.Offset))
        return values;
    // Example: values (Text "AB", Integer 7) take 2 + (1+4+4) + (1+8) = 20 bytes. A short read
    // returns the values read so far.
    QByteArray head = FFile.read(2);
    if (head.size() != 2)
        return values;
    const char* p = head.constData();
    const quint16 n = Take<quint16>(p);
    for (quint16 i = 0; i < n; ++i) {
        TBound v;
        const QByteArray kind = FFile.read(1);
        if (kind.size() != 1)
            break;
        v.Kind = TBound::TKind(quint8(kind[0]));
        QByteArray data;
        switch (v.Kind) {
        case TBound::TKind::Null: break;
        case TBound::TKind::Text: {
            data = FFile.read(4);
            if (data.size() != 4)
                return values;
            p = data.constData();
            const quint32 chars = Take<quint32>(p);
            data = FFile.read(qint64(chars) * qint64(sizeof(QChar)));
            v.Text = QString(reinterpret_cast<const QChar*>(data.constData()), data.size() / qsizetype(sizeof(QChar)));
            break;
        }
        case TBound::TKind::Integer:
            data = FFile.read(8);
            p = data.constData();
            if (data.size() == 8)
                v.Integer = Take<qint64>(p);
            break;
        default:
            data = FFile.read(8);
            p = data.constData();
            if (data.size() == 8)
                v.Number = Take<double>(p);
            break;
        }
        values.push_back(std::move(v));
    }
    return values;
}
