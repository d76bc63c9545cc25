#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <string>

/// One avatar, avatar frame or banner that the profile can show, with the player's unlock of it.
class PersonModel : public engine::Object {
    /// Also names the item's unlock key.
    PROPERTY(int, ID)
    /// Shown nowhere.
    PROPERTY(std::string, PersonName)
    /// 1 avatar, 2 frame, 3 banner.
    PROPERTY(int, PersonType)
    /// An avatar's picture, "cover/%d.png".
    PROPERTY(int, ProfileID)
    /// A frame's picture, "frame/ph_pic_%d.png".
    PROPERTY(int, FrameID)
    /// A banner's picture, "banner/pf_banner_%d.png".
    PROPERTY(int, BannerID)
    /// 0: owned from the start; any other value: the item must be won.
    PROPERTY(int, UnLockType)
    /// Owned by the player.
    PROPERTY(bool, IsUnLock)
    /// Kept from the table; nothing reads it.
    PROPERTY(bool, IsVIPUsed)
};
