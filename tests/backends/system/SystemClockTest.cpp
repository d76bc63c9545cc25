#include "backends/system/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

/// Berlin: one hour ahead of UTC in winter, two in summer. Each test case runs in a process of its own.
class SystemClockTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

std::tm calendar(int year, int month, int day, int hour, int isDaylightSaving) {
    std::tm value{};
    value.tm_year = year - 1900;
    value.tm_mon = month - 1;
    value.tm_mday = day;
    value.tm_hour = hour;
    value.tm_isdst = isDaylightSaving;
    return value;
}

TEST_F(SystemClockTest, ReadsACalendarWithTheDaylightSavingFlagItIsGiven) {
    const backends::SystemClock clock;
    // 1 July 2024, 12:00 in UTC.
    const int64_t noonUtc = 1719835200;
    EXPECT_EQ(clock.fromLocal(calendar(2024, 7, 1, 12, -1)), noonUtc - 2 * 3600);
    // A UTC calendar read as a local one keeps its standard time, as in winter.
    std::tm utc{};
    const time_t noon = noonUtc;
    gmtime_r(&noon, &utc);
    EXPECT_EQ(clock.fromLocal(utc), noonUtc - 3600);
    EXPECT_EQ(clock.fromLocal(calendar(2024, 1, 1, 12, -1)), 1704110400 - 3600);
    EXPECT_EQ(clock.toLocal(noonUtc).tm_hour, 14);
}

} // namespace
