#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Windows punctuation and letters an ISO8859_1 destination cannot hold, and
// what the run makes of them.
inline const QString kWindowsText = QStringLiteral("Preço € café “x” ‘y’ – z — … • ™ Œuvre Šš Ž");
inline const QString kWindowsTextFitted = QStringLiteral("Preço EUR café \"x\" 'y' - z - ... * TM OEuvre Ss Z");

// One source row in a source of one default character set, and the
// destination's row the run makes of it.
struct TSourceCharacterSetCase {
    const char* CharacterSet;  // of the source: WIN1252, NONE or UTF8
    QString Insert;            // the source row
    QString Expected;          // the one row the query reads back, its columns joined by "|"
};

// Converts one table (its parameter name) from a fresh source of each case's
// character set into a fresh ISO8859_1 destination: the run succeeds, the
// query reads back the case's row, and the journal counts one fitted value
// in each of the source columns given, in that order.
void ExpectFittedFromEverySource(const QString& table, const std::vector<TSourceCharacterSetCase>& cases,
                                 const QString& query, const QStringList& fittedColumns);
