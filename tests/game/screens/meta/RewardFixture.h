#pragma once

#include "game/core/Navigation.h"
#include "game/data/SongWaveManger.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "engine/Engine.h"

#include "screens/home/SongPageFixture.h"

#include <string>
#include <vector>

namespace rewards {

/// One row of the token-box table: the chest, the tokens it needs and what it pays.
struct Reward {
    int kind = 1;
    int tokens = 20;
    int coins = 0;
    int diamonds = 0;
    int song = 0;
    int weight = 0;
};

inline std::string rewardTable(const std::vector<Reward>& rows) {
    std::string table = "ID,rateNum,rewardType,finishNum,coinsNum,diamondsNum,musicID,coverID,frameID,bannerID\n"
                        "id,weight,chest,tokens,coins,diamonds,song,avatar,frame,banner\n";
    for (size_t index = 0; index < rows.size(); ++index) {
        const Reward& row = rows[index];
        table += engine::format("%zu,%d,%d,%d,%d,%d,%d,0,0,0\n", index + 1, row.weight, row.kind, row.tokens, row.coins,
                                row.diamonds, row.song);
    }
    return table;
}

/// The song page's catalogue and a token-box table of the test's, with every notification written down and the
/// roads to other scenes recorded rather than taken.
class RewardFixture : public songlist::SongPageFixture {
protected:
    RewardFixture() {
        engine::Engine::instance().notifications().setTracer(
            [this](const std::string& name) { posts.push_back(name); });
        navigation::recordRoadsIn(&roads);
        player().setTotalCoins(1000, "test");
        player().setTotalDiamond(20, "test");
    }

    ~RewardFixture() override { navigation::recordRoadsIn(nullptr); }

    /// The box collects toward the reward at `current` of `rows`, and has `collected` tokens.
    void collectToward(const std::vector<Reward>& rows, int current, int collected) {
        writeResource("data/musicbox.csv", rewardTable(rows));
        initSongs();
        SongWaveManger& waves = *SongWaveManger::getInstance();
        waves.setRewardID(current);
        waves.setRewardSongWaveNumber(rows[current].tokens);
        waves.setCurSongWaveNumber(collected);
    }

    /// The reward flights on the UI root.
    std::vector<const FGUICollectEffect*> flights() const {
        std::vector<const FGUICollectEffect*> found;
        for (const auto& child : root->getChildren())
            if (const auto* flight = dynamic_cast<const FGUICollectEffect*>(child.get()))
                found.push_back(flight);
        return found;
    }

    void untilLanded() {
        EXPECT_TRUE(until([&] { return flights().empty(); }, 5));
    }

    /// The notifications of those names posted so far, in order.
    std::vector<std::string> postsOf(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const std::string& name : posts)
            if (std::ranges::find(names, name) != names.end())
                found.push_back(name);
        return found;
    }

    std::vector<std::string> posts;
    std::vector<std::string> roads;
};

} // namespace rewards
