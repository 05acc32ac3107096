#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/DatabaseError.h"

namespace Firebird {
class IAttachment;
}
class TIBTransaction;
class TIBQuery;

// A connection to one database file. A plain path is opened by the embedded
// engine in this process; "host:path" goes to a server.
class TIBDatabase {
public:
    TIBDatabase();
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

    bool Connected() const { return FAttachment != nullptr; }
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

    // Runs a statement without parameters or result in the given transaction,
    // for scripts (DDL, triggers). Starts the transaction when needed.
    void ExecuteImmediate(const QString& sql, TIBTransaction& transaction);

    // Layer internals.
    Firebird::IAttachment* Attachment() const { return FAttachment; }
    void AttachQuery(TIBQuery* q);
    void DetachQuery(TIBQuery* q);
    void AttachTransaction(TIBTransaction* t);
    void DetachTransaction(TIBTransaction* t);
    // Cursors that run in a transaction must be closed before it ends.
    void TransactionEnding(TIBTransaction* t);
    // Raises unless attached, naming the connection.
    void CheckConnected() const;

private:
    QString LoginValue(const QString& name) const;

    QString FDatabaseName;
    QStringList FParams;
    TIBTransaction* FDefaultTransaction = nullptr;
    Firebird::IAttachment* FAttachment = nullptr;
    int FDialect = 3;
    std::vector<TIBQuery*> FQueries;
    std::vector<TIBTransaction*> FTransactions;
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
// for a file of this machine ("C:\..." included).
bool IsRemoteDatabaseName(const QString& name);
