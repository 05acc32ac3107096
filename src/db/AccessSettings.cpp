#include "db/AccessSettings.h"

TAccessSettings& AccessSettings()
{
    static TAccessSettings settings;
    return settings;
}

TAccessCounters& AccessCounters()
{
    static TAccessCounters counters;
    return counters;
}
