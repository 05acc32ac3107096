#pragma once

#include <QString>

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

}  // namespace Platform
