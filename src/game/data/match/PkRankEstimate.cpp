#include "game/data/match/PkRankEstimate.h"

#include <array>
#include <chrono>
#include <cmath>

namespace {

/// Flattens the integral needed for the higher bands, so that they stay within reach as the days pass.
double compressed(double x) {
    if (x <= 1000)
        return x;
    if (x <= 2250)
        return (x - 1000) * 0.8 + 1000;
    if (x <= 4250)
        return (x - 2250) * 0.5 + 2000;
    if (x <= 6750)
        return (x - 4250) * 0.4 + 3000;
    return (x - 6750) * 0.2 + 4000;
}

struct Band {
    double threshold;
    /// The rank at the band's lower threshold, and how far it has fallen at the next one.
    double top;
    double fall;
};

} // namespace

int estimatePkRank(int days, int playCount, int integral) {
    const double d = days;
    const double p = playCount;
    const std::array<double, 6> thresholds{
        compressed((0.1 * d + 1) * 25),          compressed((0.3 * d + 3) * 30),
        compressed((0.5 * d + 5) * 35),          compressed((0.5 * p + d + 10) * 40),
        compressed((0.7 * p + 2 * d + 20) * 45), compressed((0.9 * p + 2 * d + 30) * 50),
    };
    // Between two thresholds the rank falls linearly from the band's top.
    const std::array<Band, 5> bands{{{thresholds[0], 100000, 90000},
                                     {thresholds[1], 10000, 9000},
                                     {thresholds[2], 1000, 900},
                                     {thresholds[3], 100, 90},
                                     {thresholds[4], 10, 9}}};
    const double i = integral;
    if (i < thresholds[0])
        return 100000;
    for (size_t band = 0; band < bands.size(); ++band) {
        const double upper = thresholds[band + 1];
        if (i < upper) {
            const Band& b = bands[band];
            return static_cast<int>(std::ceil(b.top - b.fall * (i - b.threshold) / (upper - b.threshold)));
        }
    }
    return 1;
}

// Counted on the calendar, so that a change of daylight saving between the two dates never costs a day.
int daysSincePkLadderOpened(const engine::Clock& clock) {
    using namespace std::chrono;
    const std::tm local = clock.toLocal(clock.wallTime());
    const year_month_day today{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                               day(static_cast<unsigned>(local.tm_mday))};
    const int count = (sys_days(today) - sys_days(2024y / April / 26)).count();
    return count > 0 ? count : 0;
}
