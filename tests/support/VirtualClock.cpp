/*
 * Converts between UTC seconds and local calendar fields by applying the fixed offset around the C
 * library's UTC functions, without daylight saving.
 */
#include "VirtualClock.h"

namespace support {

std::tm VirtualClock::toLocal(int64_t wallTime) const {
    const time_t shifted = static_cast<time_t>(wallTime + _zoneOffset);
    std::tm calendar{};
    gmtime_r(&shifted, &calendar);
    return calendar;
}

int64_t VirtualClock::fromLocal(std::tm calendar) const {
    calendar.tm_isdst = 0;
    return static_cast<int64_t>(timegm(&calendar)) - _zoneOffset;
}

} // namespace support
