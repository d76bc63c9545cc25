/*
 * Answers time, calendar and seed requests straight from the standard library and keeps no state
 * between calls.
 */
#include "backends/system/SystemClock.h"

#include <chrono>
#include <random>

namespace backends {

double SystemClock::now() const {
    // Steady time has an arbitrary start and doesn't move when the computer's clock is set, so
    // only differences between results mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::tm SystemClock::toLocal(int64_t wallTime) const {
    const time_t time = static_cast<time_t>(wallTime);
    std::tm calendar{};
    localtime_r(&time, &calendar);
    return calendar;
}

int64_t SystemClock::fromLocal(std::tm calendar) const {
    return static_cast<int64_t>(mktime(&calendar));
}

uint32_t SystemClock::randomSeed() const {
    return std::random_device()();
}

} // namespace backends
