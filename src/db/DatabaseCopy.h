#pragma once

#include <QString>
#include <functional>

class TIBDatabase;
class TIBTransaction;

// Room kept free on a disk beyond what a run is known to write there: a full
// disk would stop the run's own writes.
constexpr qint64 kRoomMargin = 16 * 1024 * 1024;

// Copies the file of a local database as it stands after its last commit:
// the connection is detached for the copy (so the engine has written and
// closed the file) and attached again afterwards; a transaction of the
// connection that was started is committed first and started again after.
// The copy is written under a temporary name beside the target and renamed
// over it when complete, so a copy with the final name is always whole, and
// a link standing at that name is replaced, never written through. Raises
// EDatabaseError with a plain reason when the database is on a server, when
// the disk lacks room for it, when interrupted answers true between two
// blocks, or when the copy fails (the partial file is removed).
void CopyLocalDatabase(TIBDatabase& database, TIBTransaction* transaction, const QString& target,
                       const std::function<bool()>& interrupted = {});

// Bytes free on the disk that would hold the file.
qint64 FreeBytesFor(const QString& path);

// Whole megabytes, rounded up, for the messages about room on a disk.
QString Megabytes(qint64 bytes);
