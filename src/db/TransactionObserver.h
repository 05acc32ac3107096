#pragma once

// Told by a transaction about its end (a query bound to it implements this).
class TTransactionObserver {
public:
    // The transaction is about to commit or roll back, or a COMMIT statement
    // is about to end it: cursors open in it must close now.
    virtual void TransactionEnding() noexcept = 0;
    // The transaction object is being destroyed: forget it.
    virtual void TransactionDestroyed() noexcept = 0;

protected:
    ~TTransactionObserver() = default;
};
