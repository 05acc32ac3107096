#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TIBDatabase;
class TIBQuery;
class TIBTransaction;

// Decides when rows of a table, read once and kept in memory, may answer a
// search in place of the database: only where the database's answer could not
// differ. A caller checks the table, reads it, starts the guard, and asks
// Valid() before every answer and Holds() of every value it looks up.
class TMirrorGuard {
public:
    // Before the table is read, in the query's transaction; false when the
    // database must keep answering:
    // - every one of columns is CHAR or VARCHAR of ISO8859_1, WIN1252 or UTF8
    //   with the set's default collation, so that equality and order are
    //   those of its bytes (blanks at the end not counting, as the server
    //   pads the shorter side), and on a connection that speaks a code page
    //   rather than UTF8, that code page;
    // - nothing the conversion does can write the table behind the caller's
    //   back: no trigger, procedure, function or package refers to it, and no
    //   trigger of writtenTables (empty: of any table) runs statements of its
    //   own making.
    // The caller bounds the rows it keeps itself, while it reads them.
    // - every one of distinctColumns, whose values the caller takes as the
    //   server returns and orders them and only tells apart, is of a type
    //   whose distinct values never compare equal: not text, or text of its
    //   set's default collation (a case- or accent-insensitive one ties them).
    bool Check(TIBQuery& query, const QString& table, const QStringList& columns, const QStringList& writtenTables,
               const QStringList& distinctColumns = {});
    // After the read: the transaction the rows were read in, and the writes
    // to the table so far.
    void Start(TIBQuery& query);
    // Still that transaction (a commit would show other programs' changes, a
    // rollback would undo rows kept), and no row of the table written since
    // but by the caller's own statements (Written). A guard found invalid
    // stays so.
    bool Valid();
    // One of the caller's own statements wrote `rows` rows of the table: false
    // (and invalid from then on) when the table saw any other write as well.
    bool Written(int rows);
    void Forget() { FStarted = false; }

    // The value fits the column (Check's index) and holds only characters
    // its set holds: any other value is the database's to compare or refuse.
    bool Holds(int column, const QString& value) const;
    // What the server compares: blanks at the end do not count.
    static QString WithoutTrailingBlanks(const QString& text);

private:
    struct TColumn {
        int Width = 0;         // characters
        int CharacterSet = 0;  // RDB$CHARACTER_SET_ID
    };

    std::vector<TColumn> FColumns;
    TIBDatabase* FDatabase = nullptr;
    const TIBTransaction* FTransaction = nullptr;
    quint64 FGeneration = 0;
    int FRelationId = -1;
    quint64 FWrites = 0;  // the table's writes the guard knows of
    bool FStarted = false;
};
