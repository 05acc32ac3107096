#pragma once

namespace Firebird {
class ITransaction;
}
class TIBDatabase;

// A transaction on one connection, started with the server's default parameters.
class TIBTransaction {
public:
    explicit TIBTransaction(TIBDatabase* database = nullptr);
    // Rolls back a transaction still started; never throws.
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    TIBDatabase* DefaultDatabase() const { return FDatabase; }
    void SetDefaultDatabase(TIBDatabase* database);

    bool InTransaction() const { return FHandle != nullptr; }
    bool Active() const { return InTransaction(); }
    // true starts it unless started; false rolls it back if started.
    void SetActive(bool value);

    // Attaches the connection first when it is not attached.
    void StartTransaction();
    void Commit();
    void Rollback();

    // Layer internals.
    Firebird::ITransaction* Handle() const { return FHandle; }
    // The client library ended and released the handle (a COMMIT statement ran).
    void HandleReleased();
    // The connection is going away: forget the database, roll back first.
    void DatabaseGone();

private:
    void End(bool commit);

    TIBDatabase* FDatabase = nullptr;
    Firebird::ITransaction* FHandle = nullptr;
};
