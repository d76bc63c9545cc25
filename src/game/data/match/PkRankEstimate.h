#pragma once

#include "engine/devices/Clock.h"

/// The simulated global PK rank of an integral, from 100000 down to 1. The integral needed for each band grows with
/// the days since the PK ladder opened and with the matches played, so an idle player slowly slides down.
int estimatePkRank(int days, int playCount, int integral);

/// Whole days from 26 April 2024, when the PK ladder opened, to today's local date; 0 before it.
int daysSincePkLadderOpened(const engine::Clock& clock);
