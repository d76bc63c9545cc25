#pragma once

namespace bench {

/// Starts the game as the desktop program does, on the real clock, in a fresh data folder, steps and draws its
/// first frame, says "drawn" on standard output and ends. The exit status.
int drawFirstFrame();

/// Runs this program with `--first-frame` and returns the seconds from its start until its first frame was
/// presented. Throws `std::runtime_error` when it could not be run or drew nothing.
double timeFirstFrame();

} // namespace bench
