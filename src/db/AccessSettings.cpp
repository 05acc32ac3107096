/*
 * One process-wide set of counters, created on first use and shared by every caller.
 */
#include "db/AccessSettings.h"

TAccessCounters& AccessCounters()
{
    static TAccessCounters counters;
    return counters;
}
