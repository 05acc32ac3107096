#pragma once

#include <QString>

class TIBDatabase;
class TIBTransaction;

// Copies the file of a local database as it stands after its last commit:
// the connection is detached for the copy (so the engine has written and
// closed the file) and attached again afterwards; a transaction of the
// connection that was started is committed first and started again after.
// The copy is written under a temporary name and renamed when complete, so
// a copy with the final name is always whole. Raises EDatabaseError with a
// plain reason when the database is on a server, when the disk lacks room
// for it, or when the copy fails (the partial file is removed).
void CopyLocalDatabase(TIBDatabase& database, TIBTransaction* transaction, const QString& target);

// Bytes free on the disk that would hold the file.
qint64 FreeBytesFor(const QString& path);
