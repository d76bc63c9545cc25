#pragma once

/// What the solo and the match scenes do alike as a run is set up.
namespace runStart {

/// The run's counters start afresh: the first background, `lives` lives, no score, stars, coins, combo or progress,
/// the start tile in its lane.
void resetCounters(int lives);
/// The skin being tried is the chosen one, and effects and vibration are on where the device has the memory.
void fitToDevice();
/// The background that the run opens on, stored as the run's: the third for a song whose first tile is not a plain
/// one, else the first.
int openingBackground();

} // namespace runStart
