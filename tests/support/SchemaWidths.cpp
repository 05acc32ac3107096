/*
 * Checks a converter's destination table description against the live schema. The schema query
 * reads each column's name and character length, and the loop then expects each described column
 * to exist and each sized text column to fit.
 */
#include "support/SchemaWidths.h"

#include <gtest/gtest.h>
#include <map>

#include "support/Fixtures.h"

int ExpectFitsTheDestinationSchema(TIBDatabase& destino, const TDestinationTable& table)
{
    SCOPED_TRACE(table.Name.toStdString());
    // Name and length in characters of every column; -1 for a column of no length.
    std::map<QString, int> lengths;
    // Each row reads "NAME|length", for example "NOME|60", with -1 for a column of no character
    // length. The upper-cased table name is written into the text as a literal.
    for (const QString& row : TestDatabases::Column(
             destino, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) || '|' || COALESCE(F.RDB$CHARACTER_LENGTH, -1) "
                                     "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                     "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%1'")
                          .arg(table.Name.toUpper())))
        lengths[row.section(u'|', 0, 0)] = row.section(u'|', 1).toInt();
    EXPECT_FALSE(lengths.empty()) << "no such table";
    int checked = 0;
    for (const TDestinationColumn& c : table.Columns) {
        SCOPED_TRACE(c.Name.toStdString());
        const auto length = lengths.find(c.Name.toUpper());
        if (length == lengths.end()) {
            ADD_FAILURE() << "no such column";
            continue;
        }
        // Only text columns with a positive width are compared, so a -1 length fails any positive
        // width.
        if (c.Kind == TColumnKind::Text && c.Width > 0) {
            EXPECT_LE(c.Width, length->second);
        }
        // Columns missing from the schema are not counted, but a column whose width check fails
        // still is.
        ++checked;
    }
    return checked;
}
