#pragma once

#include <QString>

#include "db/DatabaseError.h"

// Plain words for a database file that cannot be used: they name the file and
// the cause (missing, a folder, empty, not a database, cut short, written by
// an older Firebird, no permission, held by another program, a login the
// server refused, a colon in its path) and keep the server's own text after
// them for whoever looks deeper.
QString ExplainOpenFailure(const QString& path, const EDatabaseError& error);

// Raises EDatabaseError when what stands at a local path, after following
// links, is neither a regular file nor a folder (a pipe, a device, a
// socket): opening it would wait forever. Says nothing of a missing file or
// a folder, which the engine's own error names.
void CheckRegularFile(const QString& path);

// Raises EDatabaseError when a local database file is shorter than the pages
// its own page inventory says it holds: a copy cut short, which the engine
// may attach (writing to it) and only notice on the first read of a missing
// page, half-way through a run. Says nothing of files it cannot read or does
// not recognise. The engine grows a file before it hands out its pages, so a
// database in use by another program is never taken for a short one.
void CheckWholeFile(const QString& path);
