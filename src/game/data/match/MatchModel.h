#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <array>
#include <string>

/// One PK stage: who plays there, how hard its songs are, and what passing it and placing in it pay.
class MatchModel : public engine::Object {
    /// The place among the stages, from 0.
    PROPERTY(int, Index)
    /// Robots of this level are the stage's opponents; it also picks the stage's icon.
    PROPERTY(int, Level)
    PROPERTY(std::string, StageName)
    /// Chances in percent that the match song has difficulty 1 to 5.
    PROPERTY(int, EasyProp)
    PROPERTY(int, NomalProp)
    PROPERTY(int, HardProp)
    PROPERTY(int, ExpertProp)
    PROPERTY(int, CrazyProp)
    /// The integral at which the stage before this one is passed; 0 for the first stage.
    PROPERTY(int, LastRankIntegral)
    /// The integral at which this stage is passed.
    PROPERTY(int, RankIntegral)
    /// Diamonds paid when this stage is passed.
    PROPERTY(int, RewardDiamonds)
    PROPERTY(int, ProfileID)
    PROPERTY(int, FrameID)
    PROPERTY(int, BannerID)
    PROPERTY(int, SongID)
    /// The integral paid for first place; second, third and fourth get 0.7, 0.4 and 0.1 of it, rounded up.
    PROPERTY(int, Scoreprize)

public:
    /// The chances of difficulties 1 to 5, in percent.
    std::array<int, 5> getDifficultyShares() const {
        return {getEasyProp(), getNomalProp(), getHardProp(), getExpertProp(), getCrazyProp()};
    }
};
