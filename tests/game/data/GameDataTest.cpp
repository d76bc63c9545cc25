/*
 * Checks the player data kept by GameData: its defaults, its storage keys, the limits of its
 * setters and the calls it makes to the sound and Java sides. The fixture's fakes record what
 * reaches the store, the speaker and Java. A restart builds the data again from the same fake
 * storage, so a value that comes back must have been saved. The table of saved values serves both
 * halves of that check, first writing through the setters and then reading through the getters.
 */
#include "game/data/GameData.h"

#include "EngineFixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::StoredValue;

/// A value as the store holds it: flags and whole numbers as integers, the daily double's end as a double.
StoredValue stored(bool value) {
    return int64_t{value};
}
// The overloads are chosen by the exact type a getter returns, so a getter that changes from int
// to int64_t would be expected as a double.
StoredValue stored(int value) {
    return int64_t{value};
}
// A double holds whole numbers exactly up to 2^53, far beyond any time in seconds used here.
StoredValue stored(int64_t value) {
    return static_cast<double>(value);
}
StoredValue stored(float value) {
    return double{value};
}
StoredValue stored(const std::string& value) {
    return value;
}

// One saved value: the key it must have, the form it must have in the store, and how to write and
// read it through GameData.
struct SavedValue {
    const char* key;
    StoredValue value;
    std::function<void(GameData&)> set;
    std::function<StoredValue(GameData&)> get;
};

