#pragma once

#include <firebird/Interface.h>

#include "db/FormatSettings.h"

// The server's calendar (days since 17 November 1858, time in 1/10000 s) and
// the regional functions' TDateTime.
namespace IscDateTime {

constexpr ISC_DATE kDateOfZero = 15018;  // 30 December 1899, TDateTime 0

TDateTime FromIsc(ISC_DATE date, ISC_TIME time);
// The time of day is rounded to the server's 1/10000 s; rounding up to
// midnight moves to the next day.
ISC_TIMESTAMP ToIsc(TDateTime value);

}  // namespace IscDateTime
