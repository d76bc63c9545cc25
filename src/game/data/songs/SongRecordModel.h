#pragma once

#include "game/core/Property.h"
#include "game/data/songs/SongRow.h"

#include "engine/Object.h"

/// The player's record of one catalogue row: the row's values and the player's progress on it.
class SongRecordModel : public engine::Object, public SongRow {
    /// A favourite.
    PROPERTY(bool, IsCollection)
    PROPERTY(bool, IsUnlock)
    PROPERTY(int, BestScore)
    /// 0 to 3.
    PROPERTY(int, BestStar)
    /// Kept with the record; nothing in the game changes it.
    PROPERTY(bool, IsFirstReward)

public:
    /// Takes the row's catalogue values; a record has no tempo.
    void copyRow(const SongRow& row) {
        SongRow::operator=(row);
        setBPM(0);
    }
};
