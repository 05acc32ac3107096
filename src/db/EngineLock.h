#pragma once

class QFile;

// Takes the lock the Firebird engine takes on a database file it has open
// (flock: exclusive in its usual mode, shared in the classic one) on a file
// the caller has opened, and holds it while this object lives: taking it
// fails when any engine has the file open, and holding it keeps every engine
// from opening the file meanwhile. Where the file system has no such locks,
// nothing is held and nothing is said to be in use.
class TEngineLock {
public:
    explicit TEngineLock(QFile& file);
    ~TEngineLock();
    TEngineLock(const TEngineLock&) = delete;
    TEngineLock& operator=(const TEngineLock&) = delete;

    // A program (Vantoro, a Firebird server, this program) has the file open.
    bool InUse() const { return FInUse; }

private:
    int FHandle = -1;
    bool FHeld = false;
    bool FInUse = false;
};
