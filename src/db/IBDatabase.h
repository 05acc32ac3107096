#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/AccessSettings.h"
#include "db/DatabaseError.h"
#include "db/FbRef.h"
#include "db/TextCodec.h"

class TIBTransaction;
class TConnectionObserver;
class TStatementObserver;

// A connection to one database file. A plain path is opened by the embedded
// engine in this process; "host:path" goes to a server.
class TIBDatabase {
public:
    TIBDatabase();
    // Detaches (rolling back what was left open); never throws.
    ~TIBDatabase();
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& name) { FDatabaseName = name; }
    // Login lines "user_name=..." and "password=...".
    QStringList& Params() { return FParams; }
    const QStringList& Params() const { return FParams; }

    TIBTransaction* DefaultTransaction() const { return FDefaultTransaction; }
    void SetDefaultTransaction(TIBTransaction* transaction);

    bool Connected() const { return bool(FAttachment); }
    // true attaches (a failure raises), false detaches after rolling back
    // every transaction still started on this connection.
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    // True only when attached and the server answers an information request;
    // an attachment that fails the request is closed.
    bool TestConnected();

    // The database's own SQL dialect, read on attachment; 3 before.
    int SQLDialect() const { return FDialect; }

    // The code page to speak with a database whose default character set is
    // NONE (WIN1252, ISO8859_1 or ASCII; see TConnectionCharset::CodePage), so
    // that its columns of no character set receive one byte of that code page
    // per character, as the programs reading such a database expect. Empty,
    // the default: UTF8 with every database. Raises for a name it cannot
    // speak; takes effect on the next attachment.
    void SetCodePageForNone(const QString& name);
    const QString& CodePageForNone() const { return FCodePageForNone; }
    // True: a database that declares a code page of its own (WIN1252,
    // ISO8859_1 or ASCII) is spoken with in it, so that its texts arrive as
    // stored, without the server's transliteration to UTF8, which a reader of
    // many rows pays for on every column. Off by default; takes effect on
    // the next attachment. Texts this connection sends must fit the code page.
    void SetDeclaredCodePage(bool on) { FDeclaredCodePage = on; }
    // What the connection speaks while attached: UTF8, or the code page above
    // when the database declares no character set (or its own, see above).
    const TConnectionCharset& CharacterSet() const { return FCharacterSet; }
    // The database's default character set as it declares it (NONE when it
    // declares none), read on attachment; empty while detached.
    const QString& DefaultCharacterSet() const { return FDefaultCharacterSet; }

    // How the statements and results of this connection trade work for speed
    // and memory.
    const TAccessSettings& Settings() const { return FSettings; }
    void SetSettings(const TAccessSettings& settings) { FSettings = settings; }

    // Runs a statement without parameters or result in the given transaction,
    // for scripts (DDL, triggers). Starts the transaction when needed.
    void ExecuteImmediate(const QString& sql, TIBTransaction& transaction);

    // Told of every statement its queries run with ExecSQL once the server
    // has accepted it; nullptr: none. The caller keeps it.
    void SetStatementObserver(TStatementObserver* observer) { FStatementObserver = observer; }
    TStatementObserver* StatementObserver() const { return FStatementObserver; }

    // Raises unless attached, naming the connection.
    void CheckConnected() const;

    // Rows of the table (by its RDB$RELATION_ID) this connection has inserted,
    // updated or deleted since it attached, in every transaction, as the
    // engine counts them: triggers, procedures and statements of their own
    // making included. What a caller keeps of a table holds while this stays
    // as its own writes left it.
    quint64 TableWrites(int relationId);
    // Told by whatever runs on the attachment (a statement, a fetch, a
    // transaction's start or end, attaching and detaching): the engine's
    // counts above can change only then, so TableWrites asks the engine again
    // only after such work.
    void NoteWork() noexcept { ++FWork; }

    // Layer internals: what transactions and queries borrow of the attachment.
    // Each raises unless attached; statements are prepared in the database's dialect.
    FbRef<Firebird::ITransaction> StartTransactionHandle();
    FbRef<Firebird::IStatement> PrepareStatement(Firebird::ITransaction* transaction, const QByteArray& text);
    // The text in the connection's character set.
    FbRef<Firebird::IStatement> PrepareStatement(Firebird::ITransaction* transaction, const QString& text);
    FbRef<Firebird::IBlob> OpenBlob(Firebird::ITransaction* transaction, const ISC_QUAD& id);
    // Transactions and queries on this connection, told before it detaches
    // and when it is destroyed.
    void AddObserver(TConnectionObserver* observer);
    void RemoveObserver(TConnectionObserver* observer) noexcept;

private:
    QString LoginValue(const QString& name) const;

    QString FDatabaseName;
    QStringList FParams;
    TIBTransaction* FDefaultTransaction = nullptr;
    FbRef<Firebird::IAttachment> FAttachment;
    int FDialect = 3;
    QString FCodePageForNone;
    bool FDeclaredCodePage = false;
    TConnectionCharset FCharacterSet;
    QString FDefaultCharacterSet;
    TAccessSettings FSettings;
    std::vector<TConnectionObserver*> FObservers;
    TStatementObserver* FStatementObserver = nullptr;
    quint64 FWork = 0;
    // The engine's counts of rows written per table (RDB$RELATION_ID and
    // rows), as they stood after the work numbered FWritesWork.
    std::vector<std::pair<int, quint64>> FWrites;
    std::optional<quint64> FWritesWork;
};

// Options for creating a new database file (fixtures, sample data, tools).
struct TCreateDatabaseOptions {
    int Dialect = 3;
    QString CharacterSet = QStringLiteral("NONE");
    QString User = QStringLiteral("SYSDBA");
    QString Password;
    int PageSize = 8192;
    bool ForcedWrites = true;
};

// Creates the file (it must not exist) and detaches again.
void CreateDatabaseFile(const QString& path, const TCreateDatabaseOptions& options);

// Switches forced writes (synchronous writes) of a database nobody has attached.
void SetForcedWrites(const QString& path, const QString& user, const QString& password, bool on);

// True when the name points at a server ("host:path", "inet://..."), false
// for a file of this machine ("C:\..." included, and a name with a colon
// that reaches an existing file here: "loja:2024/ORIGEM.FDB").
bool IsRemoteDatabaseName(const QString& name);
