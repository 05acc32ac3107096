#pragma once

#include <QDateTime>
#include <QString>

// What undoing a run did.
struct TUndoResult {
    QString Destination;  // the destination put back
    QString Restored;     // the safety copy it was put back from (kept as it was)
    QString Replaced;     // where the file it replaced is kept now; empty when there was none

    // The sentence that tells the user what was done.
    QString Note() const;
};

// The safety copies of a destination (SafetyCopyName), newest first: by the
// date and time in their names, then by the number after them.
QStringList SafetyCopiesOf(const QString& destination);

// "<file>.desfeito-AAAAMMDD-HHMMSS" in the file's folder; "-2", "-3", ...
// after it when that name is taken.
QString UndoneName(const QString& path, const QDateTime& when);

// Puts a safety copy back over the destination: the copy given, or else the
// newest. The file it replaces is kept under UndoneName() (a second name of
// the same file where the file system allows, a copy elsewhere), and the
// destination is replaced in one step, so that at every moment it is either
// the old file or the whole copy; the copy itself stays. Raises Exception,
// with nothing changed, when the destination is on a server, there is no
// copy, the copy or the destination is open in a program (the engine's own
// lock, the one the dry run tests), or the disk lacks room.
TUndoResult UndoConversion(const QString& destination, const QString& copy = {},
                           const QDateTime& when = QDateTime::currentDateTime());
