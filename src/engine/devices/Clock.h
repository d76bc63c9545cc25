#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds from an arbitrary start; it never goes back.
    virtual double now() const = 0;
    /// Seconds since 1970 in UTC; the player can set it to anything.
    virtual int64_t wallTime() const = 0;
    /// `localtime` and `mktime` in the device's time zone. Like `mktime`, `fromLocal` takes the calendar's
    /// daylight-saving flag as given: -1 lets the zone decide, 0 reads the calendar as standard time.
    virtual std::tm toLocal(int64_t wallTime) const = 0;
    virtual int64_t fromLocal(std::tm calendar) const = 0;
    virtual uint32_t randomSeed() const = 0;
};

} // namespace engine
