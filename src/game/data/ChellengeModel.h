#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

/// One song of the daily challenge.
class ChellengeModel : public engine::Object {
    PROPERTY(int, SongID)
    PROPERTY(int, CoverID)
    /// Played from the challenge today.
    PROPERTY(bool, IsChellengeFinish)
    /// Song-wave tokens credited for it.
    PROPERTY(int, SongWave)
};
