/*
 * Checks the popup of the daily challenge: its three songs, the countdown to midnight, the reward
 * for playing all three and the start of a song. Tests prepare the player's data and the clock
 * first and then open the popup, which reads both. After that, stepping the engine moves the clock
 * as well, so countdowns, expiry and the change of day happen as they would in play. Results are
 * read from the texts and controller pages on screen, from the player's data, and from the
 * recorded roads, sounds and banner calls.
 */
#include "game/screens/home/FGUIDailyChellengeLayer.h"

#include "game/core/Navigation.h"
#include "game/screens/home/FGUIDoubleRewardLayer.h"

#include "ui/Controller.h"
#include "ui/Loader.h"

#include "SongListFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;

/// The start of a day by the fixture's clock, whose local time is UTC.
constexpr int64_t midnight = 1'800'057'600;

class FGUIDailyChellengeLayerTest : public songlist::SongListFixture {
protected:
    // Leaves the player with the three entries of the day, which finish() and the tests
    // dereference without a check.
    FGUIDailyChellengeLayerTest() {
        initSongs();
        player().updateDailyLocalTime();
    }

    // Tests give navigation a pointer to a local vector; clearing it keeps a later test from
    // recording into one that is gone.
    ~FGUIDailyChellengeLayerTest() override { navigation::recordRoadsIn(nullptr); }

    /// Marks the first `count` songs of the day as played, with some tokens each, and saves the challenge.
    void finish(int count) {
        for (int index = 0; index < count; ++index) {
            ChellengeModel& entry = *player().getDailyChellengeModel(index);
            entry.setIsChellengeFinish(true);
            // Gives each song its own amount: 100 for the first, 101 for the second, 102 for the
            // third.
            entry.setSongWave(100 + index);
        }
        player().setDailyChellengeModel();
    }

    FGUIDailyChellengeLayer& open() {
        popup = FGUIDailyChellengeLayer::open();
        EXPECT_NE(popup, nullptr);
        // Half a second of countdown passes here, so tests that count exact seconds open the popup
        // themselves.
        wait(0.5); // its opening
        return *popup;
    }

    std::string text(const std::string& path) const {
        const ui::Object* object = root->findPath(path);
        return object ? object->getText() : "(missing)";
    }

    /// The page of the controller "c1" of the popup, or of the card of entry 0 to 2.
    int page(int entry = -1) const {
        // Entries count from 0 but cards from 1, so entry 0 is "m_songItem1". On a card, page 1 is
        // a song still to play and page 0 a played one; on the popup, page 1 means that the double
        // is running. A missing component gives -1.
        const std::string path = entry < 0 ? "" : "m_songItem" + std::to_string(entry + 1);
        const auto* component = entry < 0 ? popup->child<ui::Component>("main") : popup->child<ui::Component>(path);
        return component ? component->getController("c1")->getSelectedIndex() : -1;
    }

    // Searches the root's direct children, in their order, and is empty when no reward is open.
    std::vector<FGUIDoubleRewardLayer*> rewards() const {
        std::vector<FGUIDoubleRewardLayer*> found;
        for (const auto& child : root->getChildren())
            if (auto* reward = dynamic_cast<FGUIDoubleRewardLayer*>(child.get()))
                found.push_back(reward);
        return found;
    }

    // Reads the store itself, not the player's memory, so it shows what has really been saved.
    static std::string savedChallenge() {
        return engine::Engine::instance().store().getString("daily_chellenge_song", "");
    }

    Ref<FGUIDailyChellengeLayer> popup;
};

