#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

#include "db/ConnectionObserver.h"
#include "db/FbRef.h"

class TIBDatabase;
class TTransactionObserver;

// A transaction on one connection, started with the server's default parameters.
class TIBTransaction : private TConnectionObserver {
public:
    explicit TIBTransaction(TIBDatabase* database = nullptr);
    // Rolls back a transaction still started; never throws.
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    TIBDatabase* DefaultDatabase() const { return FDatabase; }
    void SetDefaultDatabase(TIBDatabase* database);

    bool InTransaction() const { return bool(FHandle); }
    // Tells one started transaction from any other of the process: what a
    // caller remembers of the database holds only while this stays the same.
    quint64 Generation() const { return FGeneration; }
    bool Active() const { return InTransaction(); }
    // true starts it unless started; false rolls it back if started.
    void SetActive(bool value);

    // Attaches the connection first when it is not attached.
    void StartTransaction();
    // Both close the results still open in the transaction first; a failure
    // leaves the transaction started.
    void Commit();
    void Rollback();

    // Told after each commit of this transaction: its Commit, or a COMMIT
    // statement that ran in it. Empty: nobody is told.
    void SetCommitListener(std::function<void()> listener) { FCommitListener = std::move(listener); }

    // Layer internals.
    // The handle to pass to one call; nullptr when not started. Never kept.
    Firebird::ITransaction* Handle() const { return FHandle.Get(); }
    // A statement that ends the transaction (COMMIT) is about to run.
    void StatementEnding() noexcept;
    // The client library ended the transaction and released the handle (a
    // COMMIT statement ran, when committed).
    void HandleReleased(bool committed);
    // The queries bound to this transaction.
    void AddObserver(TTransactionObserver* observer);
    void RemoveObserver(TTransactionObserver* observer) noexcept;

private:
    void ConnectionDetaching() noexcept override;
    void ConnectionDestroyed() noexcept override;
    void End(bool commit);
    void NotifyEnding() noexcept;
    // Rolls back whatever happens: a handle the server will not roll back is released.
    void Abandon() noexcept;

    TIBDatabase* FDatabase = nullptr;
    FbRef<Firebird::ITransaction> FHandle;
    quint64 FGeneration = 0;
    std::vector<TTransactionObserver*> FObservers;
    std::function<void()> FCommitListener;
};
