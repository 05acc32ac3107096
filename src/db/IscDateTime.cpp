#include "db/IscDateTime.h"

#include <cmath>

namespace IscDateTime {

namespace {
constexpr double kIscTimePerDay = 864000000.0;  // ISC_TIME counts 1/10000 s
}  // namespace

TDateTime FromIsc(ISC_DATE date, ISC_TIME time)
{
    const double days = double(date - kDateOfZero);
    const double frac = double(time) / kIscTimePerDay;
    // Before 1899 the whole part is negative while the time still counts forward.
    return days >= 0 ? days + frac : days - frac;
}

ISC_TIMESTAMP ToIsc(TDateTime value)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    auto t = static_cast<long long>(std::llround(frac * kIscTimePerDay));
    long long d = static_cast<long long>(whole) + kDateOfZero;
    if (t >= static_cast<long long>(kIscTimePerDay)) {
        t = 0;
        ++d;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(d);
    ts.timestamp_time = ISC_TIME(t);
    return ts;
}

}  // namespace IscDateTime
