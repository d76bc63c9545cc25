#pragma once

#include "game/core/Property.h"
#include "game/data/SongWaveModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <vector>

/// The song-wave reward ladder of "data/musicbox.csv": the reward being collected toward, the tokens collected and
/// the tokens it needs, each saved by its setter at once. Without rows the ladder does nothing.
class SongWaveManger : public engine::Object {
public:
    static SongWaveManger* getInstance();

    ~SongWaveManger() override = default;

    /// The number of rewards of the table.
    PROPERTY(int, SongWaveRewardCount)

public:
    /// The row, counted from 0 in table order, of the reward being collected toward.
    virtual int getRewardID() const { return _rewardID; }
    virtual void setRewardID(int value);
    /// Tokens collected toward it.
    virtual int getCurSongWaveNumber() const { return _curSongWaveNumber; }
    virtual void setCurSongWaveNumber(int value);
    /// Tokens it needs.
    virtual int getRewardSongWaveNumber() const { return _rewardSongWaveNumber; }
    virtual void setRewardSongWaveNumber(int value);

    /// Reads the table and the saved ladder. The first start, and a saved reward that the table no longer has,
    /// start at row 0.
    void init();
    /// The reward being collected toward; null without one.
    SongWaveModel* getSongWaveModel() const;
    /// Once the target is reached, draws the next reward by weight with `rand()` and carries the surplus over to it.
    void updateSongWaveReward();

private:
    friend SongWaveManger* engine::single<SongWaveManger>();

    SongWaveManger() = default;
    void readTable();
    /// The row that the draw `r`, from 0 to 9999, falls in; -1 past the weights of all rows.
    int rowOfDraw(int r) const;

    int _rewardID = 0;
    int _curSongWaveNumber = 0;
    int _rewardSongWaveNumber = 0;
    std::vector<engine::Ref<SongWaveModel>> _songWaveRewards;
};