TEST_F(FGUIDailyChellengeLayerTest, ShowsTheSongsOfTheDayInFrontOfTheScreenAndEasesIn) {
    // The scene wants no banner, so the popup must show it while open and hide it again on
    // closing.
    player().setIsSceneShowBanner(false);
    // Leaves 3661 seconds until midnight, which the countdown shows as 01:01:01.
    clock.setWallTime(midnight - 3600 - 61);
    navigation::openDailyChallenge();
    popup = dynamic_cast<FGUIDailyChellengeLayer*>(root->getChildren().back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSortingOrder(), 9999);
    EXPECT_TRUE(speaker.effects.empty()) << "the callers play the popup's sound";
    step(frame);
    EXPECT_LT(popup->child("main")->getAlpha(), 1) << "the popup is still coming in";
    wait(0.5);
    EXPECT_EQ(popup->child("main")->getAlpha(), 1);

    EXPECT_EQ(text("m_dailyText"), "Daily challenge");
    EXPECT_EQ(text("m_countTime1"), "01:01:01");
    EXPECT_EQ(text("m_finsihPro.score"), "0/3");
    EXPECT_EQ(page(), 0);
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        const ChellengeModel& song = *player().getDailyChellengeModel(entry);
        const std::string card = "m_songItem" + std::to_string(entry + 1);
        EXPECT_EQ(page(entry), 1);
        EXPECT_EQ(popup->child<ui::Loader>(card + ".m_icon")->getIcon(),
                  "cover/" + std::to_string(song.getCoverID()) + ".png");
        EXPECT_EQ(text(card + ".m_songName.title"), record(song.getSongID()).getSongName());
        EXPECT_EQ(text(card + ".m_songWave"), "x2 Token bonus");
        EXPECT_EQ(text(card + ".m_playBtn"), "Play");
    }

    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});
    tap(popup->child("m_closeBtn"));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false})) << "the scene's banner state comes back";
}

TEST_F(FGUIDailyChellengeLayerTest, WithTwoSongsPlayedTheRewardButtonOnlyTogglesItsTips) {
    finish(2);
    open();
    EXPECT_EQ(text("m_finsihPro.score"), "2/3");
    // The bar counts in percent, so two of three songs are about 66.67.
    EXPECT_FLOAT_EQ(popup->child<ui::ProgressBar>("m_finsihPro")->getValue(), 200.f / 3);
    ui::Object& tips = *popup->child("m_rewardTips");
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(text("m_rewardTips.n1"),
              "Play all three songs, then open the chest for an hour of double tokens. Each song counts once a day.");

    // The first tap shows the tips and the second hides them; with a song missing, neither gives
    // the reward.
    tap(popup->child("m_rewardBtn"));
    EXPECT_TRUE(tips.isVisible());
    tap(popup->child("m_rewardBtn"));
    EXPECT_FALSE(tips.isVisible());
    EXPECT_TRUE(rewards().empty());
    EXPECT_FALSE(player().getIsDailyDouble());
}

TEST_F(FGUIDailyChellengeLayerTest, TheRewardOfThreeSongsStartsAnHourOfDoubleTokens) {
    finish(3);
    open();
    int changes = 0;
    // Held by a Ref for the whole test, as only a plain pointer goes to the notifications.
    const Ref<engine::Object> observer = engine::make<engine::Object>();
    engine::Engine::instance().notifications().observe(observer.get(), notifyDailyLocalTimeChange,
                                                       [&](engine::Object*) { ++changes; });
    // Drops earlier sounds, so the list below holds those of the tap alone.
    speaker.effects.clear();

    tap(popup->child("m_rewardBtn"));
    ASSERT_EQ(rewards().size(), 1u);
    FGUIDoubleRewardLayer& reward = *rewards().front();
    EXPECT_EQ(reward.getSortingOrder(), 9999);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(player().getIsDailyDouble());
    EXPECT_EQ(player().getDailyDoubleTime(), clock.wallTime() + 3600);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/startBtn.mp3", "sound/itemreward.mp3"}));
    EXPECT_EQ(reward.child("m_rewardTips")->getText(), "Congratulations!");
    EXPECT_EQ(reward.child("m_getBtn")->getText(), "Tap to continue");

    EXPECT_EQ(page(), 1) << "the popup below counts the double down";
    EXPECT_EQ(text("m_rewardCountdown"), "01:00:00");
    // The double has been running for more than 1.5 s when the text is read below; the 3598 whole
    // seconds left are 00:59:58.
    wait(1.5);
    tapAt({40, 160});
    EXPECT_TRUE(rewards().empty()) << "a tap anywhere goes on";
    EXPECT_EQ(text("m_rewardCountdown"), "00:59:58");
}

TEST_F(FGUIDailyChellengeLayerTest, TheDoubleEndsWhenItsTimeIsUp) {
    finish(3);
    player().setIsDailyDouble(true);
    player().setDailyDoubleTime(clock.wallTime() + 2);
    // Opened without the helper, whose wait would use up part of the two seconds.
    popup = FGUIDailyChellengeLayer::open();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(text("m_rewardCountdown"), "00:00:02");
    // Steps of a whole second let the clock pass each displayed value once.
    step(1.0);
    EXPECT_EQ(text("m_rewardCountdown"), "00:00:01");
    step(1.0);
    EXPECT_FALSE(player().getIsDailyDouble());
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(text("m_rewardCountdown"), "00:00:00");
}

