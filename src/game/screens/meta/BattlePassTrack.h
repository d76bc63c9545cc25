#pragma once

#include "game/data/activity/VAReward.h"

#include <string>

/// One track of a battle-pass level as plain values: the free one (the row's plain fields) or the premium one (its
/// Pro fields). A track pays one thing; a chest pays its coins and diamonds and only changes how it is shown.
struct BattlePassTrack {
    /// The claim states of a reward, as the battle pass keeps them.
    static constexpr int notReached = 0;
    static constexpr int claimable = 1;
    static constexpr int claimed = 2;

    int coins = 0;
    int diamonds = 0;
    int avatar = 0;
    int frame = 0;
    int banner = 0;
    int song = 0;
    int skin = 0;
    int box = 0;
    /// The text key of the reward's title; empty on a track that the row does not offer.
    std::string name;
    /// The reward's picture.
    std::string file;
    int state = notReached;

    static BattlePassTrack of(const VAReward& row, bool isNomal) {
        if (isNomal)
            return {row.getGold(),     row.getDiamond(), row.getCoverId(),    row.getFrameId(),
                    row.getBannerId(), row.getSongId(),  row.getSkinId(),     row.getBoxId(),
                    row.getName(),     row.getFile(),    row.getRewardState()};
        return {row.getGoldPro(),     row.getDiamondPro(), row.getCoverProId(),    row.getFrameProId(),
                row.getBannerProId(), row.getSongProId(),  row.getSkinProId(),     row.getBoxProId(),
                row.getNamePro(),     row.getFilePro(),    row.getRewardProState()};
    }

    bool isBox() const { return box != 0; }
    /// The amount that a reward of money shows: its coins, else its diamonds; 0 for a chest or an item.
    int shownAmount() const { return box != 0 ? 0 : coins != 0 ? coins : diamonds; }
};
