#pragma once

#include <QHash>
#include <QString>

#include "db/FormatSettings.h"
#include "db/IBQuery.h"

class TIBDatabase;

// The forms the converters write a date in, read the way the server reads
// them: 'dd.mm.yyyy' (a point puts the day first) and 'yyyy.mm.dd' (four
// digits first are the year), each optionally followed by ' hh:mm:ss' when
// withTime. False for every other text, which the server may still read
// (two-digit years, month names, 'TODAY', ...): see TDateReading.
bool ReadDateLiteral(const QString& text, bool withTime, TDateTime& out);

// Whether a database reads a text as a value of its DATE type, as it reads a
// date literal written into a statement. The usual forms are answered here
// without a round trip; any other text is put to the database itself (bound
// to a CAST, which converts it as the literal is converted) and the answer is
// kept per text, so that no date the database reads is ever refused.
class TDateReading {
public:
    explicit TDateReading(TIBDatabase& database);
    TDateReading(const TDateReading&) = delete;
    TDateReading& operator=(const TDateReading&) = delete;

    // Raises only when the database fails otherwise than by refusing the text.
    bool Reads(const QString& text);
    // The statement that puts a text to the database.
    static QString Statement();

private:
    TIBDatabase& FDatabase;
    TIBQuery FQuery;
    TStatementValues FValues;
    QHash<QString, bool> FAnswers;  // of the texts put to the database
};
