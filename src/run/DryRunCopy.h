#pragma once

#include <QString>
#include <QTemporaryDir>

class TIBDatabase;
class TIBTransaction;

// The destination of a dry run: a copy of the destination's file in a
// temporary folder, removed with this object. The copy is made without
// attaching the destination, because attaching a database writes its header
// page: the real file's bytes stay exactly as they were.
class TDryRunCopy {
public:
    // Throws Exception with a plain reason when the destination is on a
    // server, is open in another program (a copy made now could be half
    // written), or cannot be copied.
    explicit TDryRunCopy(const QString& destination);
    // The copy of a destination the caller has attached (and keeps): as it
    // stands after its last commit, the connection detached for the copy and
    // attached again afterwards (see CopyLocalDatabase). Throws Exception
    // with a plain reason when it is on a server or cannot be copied.
    TDryRunCopy(TIBDatabase& destination, TIBTransaction& transaction);
    ~TDryRunCopy();
    TDryRunCopy(const TDryRunCopy&) = delete;
    TDryRunCopy& operator=(const TDryRunCopy&) = delete;

    // The copy, to be attached in place of the destination.
    const QString& Path() const { return FPath; }

private:
    QTemporaryDir FDir;
    QString FPath;
};
