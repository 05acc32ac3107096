#pragma once

#include <QString>

// Everything that differs between operating systems lives behind these calls.
namespace Platform {

// Makes sure the embedded engine can keep its lock files before the first
// attachment: when the engine's default lock folder exists and this user may
// not write there (a root-owned /tmp/firebird on Linux), points the engine at
// a folder of the user's own. Safe to call many times.
void PrepareEmbeddedEngine();

// The folder the embedded engine uses for its lock files after preparation.
QString EmbeddedLockFolder();

}  // namespace Platform
