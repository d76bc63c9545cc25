#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <string>

/// One level of the battle pass with its two rewards: the free track (the plain fields) and the premium track (the
/// fields marked Pro), and the player's state of each. Item ids are profile items by id, skins by skin id.
class VAReward : public engine::Object {
    /// The row's place in the table counted from 1; screens use Index - 1 as its position.
    PROPERTY(int, Index)
    /// The level number shown, and reported by the level walk.
    PROPERTY(int, Level)
    /// Points that complete this level.
    PROPERTY(int, Number)
    /// Not 0: a highlighted level, which the special-reward button jumps between.
    PROPERTY(int, Special)
    PROPERTY(int, Gold)
    PROPERTY(int, Diamond)
    PROPERTY(int, CoverId)
    PROPERTY(int, FrameId)
    PROPERTY(int, BannerId)
    PROPERTY(int, SongId)
    PROPERTY(int, SkinId)
    /// Not 0: the reward is shown as a chest; it pays what its other fields say.
    PROPERTY(int, BoxId)
    /// The localisation key of the reward's title.
    PROPERTY(std::string, Name)
    /// The reward's icon, a picture that a loader shows.
    PROPERTY(std::string, File)
    PROPERTY(int, GoldPro)
    PROPERTY(int, DiamondPro)
    PROPERTY(int, CoverProId)
    PROPERTY(int, FrameProId)
    PROPERTY(int, BannerProId)
    PROPERTY(int, SongProId)
    PROPERTY(int, SkinProId)
    PROPERTY(int, BoxProId)
    PROPERTY(std::string, NamePro)
    PROPERTY(std::string, FilePro)
    /// The tracks that the row offers: 1 both, 0 premium only, 2 free only.
    PROPERTY(int, Type)
    /// The free reward: 0 its level is not reached, 1 claimable, 2 claimed.
    PROPERTY(int, RewardState)
    /// The premium reward, with the same states.
    PROPERTY(int, RewardProState)
};
