#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

// The password the fixtures create and attach with (embedded attachments do not check it).
inline const QString kTestPassword = QStringLiteral("plumcider");

// Fresh source (ORIGEM.FDB, dialect 3, WIN1252) and destination (VANTORO.FB,
// dialect 1, ISO8859_1) files in a temporary folder of their own, copied from
// templates built once per test process from the project's schemas. The two
// connections are set up like the main window's (the destination speaks
// WIN1252 with a destination of no character set), but not attached.
class TestDatabases {
    QTemporaryDir FDir;  // first: it outlives the connections below

public:
    // The default character sets of the source (WIN1252, NONE, UTF8) and of
    // the destination (ISO8859_1, the Vantoro one, or NONE).
    explicit TestDatabases(const QString& sourceCharacterSet = QStringLiteral("WIN1252"),
                           const QString& destinationCharacterSet = QStringLiteral("ISO8859_1"));
    ~TestDatabases();

    QString Folder() const { return FDir.path(); }
    QString SourcePath;
    QString DestPath;

    TIBDatabase Origem;
    TIBTransaction TransacaoOrigem;
    TIBDatabase Vantoro;
    TIBTransaction TransacaoVantoro;

    // Runs one statement in a transaction of its own and commits it.
    static void Exec(TIBDatabase& db, const QString& sql);
    // The first column of every row, as text, read in a transaction of its own.
    static QStringList Column(TIBDatabase& db, const QString& sql);
    // Every row, its columns' values joined by "|" (NULL as <null>; numbers
    // and dates in the program's regional text: decimal comma, dd/mm/yyyy),
    // read in a transaction of its own.
    static QStringList Rows(TIBDatabase& db, const QString& sql);
    static QString Scalar(TIBDatabase& db, const QString& sql);
    static int Count(TIBDatabase& db, const QString& table);
};

// A new, empty database file of the given dialect and character set.
QString CreateEmptyDatabase(const QString& folder, const QString& name, int dialect, const QString& charset);

// Readable QString values in assertion messages.
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
