#pragma once

#include "engine/devices/Clock.h"

namespace support {

/// A clock that moves only when told. Local time is UTC shifted by a fixed offset.
class VirtualClock : public engine::Clock {
public:
    double now() const override { return _now; }
    int64_t wallTime() const override { return _wallStart + static_cast<int64_t>(_now); }
    std::tm toLocal(int64_t wallTime) const override;
    int64_t fromLocal(std::tm calendar) const override;
    uint32_t randomSeed() const override { return _seed; }

    void advance(double seconds) { _now += seconds; }
    void setWallTime(int64_t seconds) { _wallStart = seconds - static_cast<int64_t>(_now); }
    void setZoneOffset(int seconds) { _zoneOffset = seconds; }
    void setSeed(uint32_t seed) { _seed = seed; }

private:
    double _now = 0;
    int64_t _wallStart = 1'800'000'000;
    int _zoneOffset = 0;
    uint32_t _seed = 5489;
};

} // namespace support
