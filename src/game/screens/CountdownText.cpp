#include "game/screens/CountdownText.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/devices/Clock.h"

#include <algorithm>

namespace {

constexpr int secondsOfDay = 86400;

const engine::Clock& deviceClock() {
    return engine::Engine::instance().devices().clock;
}

} // namespace

std::string countdownText(float seconds) {
    if (!(seconds > 0))
        return "00:00:00";
    // Held at the largest float below 2^31, which an int holds: a countdown set from a world time far from the season
    // can be longer.
    const int whole = static_cast<int>(std::min(seconds, 2147483520.0f));
    return engine::format("%02d:%02d:%02d", whole / 3600, whole % 3600 / 60, whole % 3600 % 60);
}

long long wallSeconds() {
    return deviceClock().wallTime();
}

float secondsToLocalMidnight() {
    const int64_t now = deviceClock().wallTime();
    std::tm midnight = deviceClock().toLocal(now);
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    return static_cast<float>(deviceClock().fromLocal(midnight) + secondsOfDay - now);
}
