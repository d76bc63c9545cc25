#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <string>

/// A robot's profile from the pool, a participant of the running match (a robot or the player), or a row of the
/// global PK rank table.
class RobotModel : public engine::Object {
    /// A nickname for a robot, the player's own name for the player.
    PROPERTY(std::string, RobotName)
    /// A song cover for a robot, the player's profile picture for the player.
    PROPERTY(int, RobotHeadID)
    PROPERTY(int, ID)
    /// The stage level this robot plays at.
    PROPERTY(int, RankLevel)
    /// The robot drops out somewhere between these percentages of the song.
    PROPERTY(int, Accmin)
    PROPERTY(int, Accmax)
    /// A note roll of 0 to 100 at or below this scores 1 point...
    PROPERTY(int, GreatRate)
    /// ...else at or below this 2, else 3.
    PROPERTY(int, PerfectRate)
    /// A hold roll of 0 to 100 at or below this adds 5 points.
    PROPERTY(int, LongnoteRate)
    /// The share of the song, 0 to 1, at which the robot drops out.
    PROPERTY(float, Finish)
    PROPERTY(int, Score)
    /// The place, 1 to 4, in a match; the rank in the global table.
    PROPERTY(int, RankNumber)
    PROPERTY(int, MatchIntegral)
    PROPERTY(bool, IsMe)
    /// Out of the match.
    PROPERTY(bool, IsDead)
    /// The drop-out sound was played for this participant.
    PROPERTY(bool, IsShowSound)
    /// Shows an emoji on this update.
    PROPERTY(bool, IsShowEmoj)
    /// The integral paid for the participant's place when the match ends.
    PROPERTY(int, RewardScore)
};
