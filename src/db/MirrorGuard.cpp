/*
 * Implements the guard that decides whether an in-memory copy of a table may answer searches.
 * Check reads the system tables through the caller's query: the table's relation id, each listed
 * column's type, character set, length and collation, the collations of the distinct columns, and
 * the table's dependents and the triggers. It fills FColumns in the order of columns, and Holds
 * indexes them that way. Start takes a snapshot of the database, the transaction, its generation
 * and the table's write count. Valid compares against that snapshot on every call, and Written
 * first adds the caller's own writes. Check must run before Start, since Start reads FRelationId.
 */
#include "db/MirrorGuard.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlParams.h"
#include "db/StatementValues.h"

namespace {

constexpr int kUtf8 = 4, kIso8859_1 = 21, kWin1252 = 53;  // character set ids
constexpr int kChar = 14, kVarchar = 37;                  // field types

// One text value per name, in order, filling the statement's "?" markers; an empty list gives no
// values, which fits the trigger query that then has no markers.
TStatementValues Names(const QStringList& names)
{
    TStatementValues values;
    for (const QString& name : names)
        values.AddText(name);
    return values;
}

}  // namespace

bool TMirrorGuard::Check(TIBQuery& query, const QString& table, const QStringList& columns,
                         const QStringList& writtenTables, const QStringList& distinctColumns)
{
    // Cleared first so that a failed Check leaves neither an earlier table's columns nor a running
    // guard behind.
    FStarted = false;
    FColumns.clear();
    const TStatementValues ofTable = Names({table});
    query.SQL().SetText(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    query.Open(ofTable);
    if (query.IsEmpty())
        return false;
    // The relation id is what Start and Valid pass to TableWrites.
    FRelationId = int(query.Fields(0).AsInteger());
    // A connection speaking a code page receives every column in it: a value
    // of another set it lacks would fail the read, and a comparison the
    // server makes in the column's set could differ from one of the code
    // page's characters.
    const TConnectionCharset& speaks = query.Database()->CharacterSet();

    query.SQL().SetText(
        QStringLiteral("SELECT F.RDB$FIELD_TYPE AS TIPO, F.RDB$CHARACTER_SET_ID AS CONJUNTO, "
                       "F.RDB$CHARACTER_LENGTH AS LARGURA, COALESCE(RF.RDB$COLLATION_ID, "
                       "F.RDB$COLLATION_ID, 0) AS ORDEM FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"));
    // FColumns gets one entry per column in the order given, so the index Holds takes is the
    // position in columns.
    for (const QString& column : columns) {
        query.Open(Names({table, column}));
        if (query.IsEmpty())
            return false;
        const int type = int(query.FieldByName(QStringLiteral("TIPO")).AsInteger());
        const TColumn c{int(query.FieldByName(QStringLiteral("LARGURA")).AsInteger()),
                        int(query.FieldByName(QStringLiteral("CONJUNTO")).AsInteger())};
        // A collation id of 0 is the set's default one, and a width of zero or less leaves nothing
        // Holds could fit. On a UTF8 connection any of the three sets passes; otherwise the
        // column's set must be the connection's own.
        if ((type != kChar && type != kVarchar) || query.FieldByName(QStringLiteral("ORDEM")).AsInteger() != 0 ||
            (c.CharacterSet != kUtf8 && c.CharacterSet != kIso8859_1 && c.CharacterSet != kWin1252) || c.Width <= 0 ||
            (!speaks.IsUtf8() && unsigned(c.CharacterSet) != speaks.Id()))
            return false;
        FColumns.push_back(c);
        query.Close();
    }

    for (const QString& column : distinctColumns) {
        query.Open(Names({table, column}));
        if (query.IsEmpty())
            return false;
        const int type = int(query.FieldByName(QStringLiteral("TIPO")).AsInteger());
        // A column that is not text passes whatever its type; a text column passes only with its
        // set's default collation.
        if ((type == kChar || type == kVarchar) && query.FieldByName(QStringLiteral("ORDEM")).AsInteger() != 0)
            return false;
        query.Close();
    }

    query.SQL().SetText(
        QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_NAME = ? "
                       "AND RDB$DEPENDENT_TYPE IN (2, 5, 15, 18, 19)"));
    // A single dependent of the listed kinds refuses the mirror.
    query.Open(ofTable);
    if (query.Fields(0).AsInteger() != 0)
        return false;
    // Without a list, the triggers of every table of the database count.
    const QString tables = writtenTables.isEmpty()
                               ? QStringLiteral("RDB$RELATION_NAME IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                               : QStringLiteral("RDB$RELATION_NAME IN (%1)").arg(Markers(int(writtenTables.size())));
    // A trigger without source, or one whose source contains EXECUTE in any letter case, counts as
    // one that could write the table on its own.
    query.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE %1 AND "
                                       "(RDB$TRIGGER_SOURCE IS NULL OR UPPER(RDB$TRIGGER_SOURCE) CONTAINING 'EXECUTE')")
                            .arg(tables));
    query.Open(Names(writtenTables));
    const bool none = query.Fields(0).AsInteger() == 0;
    query.Close();
    return none;
}

void TMirrorGuard::Start(TIBQuery& query)
{
    FDatabase = query.Database();
    FTransaction = query.Transaction();
    // A generation of 0 stands for no running transaction, so a guard without one never starts.
    FGeneration = FTransaction && FTransaction->InTransaction() ? FTransaction->Generation() : 0;
    FStarted = FDatabase && FGeneration != 0;
    if (FStarted)
        FWrites = FDatabase->TableWrites(FRelationId);
}

bool TMirrorGuard::Valid()
{
    // Any of three changes ends the guard until the next Start: the transaction ended, a different
    // transaction runs (the generation differs), or the database counted writes to the table the
    // guard does not know of.
    if (FStarted && (!FTransaction->InTransaction() || FTransaction->Generation() != FGeneration ||
                     FDatabase->TableWrites(FRelationId) != FWrites))
        FStarted = false;
    return FStarted;
}

bool TMirrorGuard::Written(int rows)
{
    // The caller's rows are added before comparing, so any difference left came from elsewhere.
    // For example, with 10 writes known and 2 rows written, a database count of 12 stays valid,
    // and 13 does not.
    FWrites += quint64(rows);
    return Valid();
}

bool TMirrorGuard::Holds(int column, const QString& value) const
{
    // at() throws std::out_of_range for an index outside the columns Check kept.
    const TColumn& c = FColumns.at(size_t(column));
    // Width counts characters and is compared with UTF-16 units here; surrogates are refused
    // below, so each unit left is one character.
    if (value.size() > c.Width)
        return false;
    for (QChar ch : value) {
        const char16_t u = ch.unicode();
        // Surrogates always go to the database, and the single-byte sets hold nothing above
        // U+00FF. WIN1252 also refuses U+0080 to U+009F, because its bytes in that range stand for
        // other characters.
        if (ch.isSurrogate() || (c.CharacterSet != kUtf8 && u > 0xFF) ||
            (c.CharacterSet == kWin1252 && u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

QString TMirrorGuard::WithoutTrailingBlanks(const QString& text)
{
    // Only U+0020 is stripped, and tabs stay: "ab  " gives "ab", and "  " gives an empty string.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}
