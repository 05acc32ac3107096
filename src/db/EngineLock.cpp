#include "db/EngineLock.h"

#include <QFile>

#ifndef _WIN32
#include <cerrno>
#include <sys/file.h>
#endif

TEngineLock::TEngineLock(QFile& file) : FHandle(file.handle())
{
#ifndef _WIN32
    if (FHandle < 0)
        return;
    if (::flock(FHandle, LOCK_EX | LOCK_NB) == 0)
        FHeld = true;
    else
        FInUse = errno == EWOULDBLOCK;
#endif
}

TEngineLock::~TEngineLock()
{
#ifndef _WIN32
    if (FHeld)
        ::flock(FHandle, LOCK_UN);
#endif
}
