#pragma once

// Told by a connection about its detachment (transactions and queries on it
// implement this).
class TConnectionObserver {
public:
    // The attachment is about to go: roll back, close cursors, free statements.
    virtual void ConnectionDetaching() noexcept = 0;
    // The connection object is being destroyed: forget it.
    virtual void ConnectionDestroyed() noexcept = 0;

protected:
    ~TConnectionObserver() = default;
};
