#include "game/screens/CountdownText.h"

#include "EngineFixture.h"

#include <limits>

namespace {

TEST(CountdownTextTest, WholeHoursCountOnPastADayAndNothingLeftReadsZero) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{90061, "25:01:01"},
                 {86399.9f, "23:59:59"},
                 {3600, "01:00:00"},
                 {59.9f, "00:00:59"},
                 {0.5f, "00:00:00"},
                 {0, "00:00:00"},
                 {-30, "00:00:00"},
                 // Past what an int holds, as a countdown from a world time far in the past is.
                 {4.0e9f, "596523:12:00"},
                 {std::numeric_limits<float>::infinity(), "596523:12:00"},
                 {std::numeric_limits<float>::quiet_NaN(), "00:00:00"}};
    for (const auto& each : cases)
        EXPECT_EQ(countdownText(each.seconds), each.text) << each.seconds;
}

class LocalMidnightTest : public support::EngineFixture {};

TEST_F(LocalMidnightTest, CountsToTheNextMidnightOfTheDevicesZone) {
    constexpr int64_t utcMidnight = 1'800'057'600;
    const struct {
        int zoneOffset;
        int64_t wallTime;
        float left;
    } cases[] = {
        {0, utcMidnight - 2, 2},
        {0, utcMidnight, 86400},
        // An hour east of UTC, the local day ends an hour sooner.
        {3600, utcMidnight - 7200, 3600},
        {-3600, utcMidnight + 1800, 1800},
    };
    startEngine();
    for (const auto& each : cases) {
        clock.setZoneOffset(each.zoneOffset);
        clock.setWallTime(each.wallTime);
        EXPECT_EQ(secondsToLocalMidnight(), each.left) << each.zoneOffset << " " << each.wallTime;
    }
}

} // namespace
