#pragma once

#include "game/core/Property.h"
#include "game/data/ChellengeModel.h"
#include "game/data/SongRecordSource.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// Posted with no payload by `GameData::setTotalStar`, on every call.
inline constexpr char notifyChangeTotalStar[] = "change_total_star";
/// Posted with no payload when the daily values were reset and when the daily double ended.
inline constexpr char notifyDailyLocalTimeChange[] = "daily_local_time_change";

/// The field and getter of a value saved under `Key`, a literal that is its only spelling; the field is read with
/// `Fallback` when the player data is made.
#define SAVED_VALUE(Type, Name, Key, Fallback)                                                                         \
protected:                                                                                                             \
    static constexpr char key##Name[] = Key;                                                                           \
    Type _##Name = load(key##Name, Type(Fallback));                                                                    \
                                                                                                                       \
public:                                                                                                                \
    virtual Type get##Name() const {                                                                                   \
        return _##Name;                                                                                                \
    }

/// A saved value whose setter stores it and writes the key at once.
#define SAVED_PROPERTY(Type, Name, Key, Fallback)                                                                      \
    SAVED_VALUE(Type, Name, Key, Fallback)                                                                             \
    virtual void set##Name(Type value) {                                                                               \
        _##Name = std::move(value);                                                                                    \
        save(key##Name, _##Name);                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:

/// A saved value whose setter, in GameData.cpp, corrects the value before it stores and saves it.
#define SAVED_PROPERTY_CHECKED(Type, Name, Key, Fallback)                                                              \
    SAVED_VALUE(Type, Name, Key, Fallback)                                                                             \
    virtual void set##Name(Type value);                                                                                \
                                                                                                                       \
private:

/// The player's saved values, the values of the current run and of the current road through the screens, the
/// daily cycle with the daily challenge, and the ranking clock. Every screen reads and writes it. Saved values are
/// written by their setters at once, so nothing is left to save at shutdown. Values that are not saved start at
/// zero unless `initKey` says otherwise.
class GameData : public engine::Object {
    PROPERTY(float, ElseSpeed)
    PROPERTY(float, SongPlaySpeed)
    /// Pixels per second.
    PROPERTY(float, SongMoveSpeed)
    /// A lane's width: a quarter of the design width.
    PROPERTY(float, UnitWidth)
    /// A tap tile's height: a quarter of the design height.
    PROPERTY(float, UnitHeight)
    PROPERTY(int, GameBackGoundID)
    PROPERTY(int, SongScore)
    PROPERTY(int, SongLife)
    PROPERTY(int, SongStar)
    PROPERTY(int, SongComob)
    PROPERTY(int, SongCoins)
    PROPERTY(int, SongBlock)
    PROPERTY(float, SongProgress)
    /// The lane of the tile that ended the run.
    PROPERTY(int, BlockIndex)
    /// The song previewed in the song list, 0 for none.
    PROPERTY(int, TrySongID)
    PROPERTY(int, DownLoadSongID)
    /// Where the run was started from; the song list keeps its tab here too.
    PROPERTY(int, SelectSongType)
    /// The skin tried for this run, 0 for none.
    PROPERTY(int, TryShopSkinID)
    PROPERTY(float, HomeSongListPosY)
    PROPERTY(int, ReliveCount)
    SAVED_PROPERTY(bool, IsSoundVolum, "set_sound_volum", true)
    SAVED_PROPERTY(bool, IsVibrate, "set_vibrate_on", true)
    /// Never below 0; every set posts `notifyChangeTotalStar`.
    SAVED_PROPERTY_CHECKED(int, TotalStar, "save_total_star", 0)
    SAVED_PROPERTY(int, PlayerBannerID, "save_palyer_banner", 0)
    SAVED_PROPERTY(int, PlayerProFileID, "save_palyer_profile", 0)
    SAVED_PROPERTY(int, PlayerFrameID, "save_player_frame", 0)
    SAVED_PROPERTY(std::string, PlayerCountryID, "save_player_country", "Aearth")
    SAVED_PROPERTY(std::string, PlayerName, "save_player_name", "")
    /// Three-star results today, never below 0.
    SAVED_PROPERTY_CHECKED(int, Daily3StarNum, "daily_3star_num", 0)
    SAVED_PROPERTY_CHECKED(int, DailyTurnTableNum, "daily_turntable_num", 5)
    /// Video diamonds left today, never below 0.
    SAVED_PROPERTY_CHECKED(int, DailyDiamondNum, "daily_diamond_num", 5)
    /// Today's free coins are still to be claimed.
    SAVED_PROPERTY(bool, IsDailyCoinsNum, "daily_coins_num", true)
    /// An id below 1 is stored as the tutorial song.
    SAVED_PROPERTY_CHECKED(int, PlaySongID, "play_song_id", 0)
    SAVED_PROPERTY_CHECKED(int, SavePlaySongID, "save_play_song_id", 0)
    /// The tutorial song is still to be played.
    SAVED_PROPERTY(bool, IsFirstGame, "key_frist_game", true)
    /// The free first relive is still to be used.
    SAVED_PROPERTY(bool, IsFirstRelive, "key_frist_relive", true)
    SAVED_PROPERTY(int, PlaySongNum, "key_play_song_num", 0)
    /// `IsFirstGame` as it was at start, for the road to the result.
    PROPERTY(bool, IsFirstGameTA)
    /// The song-end compensation is added to the score.
    PROPERTY(bool, IsAddScore)
    /// The run's clock in seconds.
    PROPERTY(float, PlaySongTime)
    /// The device's audio delay in milliseconds.
    PROPERTY(float, DeviceDelayTime)
    PROPERTY(int, SongWaveNumber)
    PROPERTY(int, PerfectPlusNumber)
    PROPERTY(int, PerfectNumber)
    PROPERTY(int, GreatNumber)
    /// Hits judged since the start or the last relive.
    PROPERTY(int, CheckBlockNumber)
    /// The profile editor's first tab: 0 avatar, 1 frame, 2 banner, 3 region, 4 name.
    PROPERTY(int, PersonSelectType)
    PROPERTY(int, PlayChellengeSongID)
    /// The end of the daily double in seconds since 1970, saved as a double.
    SAVED_PROPERTY(int64_t, DailyDoubleTime, "daily_chellenge_double_time", 0)
    /// The daily double runs.
    SAVED_PROPERTY(bool, IsDailyDouble, "daily_chellenge_double_finish", false)
    /// The daily-challenge popup was shown today.
    SAVED_PROPERTY(bool, IsShowChellenge, "key_chellenge_dialog", false)
    SAVED_PROPERTY(bool, IsFavoriteHint, "key_favorite_dialog", false)
    SAVED_PROPERTY(bool, IsNewSongHint, "key_show_newsong_dialog", false)
    SAVED_PROPERTY(bool, IsHotSongHint, "key_show_hotsong_dialog", false)
    SAVED_PROPERTY(int, TotalUnlockSongCount, "key_unlock_song_count", 0)
    SAVED_PROPERTY(bool, IsAutoShowRate, "key_auto_show_rate", false)
    /// Still the first day of play.
    SAVED_PROPERTY(bool, IsFirstDayUser, "key_first_day_user", true)
    SAVED_PROPERTY(int, ReliveSongNum, "key_relive_song_num", 0)
    /// No rewarded video has loaded yet.
    SAVED_PROPERTY(bool, IsFirstVideoFinish, "key_video_load_finish", true)
    /// The catalogue's region was decided.
    SAVED_PROPERTY(bool, IsFirstTimeZoneInUSA, "key_first_timezone_usa", false)
    /// The device was in a time zone of the USA when the region was decided.
    SAVED_PROPERTY(bool, IsTimeZoneInUSA, "key_timezone_usa", false)
    /// The language suffix of the catalogue chosen at the first start.
    SAVED_PROPERTY(std::string, FirstLanguage, "key_first_language", "")
    /// The ranking week last reset, plus 1.
    SAVED_PROPERTY(int, RankWeekNumber, "key_rank_week_number", 0)
    SAVED_PROPERTY(int, RankMonthNumber, "key_rank_month_number", 0)
    /// What is left of the ranking week, as in "06D 23H 00M".
    PROPERTY(std::string, RankWeekCountdownTime)
    PROPERTY(std::string, RankMonthCountdownTime)
    PROPERTY(int, SongItemAniNumber)
    PROPERTY(bool, IsReliveProtect)
    /// The device can afford effects and vibration.
    PROPERTY(bool, IsDeviceLowShowAni)
    /// When the last interstitial was closed by a click.
    PROPERTY(int64_t, ShowFullFinishTime)
    PROPERTY(int64_t, PlayGameStartTime)
    PROPERTY(bool, IsPlayGameRelive)
    /// The ad mode of the remote configuration; -2 until the load scene sets it.
    PROPERTY(int, RemoteConfigNumber)
    PROPERTY(bool, IsMatchState)
    SAVED_PROPERTY(bool, IsShowMatchTips, "key_show_match_tips", false)
    /// The banner state that the scene wants back when a popup closes.
    PROPERTY(bool, IsSceneShowBanner)

public:
    static GameData* getInstance();

    ~GameData() override = default;

    /// The balance, never below 0, even when the store holds less.
    int getTotalCoins() const;
    int getTotalDiamond() const;
    /// Stores max(0, value). `reason` names where the change came from and changes nothing; the caller posts
    /// "change_total_coins" or "change_total_diamond" itself.
    void setTotalCoins(int value, const std::string& reason);
    void setTotalDiamond(int value, const std::string& reason);

    /// Plays the effect when the sound switch is on.
    void playEffect(const std::string& path);
    /// Vibrates when the vibration switch is on and the device can afford it.
    void doShake(int milliseconds);
    /// Shows the ad banner, except on a device that gets no ads, or hides it.
    void setBannerVisible(bool visible);
    /// The device's id, asked of the host once while none is saved, then saved.
    std::string getThinkingDeviceId();
    /// Asks the host to delete every saved value, and forgets them here too.
    void deleteUserDefaultXML();

    /// The song records that the daily challenge draws from and whose ranking waves the ranking clock clears. Not
    /// owned: they outlive every check.
    void setSongRecordSource(SongRecordSource* records) { _songRecords = records; }

    /// Resets the daily values once the local date has moved on, and draws or reads the daily challenge.
    void updateDailyLocalTime();
    /// Ends the daily double once its end has come.
    void updateDailyDoubleTime();
    /// Draws a new challenge when there is none, or reads the saved one into the list when the list is empty.
    void updateDailyChellengeModel();
    /// Entry 0 to 2, or null when the list does not hold it.
    ChellengeModel* getDailyChellengeModel(int index) const;
    /// The first of the three entries with that song; null without three entries.
    ChellengeModel* getDailyChellengeModelByID(int songID) const;
    /// Finished entries, 0 to 3; 0 without three entries.
    int getDailyChellengeFinishCount() const;
    /// Saves the three entries after a screen changed one; nothing without three entries.
    void setDailyChellengeModel();
    /// Moves the ranking week and month on, with their countdown texts, clearing the waves of a new period.
    void updateRankingsInfo();

private:
    friend GameData* engine::single<GameData>();

    GameData();
    void initKey();

    static bool load(const char* key, bool fallback);
    static int load(const char* key, int fallback);
    static int64_t load(const char* key, int64_t fallback);
    static std::string load(const char* key, const std::string& fallback);
    static void save(const char* key, bool value);
    static void save(const char* key, int value);
    /// As a double, as the store has always held it.
    static void save(const char* key, int64_t value);
    static void save(const char* key, const std::string& value);
    static void save(const char* key, const char* value) = delete;

    struct CalendarDate;
    static CalendarDate today();
    /// The saved date, with 0 for each missing piece.
    CalendarDate savedDate() const;
    void resetDailyValues(const CalendarDate& date);
    void drawDailyChellenge();
    /// At most three entries: pieces after the third are left out.
    void readDailyChellenge();
    void saveDailyChellengeText(std::string text);
    bool hasDailyChellenge() const { return _dailyChellenges.size() == 3; }

    int _totalCoins = 0;
    int _totalDiamond = 0;
    /// The local date of the last reset, as "2025_1_31".
    std::string _dailyLocalTime;
    /// The saved form of the challenge: "songID_songWave_finished_coverID;" for each entry.
    std::string _dailyChellengeSong;
    std::vector<engine::Ref<ChellengeModel>> _dailyChellenges;
    std::string _thinkingDeviceId;
    SongRecordSource* _songRecords = nullptr;
};
