#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

/// One reward of the song-wave ladder: what a chest pays once its tokens are collected.
class SongWaveModel : public engine::Object {
    PROPERTY(int, ID)
    /// The draw weight, in percent.
    PROPERTY(int, RateNum)
    /// The chest kind; the reward popup decides what each kind shows.
    PROPERTY(int, RewardType)
    /// Tokens needed to reach this reward.
    PROPERTY(int, FinishNum)
    PROPERTY(int, CoinsNum)
    PROPERTY(int, DiamondsNum)
    /// A song id, -1 for a random locked paid song, 0 for none.
    PROPERTY(int, MusicID)
    PROPERTY(int, CoverID)
    PROPERTY(int, FrameID)
    PROPERTY(int, BannerID)
};
