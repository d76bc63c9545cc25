/*
 * Feeds host reports into MobileAdsLibrary through the exported Java functions and checks which
 * callback slots they run and which flags they change. The callbacks made by saying write to ran,
 * so its contents show both which slots fired and how often. The rule behind most of the tests is
 * that a report empties its slot and runs what was in it once.
 */
#include "game/platform/MobileAdsLibrary.h"

#include "game/data/GameData.h"
#include "game/platform/JavaExports.h"

#include "EngineFixture.h"

#include <string>
#include <vector>

namespace {

class MobileAdsLibraryTest : public support::EngineFixture {
protected:
    MobileAdsLibraryTest() { startEngine(); }

    MobileAdsLibrary& ads() { return *MobileAdsLibrary::getInstance(); }

    /// A callback that says it ran.
    MobileAdsLibrary::Callback saying(const std::string& what) {
        return [this, what] { ran.push_back(what); };
    }

    // Fills all five slots with distinct words, so a report that ran the wrong slot, or more than
    // one, would be visible in ran.
    void armEverySlot() {
        ads().fullAdClosedCallback = saying("closed");
        ads().rewardedLoadedCallback = saying("loaded");
        ads().rewardedViewedCallback = saying("viewed");
        ads().rewardedCanceledCallback = saying("cancelled");
        ads().rewardedNoNetworkCallback = saying("no network");
    }

    std::vector<std::string> ran;
};

TEST_F(MobileAdsLibraryTest, EachEventRunsItsOwnCallbackOnceAndEmptiesItsSlot) {
    struct Event {
        const char* name;
        void (*report)(JNIEnv*, jclass);
        const char* runs;
    };
    // The two interstitial reports share one slot and differ in the flag they leave. A null in the
    // last column marks a report that must run no callback at all.
    const Event events[] = {
        {"interstitial closed", Java_com_velmora_game_AdmobLibrary_onInterstitialClosed, "closed"},
        {"interstitial closed by the player", Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed, "closed"},
        {"rewarded viewed", Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed, "viewed"},
        {"rewarded cancelled", Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled, "cancelled"},
        {"native ad closed", Java_com_velmora_game_AdmobLibrary_onNativeAdsClosed, nullptr},
        {"banner shown", Java_com_velmora_game_AdmobLibrary_onBannerShow, nullptr},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        armEverySlot();
        ran.clear();
        event.report(nullptr, nullptr);
        // The second report finds the slot already emptied, so ran must still hold a single word.
        event.report(nullptr, nullptr);
        EXPECT_EQ(ran, event.runs ? std::vector<std::string>{event.runs} : std::vector<std::string>{});
    }
    // Taking in a report makes no call back to the host.
    EXPECT_TRUE(java.calls.empty());
}

TEST_F(MobileAdsLibraryTest, FlagsFollowTheEvents) {
    EXPECT_FALSE(ads().getIsBannerShow());
    EXPECT_FALSE(ads().getIsClickCloseFinish());
    Java_com_velmora_game_AdmobLibrary_onBannerShow(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed(nullptr, nullptr);
    EXPECT_TRUE(ads().getIsBannerShow());
    EXPECT_TRUE(ads().getIsClickCloseFinish());

    ads().doShowFullAd();
    EXPECT_FALSE(ads().getIsClickCloseFinish()) << "showing another interstitial forgets how the last one ended";
    ASSERT_EQ(java.calls.size(), 1u);

    Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed(nullptr, nullptr);
    // A closing native ad must leave the interstitial's flag alone; the plain interstitial report
    // below is what clears it. The banner flag stays set through all of this.
    Java_com_velmora_game_AdmobLibrary_onNativeAdsClosed(nullptr, nullptr);
    EXPECT_TRUE(ads().getIsClickCloseFinish());
    Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(nullptr, nullptr);
    EXPECT_FALSE(ads().getIsClickCloseFinish());
    EXPECT_TRUE(ads().getIsBannerShow());
}

TEST_F(MobileAdsLibraryTest, CleaningEmptiesEverySlot) {
    armEverySlot();
    // Despite its name, this also empties the interstitial slot, which the first report below
    // confirms.
    ads().cleanRewardedCallbacks();
    Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(nullptr, nullptr, 0);
    EXPECT_TRUE(ran.empty());
    // None of the reports above would run this slot, so it is looked at directly.
    EXPECT_FALSE(ads().rewardedNoNetworkCallback);
    EXPECT_FALSE(ads().getIsClickCloseFinish());
}

TEST_F(MobileAdsLibraryTest, ACallbackMayArmItsOwnSlotForTheNextReport) {
    // The callback refills the slot it is being run from. This works only if the library empties
    // the slot before the call; emptying it afterwards would throw "second" away. Of the three
    // reports, the third therefore finds nothing to run.
    ads().rewardedViewedCallback = [this] {
        ran.push_back("first");
        ads().rewardedViewedCallback = saying("second");
    };
    Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MobileAdsLibraryTest, TheFirstLoadedVideoClearsTheFirstVideoFlagWithOrWithoutACallback) {
    ASSERT_TRUE(GameData::getInstance()->getIsFirstVideoFinish());
    // No callback is armed yet, which shows that clearing the flag and storing it as 0 do not
    // depend on one.
    Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(nullptr, nullptr, 5);
    EXPECT_FALSE(GameData::getInstance()->getIsFirstVideoFinish());
    EXPECT_EQ(storage.values.at("key_video_load_finish"), engine::StoredValue(int64_t{0}));

    ads().rewardedLoadedCallback = saying("loaded");
    Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(nullptr, nullptr, 5);
    EXPECT_EQ(ran, std::vector<std::string>{"loaded"});
    EXPECT_FALSE(ads().rewardedLoadedCallback);
}

} // namespace
