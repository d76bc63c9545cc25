/*
 * Checks the popup that opens a reward chest, from the spending of the tokens to the song offered
 * afterwards. The reward is paid and saved while the popup is built; the tap only plays the
 * opening, and after a delay the popup closes and shows coins, diamonds or a song. The tests
 * therefore compare balances before the tap, after it and after a restart, to show that nothing is
 * paid twice or lost. The order in openChest matters: the popup takes the current reward before
 * the next one is drawn.
 */
#include "game/screens/meta/FGUIReceiveAwardLayer.h"

#include "game/data/Split.h"
#include "game/screens/home/FGUIRecommendLayer.h"
#include "game/screens/meta/TokenBoxChest.h"

#include "RewardFixture.h"

#include <optional>

namespace {

using rewards::Reward;

/// The songs of the catalogue that are paid for and still locked.
const std::vector<int> lockedPaidSongs = {10002, 10003, 12071};

class FGUIReceiveAwardLayerTest : public rewards::RewardFixture {
protected:
    /// The box collects toward `reward` with its tokens complete; the reward drawn after it pays 999 coins.
    void complete(const Reward& reward) {
        // The six tokens beyond the price must remain after the purchase, which is the 6 that
        // tests look for later. Entry 1 is the reward under test. Entry 0 is the one drawn next,
        // and its 999 coins would stand out in the balance if it were paid by mistake.
        collectToward({{.tokens = 500, .coins = 999, .weight = 100}, reward}, 1, reward.tokens + 6);
    }

