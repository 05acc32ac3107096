#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class TIBDatabase;
class TIBTransaction;

// The copy of the destination made before a run empties anything: a run's
// clearings commit, so a run that fails half-way leaves emptied tables behind,
// and this copy is how the user gets them back.
struct TSafetyCopy {
    bool Made = false;  // false: the destination is on a server, nothing was copied
    QString Path;       // where the copy is (Made)
    QString Database;   // the destination it copies

    // The sentence that tells the user where the copy is, or that none was made.
    QString Note() const;
    // After a failed run: how to get the destination back.
    QString RestoreHint() const;
};

// Copies the attached destination's file next to it, as it stands after its
// last commit (see CopyLocalDatabase), under SafetyCopyName(). A destination on
// a server is not copied (Made false). Raises EDatabaseError with the reason
// when the copy cannot be made (no room on the disk, a folder it cannot write,
// interrupted answering true); the destination is then as it was.
TSafetyCopy MakeSafetyCopy(TIBDatabase& destino, TIBTransaction& transacao,
                           const QDateTime& when = QDateTime::currentDateTime(),
                           const std::function<bool()>& interrupted = {});

// "<file>.antes-AAAAMMDD-HHMMSS" in the file's folder; "-2", "-3", ... after it
// when a copy of that second is there already.
QString SafetyCopyName(const QString& path, const QDateTime& when);

// True when the two names reach the same file of this machine: through a
// symbolic link, "./", "..", doubled slashes or a second hard link. Names of
// a server are compared as written.
bool SameDatabaseFile(const QString& a, const QString& b);
