/*
 * Keeps one transaction handle on a connection. StartTransaction attaches the connection if needed
 * and stamps the new handle with a process-wide generation number. Commit and Rollback both go
 * through End, which tells every bound observer that the transaction is ending before the server
 * call, then calls the commit listener after a commit that succeeded. The transaction observes its
 * connection, so a detach or destruction rolls it back through Abandon. While bound, it registers
 * itself as the connection's default transaction if the connection has none.
 */
#include "db/IBTransaction.h"

#include <algorithm>

#include "db/FaultPoint.h"
#include "db/Firebird.h"
#include "db/IBDatabase.h"
#include "db/TransactionObserver.h"

using namespace Firebird;

TIBTransaction::TIBTransaction(TIBDatabase* database)
{
    SetDefaultDatabase(database);
}

TIBTransaction::~TIBTransaction()
{
    // Rolling back first means observers hear TransactionEnding before TransactionDestroyed.
    Abandon();
    // Iterates a copy because an observer may call RemoveObserver while being told, which would
    // invalidate iterators into FObservers.
    for (TTransactionObserver* o : std::vector<TTransactionObserver*>(FObservers))
        o->TransactionDestroyed();
    if (FDatabase) {
        if (FDatabase->DefaultTransaction() == this)
            FDatabase->SetDefaultTransaction(nullptr);
        FDatabase->RemoveObserver(this);
    }
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database)
{
    if (database == FDatabase)
        return;
    // A started handle belongs to the current connection, so rebinding is refused until it ends.
    if (FHandle)
        throw EDatabaseError(QStringLiteral("Não é possível trocar o banco de dados de uma transação ativa."));
    if (FDatabase) {
        if (FDatabase->DefaultTransaction() == this)
            FDatabase->SetDefaultTransaction(nullptr);
        FDatabase->RemoveObserver(this);
    }
    FDatabase = database;
    if (FDatabase) {
        FDatabase->AddObserver(this);
        // An existing default transaction of the connection is left in place.
        if (!FDatabase->DefaultTransaction())
            FDatabase->SetDefaultTransaction(this);
    }
}

void TIBTransaction::SetActive(bool value)
{
    if (value && !FHandle)
        StartTransaction();
    else if (!value && FHandle)
        Rollback();
}

void TIBTransaction::StartTransaction()
{
    if (FHandle)
        throw EDatabaseError(QStringLiteral("A transação já está ativa."));
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("A transação não tem banco de dados."));
    if (!FDatabase->Connected())
        FDatabase->Open();
    FHandle = FDatabase->StartTransactionHandle();
    // Shared by every transaction and pre-incremented, so the first start gets 1 and 0 means never
    // started; each start, even of the same object, gets a new value.
    static quint64 started = 0;
    FGeneration = ++started;
}

void TIBTransaction::Commit()
{
    FaultPoint::Hit([] { return QStringLiteral("Commit"); });
    End(true);
}

void TIBTransaction::Rollback()
{
    End(false);
}

void TIBTransaction::End(bool commit)
{
    if (!FHandle)
        throw EDatabaseError(QStringLiteral("A transação não está ativa."));
    // Observers are told before the server call, so their results are closed even if the commit
    // then throws and the handle stays started.
    NotifyEnding();
    if (FDatabase)
        FDatabase->NoteWork();
    fb::Guard([&] {
        fb::Status status;
        if (commit)
            FHandle.Commit(status);
        else
            FHandle.Rollback(status);
    });
    // Only reached when the commit did not throw.
    if (commit && FCommitListener)
        FCommitListener();
}

void TIBTransaction::StatementEnding() noexcept
{
    NotifyEnding();
}

void TIBTransaction::HandleReleased(bool committed)
{
    NotifyEnding();  // cursors the statement did not announce are dead as well
    // The handle is dropped here without a rollback, since the client library has already ended
    // it.
    FHandle.Forget();
    if (committed && FCommitListener)
        FCommitListener();
}

void TIBTransaction::NotifyEnding() noexcept
{
    for (TTransactionObserver* o : std::vector<TTransactionObserver*>(FObservers))
        o->TransactionEnding();
}

void TIBTransaction::Abandon() noexcept
{
    if (!FHandle)
        return;
    NotifyEnding();
    // Errors are swallowed to keep noexcept; Reset then drops the handle whatever the rollback
    // did.
    try {
        fb::Status status;
        FHandle.Rollback(status);
    } catch (...) {
    }
    FHandle.Reset();
}

void TIBTransaction::AddObserver(TTransactionObserver* observer)
{
    FObservers.push_back(observer);
}

void TIBTransaction::RemoveObserver(TTransactionObserver* observer) noexcept
{
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void TIBTransaction::ConnectionDetaching() noexcept
{
    Abandon();
}

void TIBTransaction::ConnectionDestroyed() noexcept
{
    Abandon();
    // Cleared so that the destructor and SetDefaultDatabase do not call into the destroyed
    // connection.
    FDatabase = nullptr;
}
