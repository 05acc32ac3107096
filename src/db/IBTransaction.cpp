#include "db/IBTransaction.h"

#include "db/Firebird.h"
#include "db/IBDatabase.h"

using namespace Firebird;

TIBTransaction::TIBTransaction(TIBDatabase* database)
{
    SetDefaultDatabase(database);
}

TIBTransaction::~TIBTransaction()
{
    if (FHandle) {
        try {
            Rollback();
        } catch (...) {
            if (FHandle)
                FHandle->release();
            FHandle = nullptr;
        }
    }
    if (FDatabase)
        FDatabase->DetachTransaction(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database)
{
    if (database == FDatabase)
        return;
    if (FHandle)
        throw EDatabaseError(QStringLiteral("Não é possível trocar o banco de dados de uma transação ativa."));
    if (FDatabase)
        FDatabase->DetachTransaction(this);
    FDatabase = database;
    if (FDatabase) {
        FDatabase->AttachTransaction(this);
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
    FHandle = fb::Guard([&] {
        fb::Status status;
        return FDatabase->Attachment()->startTransaction(&status, 0, nullptr);
    });
}

void TIBTransaction::Commit()
{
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
    if (FDatabase)
        FDatabase->TransactionEnding(this);
    fb::Guard([&] {
        fb::Status status;
        if (commit)
            FHandle->commit(&status);
        else
            FHandle->rollback(&status);
    });
    FHandle = nullptr;  // commit and rollback release the handle on success
}

void TIBTransaction::HandleReleased()
{
    FHandle = nullptr;
}

void TIBTransaction::DatabaseGone()
{
    if (FHandle) {
        try {
            Rollback();
        } catch (...) {
            FHandle->release();
            FHandle = nullptr;
        }
    }
    FDatabase = nullptr;
}
