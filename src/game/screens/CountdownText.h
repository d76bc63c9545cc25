#pragma once

#include <string>

/// "HH:MM:SS" of the whole seconds, the hours counting on past 24; "00:00:00" once nothing is left.
std::string countdownText(float seconds);

/// Seconds from now to the next local midnight, by the device's calendar: what is left of the day.
float secondsToLocalMidnight();

/// Seconds since 1970 by the device's wall clock.
long long wallSeconds();
