#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <string>

/// One skin of the catalogue, with the player's unlock of it.
class SkinModel : public engine::Object {
    PROPERTY(int, ID)
    PROPERTY(bool, IsUnLock)
    /// The price.
    PROPERTY(int, UseMoney)
    /// 0: free for everyone; any other value: the skin must be unlocked.
    PROPERTY(int, UnlockType)
    PROPERTY(std::string, SkinName)

public:
    bool isUsable() const { return getIsUnLock() || getUnlockType() == 0; }
};
