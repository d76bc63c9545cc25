#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <string>

/// One player's row of a leaderboard, as the player service sent it.
class SongRankModel : public engine::Object {
    /// The board: 1 week waves, 2 month waves, 3 all-time waves, 4 total score.
    PROPERTY(int, RankType)
    /// The row's place in the reply, from 1.
    PROPERTY(int, RankNumber)
    /// 0: no banner.
    PROPERTY(int, BannerID)
    /// A country code of letters, digits, "-" and "_" only, or empty.
    PROPERTY(std::string, CountryID)
    /// The avatar, a song cover; 0: none chosen.
    PROPERTY(int, HeadID)
    PROPERTY(int, FrameID)
    PROPERTY(int, ScoreNumber)
    PROPERTY(int, StarNumber)
    PROPERTY(int, WeekWaveNumber)
    PROPERTY(int, MonthWaveNumber)
    PROPERTY(int, TotalWaveNumber)
    /// The player's name as the service sent it; a text to draw as it is, never to interpret.
    PROPERTY(std::string, Author)
};
