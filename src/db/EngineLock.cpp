/*
 * Turns the platform's lock answer into two flags: a held lock is released on destruction, and a
 * busy one reports the file in use.
 */
#include "db/EngineLock.h"

#include <QFile>

#include "db/Platform.h"

TEngineLock::TEngineLock(QFile& file) : FHandle(file.handle())
{
    const Platform::TEngineLockResult r = Platform::LockAsTheEngineDoes(FHandle);
    FHeld = r == Platform::TEngineLockResult::Held;
    FInUse = r == Platform::TEngineLockResult::Busy;
}

TEngineLock::~TEngineLock()
{
    if (FHeld)
        Platform::UnlockAsTheEngineDoes(FHandle);
}