    /// Opens the chest as the token boxes do: the popup, then the next reward.
    FGUIReceiveAwardLayer& openChest() {
        // The popup must exist before the update, because the update spends the tokens and moves
        // on to the next reward.
        EXPECT_TRUE(navigation::openReceiveAward());
        SongWaveManger::getInstance()->updateSongWaveReward();
        step(frame);
        FGUIReceiveAwardLayer* popup = front<FGUIReceiveAwardLayer>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    bool isUnlocked(int songID) { return record(songID).getIsUnlock(); }

    /// The song that the recommendation popup offers; 0 without one.
    int offeredSong() const {
        const FGUIRecommendLayer* offer = front<FGUIRecommendLayer>();
        return offer ? offer->getSongRecordModel()->getSongID() : 0;
    }

    // Reads the simulated storage directly, so it sees what was written and not what the game
    // holds in memory. A key that was never written gives -1.
    int64_t saved(const std::string& key) const {
        const auto found = storage.values.find(key);
        return found == storage.values.end() ? -1 : std::get<int64_t>(found->second);
    }
};

struct Chest {
    Reward reward;
    int coins;
    int diamonds;
    // The kind of flying effect expected, or empty when nothing flies.
    std::optional<int> flight;
    // The notifications expected, in this order, once the effects have landed.
    std::vector<std::string> posts;
    // The song the recommendation popup must offer, 0 for none.
    int offered;
};

class ChestTest : public FGUIReceiveAwardLayerTest, public testing::WithParamInterface<Chest> {};

TEST_P(ChestTest, PaysAsItIsBuiltAndShowsTheRewardOnceItHasOpened) {
    const Chest chest = GetParam();
    complete(chest.reward);
    FGUIReceiveAwardLayer& popup = openChest();
    EXPECT_EQ(popup.getSortingOrder(), 9999);
    EXPECT_EQ(popup.getRewardType(), chest.reward.kind);
    // The balance starts at 1000 coins and 20 diamonds. The third case pays 120 and 2, so it must
    // read 1120 and 22 before any tap.
    EXPECT_EQ(player().getTotalCoins(), 1000 + chest.coins) << "paid with the tokens";
    EXPECT_EQ(player().getTotalDiamond(), 20 + chest.diamonds);
    EXPECT_EQ(SongWaveManger::getInstance()->getRewardID(), 0) << "the next reward is drawn";
    EXPECT_EQ(SongWaveManger::getInstance()->getCurSongWaveNumber(), 6);
    if (chest.offered) {
        EXPECT_TRUE(isUnlocked(chest.offered));
    }
    ASSERT_NE(popup.getChest(), nullptr);
    EXPECT_EQ(popup.getChest()->getPosition(), (engine::Vec2{360, 0.62f * 1280}));
    EXPECT_EQ(popup.child("n4")->getText(), "Tap to continue");
    wait(1);

    // Clears what the opening of the popup caused, so the lists below hold the results of the tap
    // alone.
    speaker.effects.clear();
    posts.clear();
    // Two fingers at once must count as one tap, which the single pair of sounds confirms.
    pressWithTwoFingers(popup.child("n5"));
    EXPECT_FALSE(popup.child("n4")->isVisible());
    EXPECT_FALSE(popup.child("n5")->isVisible());
    EXPECT_EQ(popup.getChest()->getAnimation(), tokenBoxChest::openMovement);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/startBtn.mp3", "sound/boxopen.mp3"}));
    // The popup has to be there at 2.4 seconds and gone at 2.6, which brackets the delay before
    // the reward is shown.
    wait(2.4);
    EXPECT_EQ(count<FGUIReceiveAwardLayer>(), 1) << "still opening";
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(offeredSong(), 0);
    wait(0.2);
    EXPECT_EQ(count<FGUIReceiveAwardLayer>(), 0);
    EXPECT_EQ(offeredSong(), chest.offered);
    ASSERT_EQ(flights().size(), chest.flight ? 1u : 0u);
    if (chest.flight) {
        EXPECT_EQ(flights().front()->getType(), *chest.flight);
        EXPECT_EQ(flights().front()->getSortingOrder(), 10000);
    }
    // The notifications are compared after the flight has ended, with the one for the rating last.
    untilLanded();
    EXPECT_EQ(postsOf({"change_total_coins", "change_total_diamond", "AutoShowRate"}), chest.posts);
    // The same total as before the tap: the flying coins display a payment already made.
    EXPECT_EQ(player().getTotalCoins(), 1000 + chest.coins) << "paid once";
    EXPECT_EQ(saved("save_total_coins"), 1000 + chest.coins);
    EXPECT_EQ(saved("save_total_diamond"), 20 + chest.diamonds);
}

// The amounts and the song decide what is shown, not the kind: a song of kind 2 is offered without
// any diamonds. Where coins and diamonds come with a song, as with 10002, they fly and no song is
// offered. The song numbers 0 and -2 give nothing, and -1, the random song, has its own tests.
INSTANTIATE_TEST_SUITE_P(
    Rewards, ChestTest,
    testing::Values(
        Chest{{.kind = 1, .coins = 50}, 50, 0, FGUICollectEffect::coinType, {"change_total_coins", "AutoShowRate"}, 0},
        Chest{{.kind = 2, .diamonds = 5},
              0,
              5,
              FGUICollectEffect::diamondType,
              {"change_total_diamond", "AutoShowRate"},
              0},
        Chest{{.kind = 3, .coins = 120, .diamonds = 2, .song = 10002},
              120,
              2,
              FGUICollectEffect::coinAndDiamondType,
              {"change_total_coins", "change_total_diamond", "AutoShowRate"},
              0},
        Chest{{.kind = 2, .song = 10003}, 0, 0, std::nullopt, {"AutoShowRate"}, 10003},
        Chest{{.kind = 1, .song = 0}, 0, 0, std::nullopt, {"AutoShowRate"}, 0},
        Chest{{.kind = 3, .song = -2}, 0, 0, std::nullopt, {"AutoShowRate"}, 0},
        // Not in the catalogue: the lookup would give the tutorial, which is no song to offer.
        Chest{{.kind = 1, .song = 15555}, 0, 0, std::nullopt, {"AutoShowRate"}, 0}));

TEST_F(FGUIReceiveAwardLayerTest, ARandomSongIsOneOfTheLockedPaidSongsAndIsOffered) {
    complete({.kind = 3, .song = -1});
    openChest();
    // The draw is random, so the test accepts whichever locked song was unlocked and then expects
    // that same one to be offered.
    std::vector<int> unlocked;
    for (int song : lockedPaidSongs)
        if (isUnlocked(song))
            unlocked.push_back(song);
    ASSERT_EQ(unlocked.size(), 1u) << "drawn and unlocked with the tokens spent";
    EXPECT_EQ(SongRecordManager::getInstance()->getTotalUnlockSong(), 1);
    wait(1);
    tap(front<FGUIReceiveAwardLayer>()->child("n5"));
    wait(2.6);
    EXPECT_EQ(offeredSong(), unlocked.front());
    EXPECT_EQ(postsOf({"AutoShowRate"}).size(), 1u);
}

TEST_F(FGUIReceiveAwardLayerTest, WithEveryPaidSongUnlockedARandomSongGivesNothing) {
    complete({.kind = 3, .song = -1});
    // Unlocked after the reward is set up but before the chest opens, so the draw finds no
    // candidates left. The total of 3 below shows that nothing was added.
    for (int song : lockedPaidSongs)
        SongRecordManager::getInstance()->saveUnlock(song, true, "test", false);
    openChest();
    EXPECT_EQ(SongRecordManager::getInstance()->getTotalUnlockSong(), 3);
    wait(1);
    tap(front<FGUIReceiveAwardLayer>()->child("n5"));
    wait(2.6);
    EXPECT_EQ(count<FGUIRecommendLayer>(), 0);
    EXPECT_EQ(postsOf({"AutoShowRate"}).size(), 1u);
}

TEST_F(FGUIReceiveAwardLayerTest, AChestWithoutItsOpeningStillPaysAfterTheDelay) {
    // Replaces the skeleton of kind 1 with one that has no animations. It has to be written before
    // the popup loads its chest.
    writeResource(tokenBoxChest::fileOf(1), R"({"bones": [{"name": "chest"}], "animations": {}})");
    complete({.kind = 1, .coins = 50});
    FGUIReceiveAwardLayer& popup = openChest();
    wait(1);
    speaker.effects.clear();
    tap(popup.child("n5"));
    EXPECT_FALSE(popup.getChest()->isPlaying());
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"}) << "no sound of an opening";
    // The popup closes on its own delay and does not wait for an animation to report its end, so a
    // chest that cannot open does not hold it up.
    wait(2.6);
    EXPECT_EQ(count<FGUIReceiveAwardLayer>(), 0);
    ASSERT_EQ(flights().size(), 1u);
    untilLanded();
    EXPECT_EQ(postsOf({"change_total_coins", "AutoShowRate"}),
              (std::vector<std::string>{"change_total_coins", "AutoShowRate"}));
}

TEST_F(FGUIReceiveAwardLayerTest, WithoutARewardNoChestOpensAndNothingIsSpent) {
    // An empty reward table takes effect when initSongs loads the data again. With no reward to
    // give, opening reports false and creates no popup.
    writeResource("data/musicbox.csv", rewards::rewardTable({}));
    initSongs();
    EXPECT_FALSE(navigation::openReceiveAward());
    EXPECT_EQ(count<FGUIReceiveAwardLayer>(), 0);
    EXPECT_EQ(player().getTotalCoins(), 1000);
}

class ShippedChestTest : public FGUIReceiveAwardLayerTest, public testing::WithParamInterface<int> {};

TEST_P(ShippedChestTest, WaitsThenOpensOnceAndHoldsOpenBeforeItsRewardComes) {
    const engine::Ref<engine::Skeleton> chest = tokenBoxChest::create(GetParam());
    ASSERT_NE(chest, nullptr);
    scene->addChild(chest);
    EXPECT_EQ(chest->getAnimation(), tokenBoxChest::idleMovement);
    std::vector<std::string> completed;
    // Registered before the opening starts, so its end cannot be missed. The idle movement must
    // not appear in the list.
    chest->onComplete([&](const std::string& name) { completed.push_back(name); });
    chest->play(tokenBoxChest::openMovement, false);
    // The opening must have ended at least 0.05 seconds before the popup closes. A longer
    // animation in a chest file, or a shorter grantDelay, would cut it off and fail here.
    wait(FGUIReceiveAwardLayer::grantDelay - 0.05);
    EXPECT_EQ(completed, std::vector<std::string>{tokenBoxChest::openMovement});
    EXPECT_FALSE(chest->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedChestTest, testing::Values(1, 2, 3));

TEST_F(FGUIReceiveAwardLayerTest, ThereIsNoChestOfAnUnknownKind) {
    // Creating a chest of kind 4 logs this line and gives null. Asking for the file of kind 0
    // gives an empty name.
    expectLog("There is no chest of kind 4");
    EXPECT_EQ(tokenBoxChest::create(4), nullptr);
    EXPECT_EQ(tokenBoxChest::fileOf(0), "");
}

struct Unopened {
    Reward reward;
    int coins;
    // The song that must be unlocked after the restart, or 0 when the reward has none.
    int unlocked;
};

class UnopenedChestTest : public FGUIReceiveAwardLayerTest, public testing::WithParamInterface<Unopened> {};

TEST_P(UnopenedChestTest, AGameClosedBeforeTheTapKeepsTheRewardOfTheSpentTokens) {
    const Unopened chest = GetParam();
    complete(chest.reward);
    openPage();
    // Opens the chest through the page's own button and not through openChest, so the real path is
    // the one that must save the reward.
    tap(page->child("m_collectReward.m_collectNote.m_rewardBtn"));
    ASSERT_EQ(count<FGUIReceiveAwardLayer>(), 1);

    // Lets go of the page before the restart. The chest is never tapped, so whatever is found in
    // the store was saved while the popup was being built.
    page = nullptr;
    restart();
    engine::KeyValueStore& store = engine::Engine::instance().store();
    EXPECT_EQ(store.getInt("key_song_wave_curNumber"), 6) << "the tokens are spent";
    EXPECT_EQ(store.getInt("key_song_wave_reward_id"), 0);
    EXPECT_EQ(store.getInt("save_total_coins"), 1000 + chest.coins);
    if (chest.unlocked) {
        // A song's record is stored as parts separated by semicolons, and the third part is 1 once
        // the song is unlocked.
        EXPECT_EQ(split(store.getString("song_record_" + std::to_string(chest.unlocked)), ";").at(2), "1");
    }
}

// One reward of coins and one of a song, since the two are kept under different keys.
INSTANTIATE_TEST_SUITE_P(Rewards, UnopenedChestTest,
                         testing::Values(Unopened{{.kind = 2, .coins = 50}, 50, 0},
                                         Unopened{{.kind = 3, .song = 10003}, 0, 10003}));

} // namespace