// The name is pasted into both accessors, so SAVED(TotalStar, ...) calls setTotalStar and
// getTotalStar. The value is pasted too, which lets the lambdas work without captures; it must not
// contain a comma outside parentheses. Setters that take a second argument do not fit and are
// written out at the end of the list.
#define SAVED(Name, Key, Value)                                                                                        \
    SavedValue {                                                                                                       \
        Key, stored(Value), [](GameData& data) { data.set##Name(Value); },                                             \
            [](GameData& data) { return stored(data.get##Name()); }                                                    \
    }

/// Every saved value of the player data, with a value that is not its default.
const std::vector<SavedValue>& savedValues() {
    // The list is built once, on the first call, and shared by the tests after that.
    static const std::vector<SavedValue> values = {
        SAVED(IsSoundVolum, "set_sound_volum", false),
        SAVED(IsVibrate, "set_vibrate_on", false),
        SAVED(TotalStar, "save_total_star", 42),
        SAVED(PlayerBannerID, "save_palyer_banner", 3),
        SAVED(PlayerProFileID, "save_palyer_profile", 1007),
        SAVED(PlayerFrameID, "save_player_frame", 4),
        SAVED(PlayerCountryID, "save_player_country", std::string("NO")),
        SAVED(PlayerName, "save_player_name", std::string("Ola")),
        SAVED(Daily3StarNum, "daily_3star_num", 2),
        SAVED(DailyTurnTableNum, "daily_turntable_num", 1),
        SAVED(DailyDiamondNum, "daily_diamond_num", 0),
        SAVED(IsDailyCoinsNum, "daily_coins_num", false),
        SAVED(PlaySongID, "play_song_id", 10023),
        SAVED(SavePlaySongID, "save_play_song_id", 10024),
        SAVED(IsFirstGame, "key_frist_game", false),
        SAVED(IsFirstRelive, "key_frist_relive", false),
        SAVED(PlaySongNum, "key_play_song_num", 7),
        // Past 2038, where 32 bits no longer hold it.
        SAVED(DailyDoubleTime, "daily_chellenge_double_time", int64_t{4'102'444'800}),
        SAVED(IsDailyDouble, "daily_chellenge_double_finish", true),
        SAVED(IsShowChellenge, "key_chellenge_dialog", true),
        SAVED(IsFavoriteHint, "key_favorite_dialog", true),
        SAVED(IsNewSongHint, "key_show_newsong_dialog", true),
        SAVED(IsHotSongHint, "key_show_hotsong_dialog", true),
        SAVED(TotalUnlockSongCount, "key_unlock_song_count", 9),
        SAVED(IsAutoShowRate, "key_auto_show_rate", true),
        SAVED(IsFirstDayUser, "key_first_day_user", false),
        SAVED(ReliveSongNum, "key_relive_song_num", 3),
        SAVED(IsFirstVideoFinish, "key_video_load_finish", false),
        SAVED(IsFirstTimeZoneInUSA, "key_first_timezone_usa", true),
        SAVED(IsTimeZoneInUSA, "key_timezone_usa", true),
        SAVED(FirstLanguage, "key_first_language", std::string("_fr")),
        SAVED(RankWeekNumber, "key_rank_week_number", 12),
        SAVED(RankMonthNumber, "key_rank_month_number", 3),
        SAVED(IsShowMatchTips, "key_show_match_tips", true),
        {"save_total_coins", stored(1500), [](GameData& data) { data.setTotalCoins(1500, "test"); },
         [](GameData& data) { return stored(data.getTotalCoins()); }},
        {"save_total_diamond", stored(25), [](GameData& data) { data.setTotalDiamond(25, "test"); },
         [](GameData& data) { return stored(data.getTotalDiamond()); }},
    };
    return values;
}

// Writes an argument the way it looks in a call: 25 stays 25, a flag becomes true or false, and
// text gets quotes. Other types show as a question mark.
std::string describe(const engine::JavaValue& value) {
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    if (const auto* number = std::get_if<int32_t>(&value))
        return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return '"' + *text + '"';
    return "?";
}

class GameDataTest : public support::EngineFixture {
protected:
    GameData& start() {
        startEngine();
        return *GameData::getInstance();
    }

    GameData& restart() {
        // Only the fakes survive the stop, so references to the earlier GameData must not be used
        // afterwards.
        stopEngine();
        return start();
    }

    /// The Java calls so far as "Class.method(arguments)", forgetting them.
    std::vector<std::string> takeJavaCalls() {
        std::vector<std::string> calls;
        for (const engine::JavaCall& call : java.calls) {
            // The package path is cut at its last slash. Without a slash, rfind gives npos, and
            // adding 1 wraps to 0, which keeps the whole name.
            std::string line = call.className.substr(call.className.rfind('/') + 1) + "." + call.method + "(";
            for (size_t index = 0; index < call.arguments.size(); ++index)
                line += (index ? ", " : "") + describe(call.arguments[index]);
            calls.push_back(line + ")");
        }
        // Emptying the log lets a test discard the calls of the start and then see only those of
        // the step it checks.
        java.calls.clear();
        return calls;
    }
};

TEST_F(GameDataTest, AFreshInstallStartsWithTheDefaults) {
    // The answer has to be there before the start, because the delay time is asked for while the
    // game starts.
    java.answers["FunctionLibrary.getDeviceModelStartTime"] = int32_t{120};
    GameData& data = start();

    struct Default {
        const char* name;
        StoredValue read;
        StoredValue expected;
    };
    // Each getter runs while this list is built, so all the reads are over before the store is
    // examined below.
    const Default defaults[] = {
        {"TotalCoins", stored(data.getTotalCoins()), stored(0)},
        {"TotalDiamond", stored(data.getTotalDiamond()), stored(0)},
        {"DailyDiamondNum", stored(data.getDailyDiamondNum()), stored(5)},
        {"DailyTurnTableNum", stored(data.getDailyTurnTableNum()), stored(5)},
        {"IsDailyCoinsNum", stored(data.getIsDailyCoinsNum()), stored(true)},
        {"IsSoundVolum", stored(data.getIsSoundVolum()), stored(true)},
        {"IsVibrate", stored(data.getIsVibrate()), stored(true)},
        {"IsFirstGame", stored(data.getIsFirstGame()), stored(true)},
        {"IsFirstGameTA", stored(data.getIsFirstGameTA()), stored(true)},
        {"IsFirstRelive", stored(data.getIsFirstRelive()), stored(true)},
        {"IsFirstDayUser", stored(data.getIsFirstDayUser()), stored(true)},
        {"IsFirstVideoFinish", stored(data.getIsFirstVideoFinish()), stored(true)},
        {"PlayerCountryID", stored(data.getPlayerCountryID()), stored(std::string("Aearth"))},
        {"PlayerName", stored(data.getPlayerName()), stored(std::string())},
        {"PlaySongID", stored(data.getPlaySongID()), stored(0)},
        {"TotalStar", stored(data.getTotalStar()), stored(0)},
        {"DailyDoubleTime", stored(data.getDailyDoubleTime()), stored(int64_t{0})},
        {"UnitWidth", stored(data.getUnitWidth()), stored(180.f)},
        {"UnitHeight", stored(data.getUnitHeight()), stored(320.f)},
        {"IsAddScore", stored(data.getIsAddScore()), stored(true)},
        {"IsDeviceLowShowAni", stored(data.getIsDeviceLowShowAni()), stored(true)},
        {"RemoteConfigNumber", stored(data.getRemoteConfigNumber()), stored(-2)},
        {"DeviceDelayTime", stored(data.getDeviceDelayTime()), stored(120.f)},
        {"SelectSongType", stored(data.getSelectSongType()), stored(0)},
        {"RankWeekCountdownTime", stored(data.getRankWeekCountdownTime()), stored(std::string())},
    };
    for (const Default& value : defaults)
        EXPECT_EQ(value.read, value.expected) << value.name;

    // Reading the defaults writes nothing; only the device id is fetched and kept.
    stopEngine();
    // The whole map is compared, so a getter that saved its default would add a key and fail here.
    // The device id is empty because the fake Java side was given no answer for it.
    EXPECT_EQ(storage.values, (engine::StoredValues{{"mThinkingDeviceId", std::string()}}));
}

TEST_F(GameDataTest, EverySavedValueKeepsItsKeyAcrossARestart) {
    GameData& before = start();
    for (const SavedValue& value : savedValues())
        value.set(before);
    // The engine is stopped before the store is read, so writes still waiting at the end are
    // included.
    stopEngine();

    for (const SavedValue& value : savedValues()) {
        const auto found = storage.values.find(value.key);
        ASSERT_NE(found, storage.values.end()) << value.key;
        EXPECT_EQ(found->second, value.value) << value.key;
    }
    // No other key belongs to the player data.
    EXPECT_EQ(storage.values.size(), savedValues().size() + 1);
    // With the count above, this accounts for the one extra key: the device id, which is saved at
    // the start and not through a setter in the list.
    EXPECT_TRUE(storage.values.contains("mThinkingDeviceId"));

    GameData& after = start();
    // The getters run on a new start, so they can only return what was loaded from the store.
    for (const SavedValue& value : savedValues())
        EXPECT_EQ(value.get(after), value.value) << value.key;
    // This flag is true on a fresh install and has no entry in the list, yet it must be false on
    // the second start.
    EXPECT_FALSE(after.getIsFirstGameTA());
}

TEST_F(GameDataTest, SettersClampWhatTheyStoreAndSave) {
    // A setter call with a value at or beyond its limit, and the number that must then be both
    // returned and saved.
    struct Clamp {
        const char* key;
        std::function<void(GameData&)> set;
        std::function<int(GameData&)> get;
        int expected;
    };
    // Counts stop at 0. Song ids must be above 0: 0 and -4 both turn into 19002, while 1, the
    // lowest accepted id, is kept.
    const Clamp clamps[] = {
        {"save_total_coins", [](GameData& data) { data.setTotalCoins(-5, "test"); },
         [](GameData& data) { return data.getTotalCoins(); }, 0},
        {"save_total_diamond", [](GameData& data) { data.setTotalDiamond(-1, "test"); },
         [](GameData& data) { return data.getTotalDiamond(); }, 0},
        {"save_total_star", [](GameData& data) { data.setTotalStar(-3); },
         [](GameData& data) { return data.getTotalStar(); }, 0},
        {"daily_3star_num", [](GameData& data) { data.setDaily3StarNum(-1); },
         [](GameData& data) { return data.getDaily3StarNum(); }, 0},
        {"daily_turntable_num", [](GameData& data) { data.setDailyTurnTableNum(-2); },
         [](GameData& data) { return data.getDailyTurnTableNum(); }, 0},
        {"daily_diamond_num", [](GameData& data) { data.setDailyDiamondNum(-7); },
         [](GameData& data) { return data.getDailyDiamondNum(); }, 0},
        {"play_song_id", [](GameData& data) { data.setPlaySongID(0); },
         [](GameData& data) { return data.getPlaySongID(); }, 19002},
        {"play_song_id", [](GameData& data) { data.setPlaySongID(-4); },
         [](GameData& data) { return data.getPlaySongID(); }, 19002},
        {"play_song_id", [](GameData& data) { data.setPlaySongID(1); },
         [](GameData& data) { return data.getPlaySongID(); }, 1},
        {"save_play_song_id", [](GameData& data) { data.setSavePlaySongID(0); },
         [](GameData& data) { return data.getSavePlaySongID(); }, 19002},
    };
    GameData& data = start();
    for (const Clamp& clamp : clamps) {
        clamp.set(data);
        EXPECT_EQ(clamp.get(data), clamp.expected) << clamp.key;
        // The storage is read while the engine still runs, so outside a step a setter's write must
        // arrive at once.
        EXPECT_EQ(storage.values.at(clamp.key), stored(clamp.expected)) << clamp.key;
    }
}

TEST_F(GameDataTest, AStoreEditedBelowZeroStillReadsNoCurrency) {
    // The negative numbers go straight into the storage, past the setters, so only the reading
    // side can raise them to 0.
    storage.values["save_total_coins"] = int64_t{-20};
    storage.values["save_total_diamond"] = int64_t{-3};
    GameData& data = start();
    EXPECT_EQ(data.getTotalCoins(), 0);
    EXPECT_EQ(data.getTotalDiamond(), 0);
}

TEST_F(GameDataTest, SettingTheStarsPostsEveryTime) {
    GameData& data = start();
    // The observer is held in a local reference, so it stays alive for both posts.
    const engine::Ref<engine::Object> observer = engine::make<engine::Object>();
    int posts = 0;
    engine::Engine::instance().notifications().observe(observer, "change_total_star", [&](engine::Object*) {
        EXPECT_EQ(data.getTotalStar(), 5) << "posted after the value is stored";
        ++posts;
    });
    data.setTotalStar(5);
    // The same value again must still post; a setter that skipped unchanged values would leave the
    // count at 1.
    data.setTotalStar(5);
    EXPECT_EQ(posts, 2);
}

TEST_F(GameDataTest, EffectsFollowTheSoundSwitch) {
    // The sound file has to exist as a resource for the effect to reach the speaker.
    writeResource("sound/startBtn.mp3", "mp3");
    GameData& data = start();
    data.playEffect("sound/startBtn.mp3");
    ASSERT_EQ(speaker.effects.size(), 1u);
    // The speaker gets a path that may have the resource folder in front, so only its end is
    // compared.
    EXPECT_TRUE(speaker.effects[0].ends_with("sound/startBtn.mp3"));

    data.setIsSoundVolum(false);
    data.playEffect("sound/startBtn.mp3");
    // The count stays at 1: with the sound off, the second effect never reaches the speaker.
    EXPECT_EQ(speaker.effects.size(), 1u);
}

TEST_F(GameDataTest, VibratesOnlyWhenSwitchedOnAndTheDeviceCanAffordIt) {
    struct Case {
        bool vibrate;
        // Passed to setIsDeviceLowShowAni, where true means that the device may vibrate.
        bool deviceCanAfford;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, true, {"FunctionLibrary.doShake(25)"}},
        {true, false, {}},
        {false, true, {}},
    };
    GameData& data = start();
    for (const Case& test : cases) {
        data.setIsVibrate(test.vibrate);
        data.setIsDeviceLowShowAni(test.deviceCanAfford);
        // Drops the calls made so far, so that only those of doShake are compared.
        takeJavaCalls();
        data.doShake(25);
        EXPECT_EQ(takeJavaCalls(), test.calls) << test.vibrate << test.deviceCanAfford;
    }
}

TEST_F(GameDataTest, TheBannerIsShownExceptOnExcludedDevices) {
    struct Case {
        bool visible;
        bool excluded;
        std::vector<std::string> calls;
    };
    // Showing asks about the device first, and an excluded device gets no request at all. Hiding
    // does not ask, so it works on an excluded device too.
    const Case cases[] = {
        {true,
         false,
         {"FunctionLibrary.isExcludedDevice()", "AdmobLibrary.requestBannerAds()",
          "AdmobLibrary.setBannerVisible(true)"}},
        {true, true, {"FunctionLibrary.isExcludedDevice()"}},
        {false, true, {"AdmobLibrary.setBannerVisible(false)"}},
    };
    GameData& data = start();
    for (const Case& test : cases) {
        // The answer changes between rows of the same run, so the game must ask on each show and
        // not remember an earlier answer.
        java.answers["FunctionLibrary.isExcludedDevice"] = test.excluded;
        takeJavaCalls();
        data.setBannerVisible(test.visible);
        EXPECT_EQ(takeJavaCalls(), test.calls) << test.visible << test.excluded;
    }
}

TEST_F(GameDataTest, TheDeviceIdIsAskedForUntilOneIsKept) {
    // The host has none at first: the empty answer is saved, and asked again at the next start.
    start();
    EXPECT_EQ(storage.values.at("mThinkingDeviceId"), StoredValue(std::string()));

    java.answers["FunctionLibrary.getThinkingDeviceId"] = std::string("device-1");
    // The empty text saved by the first start counts as no id, so this start asks again and gets
    // the answer.
    EXPECT_EQ(restart().getThinkingDeviceId(), "device-1");

    java.answers["FunctionLibrary.getThinkingDeviceId"] = std::string("device-2");
    // Nothing is left in the log, so the list below holds the calls of the third start alone.
    takeJavaCalls();
    GameData& data = restart();
    EXPECT_EQ(data.getThinkingDeviceId(), "device-1");
    // The start time is the only question asked; a call for the device id would appear in this
    // list, even if its answer were then ignored.
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"FunctionLibrary.getDeviceModelStartTime()"});
    EXPECT_EQ(storage.values.at("mThinkingDeviceId"), StoredValue(std::string("device-1")));
}

TEST_F(GameDataTest, DeletingTheDataWritesNothingBackOverIt) {
    GameData& data = start();
    takeJavaCalls();
    engine::KeyValueStore& store = engine::Engine::instance().store();
    // Inside a step, writes wait in the store until endStep, so the coins are still pending when
    // the data is deleted.
    store.beginStep();
    data.setTotalCoins(300, "test");
    data.deleteUserDefaultXML();
    // This is where a pending write would reach the storage and bring the deleted coins back.
    store.endStep();

    // The deletion itself is left to the Java side, with a single call.
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"FunctionLibrary.deleteUserDefault()"});
    EXPECT_FALSE(storage.values.contains("save_total_coins"));
    // The store's own copy must be emptied too: the device id was saved before the step and must
    // no longer be found.
    EXPECT_FALSE(store.has("mThinkingDeviceId"));
}

} // namespace