TEST_F(FGUIDailyChellengeLayerTest, MidnightRenewsTheChallengeWhileItIsOpen) {
    clock.setWallTime(midnight - 2);
    finish(3);
    player().setIsDailyDouble(true);
    // The double would last an hour, so its end two seconds later comes from the new day and not
    // from its own time.
    player().setDailyDoubleTime(clock.wallTime() + 3600);
    // Kept to compare with the store after midnight, when new songs must have been saved.
    const std::string yesterday = savedChallenge();
    popup = FGUIDailyChellengeLayer::open();
    EXPECT_EQ(text("m_countTime1"), "00:00:02");
    EXPECT_EQ(text("m_finsihPro.score"), "3/3");

    step(1.0);
    EXPECT_EQ(text("m_countTime1"), "00:00:01");
    step(1.0);
    EXPECT_FALSE(player().getIsDailyDouble()) << "the day was reset";
    // Exactly at midnight a full day of 86400 seconds lies ahead, shown as 24:00:00 and not as
    // zero.
    EXPECT_EQ(text("m_countTime1"), "24:00:00");
    step(1.0);
    EXPECT_EQ(text("m_countTime1"), "23:59:59");
    EXPECT_EQ(text("m_finsihPro.score"), "0/3");
    EXPECT_EQ(popup->child<ui::ProgressBar>("m_finsihPro")->getValue(), 0);
    EXPECT_EQ(page(), 0);
    EXPECT_NE(savedChallenge(), yesterday);
    // The cards must show the songs of the new day, all of them playable again.
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        const ChellengeModel& song = *player().getDailyChellengeModel(entry);
        EXPECT_EQ(page(entry), 1);
        EXPECT_EQ(text("m_songItem" + std::to_string(entry + 1) + ".m_songName.title"),
                  record(song.getSongID()).getSongName());
    }
}

TEST_F(FGUIDailyChellengeLayerTest, APlayedSongShowsItsTokensAndCannotBeStartedAgain) {
    finish(1);
    std::vector<std::string> roads;
    navigation::recordRoadsIn(&roads);
    open();
    EXPECT_EQ(page(0), 0);
    EXPECT_EQ(text("m_songItem1.m_songWave"), "100");
    const ui::Object& button = *popup->child("m_songItem1.m_playBtn");
    EXPECT_FALSE(button.isVisible());
    // Touches the place where the hidden button sits, as a player could.
    tapAt(centreOf(button));
    EXPECT_TRUE(roads.empty());
    // Still 0, so the touch has not chosen a song either.
    EXPECT_EQ(player().getSelectSongType(), 0);
}

TEST_F(FGUIDailyChellengeLayerTest, PlayingASongMarksItPlayedAndStartsItAsTheChallengeSongOnce) {
    std::vector<std::string> roads;
    navigation::recordRoadsIn(&roads);
    open();
    // Entry 1 is the song on card "m_songItem2". Its ID is kept before the press, to compare with
    // the song that is started.
    const int songID = player().getDailyChellengeModel(1)->getSongID();
    speaker.effects.clear();

    // A second finger on another song while the first still holds.
    pressTogether({centreOf(*popup->child("m_songItem2.m_playBtn")), centreOf(*popup->child("m_songItem3.m_playBtn"))});
    // Another attempt after the first song has started; it must not open a second road or mark the
    // third song.
    tap(popup->child("m_songItem3.m_playBtn"));

    EXPECT_EQ(roads, std::vector<std::string>{"download"});
    EXPECT_TRUE(player().getDailyChellengeModel(1)->getIsChellengeFinish());
    EXPECT_FALSE(player().getDailyChellengeModel(2)->getIsChellengeFinish());
    EXPECT_NE(savedChallenge().find(std::to_string(songID) + "_0_1_"), std::string::npos) << "the challenge is saved";
    EXPECT_EQ(player().getSelectSongType(), 111);
    EXPECT_EQ(player().getPlayChellengeSongID(), songID);
    // The current song must be set by the time the road is taken, as the play screen is reached
    // from there.
    ASSERT_NE(SongRecordManager::getInstance()->getCurPlaySong(), nullptr);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), songID);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
}

} // namespace
