#pragma once

#include <QString>
#include <atomic>
#include <cstdio>
#include <string>

class QFile;

// Everything that differs between operating systems lives behind these calls.
namespace Platform {

// Makes sure the embedded engine can keep its lock files before the first
// attachment: when the engine's default lock folder exists and this user may
// not use it (a root-owned /tmp/firebird on Linux, or root's lock files in it), points the engine at
// a folder of the user's own. Safe to call many times.
void PrepareEmbeddedEngine();

// True when this user may keep the engine's lock files in the folder: it is
// missing (the engine creates it), or this user may write in it and open
// every file already there for writing.
bool LockFolderUsable(const QString& folder);

// The folder the embedded engine uses for its lock files after preparation.
QString EmbeddedLockFolder();

// Opens file for writing as a new, empty file at path, never through a link
// someone planted there: whatever stood at the name (a file of an earlier
// report, a link, a second name of another file, a pipe) is removed first
// and a new file takes the name, so no other file is ever changed. False,
// with the reason in error, when the name cannot be taken (a folder stands
// there, the folder cannot be written, another program took it meanwhile).
// The file is opened unbuffered: what is written goes to the system at once.
bool CreateNewFile(QFile& file, const QString& path, QString& error);

// Puts the file at from in the place of to, whatever stands there: a link is
// replaced itself, never its target. False, with the reason in error, when
// it cannot be done.
bool RenameOver(const QString& from, const QString& to, QString& error);

// Keeps room on the disk for the first bytes of an open file without making
// it longer, so that writing that much into it later succeeds on a disk
// that has filled up meanwhile. False when the system cannot keep it (the
// file then takes its room when written, as any file).
bool ReserveSpace(QFile& file, qint64 bytes);

// While one lives, SIGINT (Ctrl+C) and SIGTERM no longer end the program
// (nor the engine's attachments): each stores its number in the flag given,
// which the run reads at every row. A second one while the flag is set ends
// the program as the signal always would. The handlers the program had are
// back when it is destroyed. On Windows, Ctrl+C and Ctrl+Break do the same.
class TStopSignals {
public:
    explicit TStopSignals(std::atomic<int>& flag);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;
};

// True when the stream goes to or comes from a terminal, not a file or a pipe.
bool IsTerminal(std::FILE* stream);

// Reads one line of standard input, a terminal's echo off meanwhile (the
// line break the user types still shows): what a password is read with. A
// Ctrl+C or SIGTERM meanwhile gives the terminal its echo back before the
// program ends as the signal always would. False at the end of the input.
bool ReadLineUnechoed(std::string& line);

// Takes, without waiting, the lock the Firebird engine holds on a database
// file it has open (flock: exclusive in its usual mode, shared in the
// classic one), on the handle of an open file. Busy: a program has the file
// open. Unsupported: the file system has no such locks (nothing is held).
enum class TEngineLockResult { Held, Busy, Unsupported };
TEngineLockResult LockAsTheEngineDoes(int handle);
// Gives back a lock LockAsTheEngineDoes took.
void UnlockAsTheEngineDoes(int handle);

}  // namespace Platform
