#pragma once

#include "engine/devices/Clock.h"

namespace backends {

/// The machine's own clock, time zone and entropy.
class SystemClock : public engine::Clock {
public:
    double now() const override;
    int64_t wallTime() const override;
    std::tm toLocal(int64_t wallTime) const override;
    int64_t fromLocal(std::tm calendar) const override;
    uint32_t randomSeed() const override;
};

} // namespace backends
