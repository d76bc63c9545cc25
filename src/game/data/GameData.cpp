#include "game/data/GameData.h"

#include "game/data/Split.h"
#include "game/data/songs/SongManger.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/devices/Clock.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <random>

namespace {

constexpr char totalCoinsKey[] = "save_total_coins";
constexpr char totalDiamondKey[] = "save_total_diamond";
constexpr char thinkingDeviceIdKey[] = "mThinkingDeviceId";
constexpr char dailyLocalTimeKey[] = "daily_local_time";
constexpr char dailyChellengeSongKey[] = "daily_chellenge_song";

/// The tutorial song, which stands in for a missing song.
constexpr int fallbackSongID = 19002;
constexpr size_t dailyChellengeSize = 3;
constexpr int64_t rankingWeek = 604800;
constexpr int64_t rankingMonth = 2592000;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

int songOrFallback(int songID) {
    return songID < 1 ? fallbackSongID : songID;
}

/// A whole number written by the game into a saved text; 0 for anything else.
int numberOf(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

const engine::Clock& deviceClock() {
    return engine::Engine::instance().devices().clock;
}

/// Seconds from the start of the ranking weeks, local midnight of 13 June 2024, to now. Now is the UTC calendar read
/// as a local one, which is how the ranking periods have always been counted; it keeps the UTC calendar's standard
/// time, so that the periods turn at the same moment in summer and in winter.
int64_t rankingSeconds() {
    std::tm epoch{};
    epoch.tm_year = 2024 - 1900;
    epoch.tm_mon = 6 - 1;
    epoch.tm_mday = 13;
    epoch.tm_isdst = -1;
    const time_t now = static_cast<time_t>(deviceClock().wallTime());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return deviceClock().fromLocal(utc) - deviceClock().fromLocal(epoch);
}

struct RankingPeriod {
    int index = 0;
    /// What is left of the period, as in "06D 23H 00M".
    std::string countdown;
};

/// The period of `length` seconds that `elapsed` falls in. The whole seconds give what the share of a period gives
/// without its rounding; before the start the index is 0 and the countdown runs over the period's length.
RankingPeriod rankingPeriod(int64_t elapsed, int64_t length) {
    const int64_t left = length - elapsed % length;
    const int days = static_cast<int>(left / 86400);
    const int hours = static_cast<int>(left % 86400 / 3600);
    const int minutes = static_cast<int>(left % 3600 / 60);
    return {static_cast<int>(elapsed / length), engine::format("%02dD %02dH %02dM", days, hours, minutes)};
}

void post(const char* name) {
    engine::Engine::instance().notifications().post(name);
}

} // namespace

GameData* GameData::getInstance() {
    return engine::single<GameData>();
}

GameData::GameData() {
    initKey();
}

void GameData::initKey() {
    // The values of the macros have read their keys already.
    const engine::Size window = engine::Engine::instance().designResolution();
    _UnitWidth = window.width * 0.25f;
    _UnitHeight = window.height * 0.25f;
    _IsAddScore = true;
    _IsDeviceLowShowAni = true;
    _RemoteConfigNumber = -2;
    _totalCoins = store().getInt(totalCoinsKey, 0);
    _totalDiamond = store().getInt(totalDiamondKey, 0);
    _dailyLocalTime = store().getString(dailyLocalTimeKey, "");
    _dailyChellengeSong = store().getString(dailyChellengeSongKey, "");
    _thinkingDeviceId = store().getString(thinkingDeviceIdKey, "");
    _IsFirstGameTA = _IsFirstGame;
    _DeviceDelayTime = static_cast<float>(FunctionLibrary::getInstance()->getDeviceModelStartTime());
    getThinkingDeviceId();
}

bool GameData::load(const char* key, bool fallback) {
    return store().getBool(key, fallback);
}

int GameData::load(const char* key, int fallback) {
    return store().getInt(key, fallback);
}

int64_t GameData::load(const char* key, int64_t fallback) {
    return store().getLong(key, fallback);
}

std::string GameData::load(const char* key, const std::string& fallback) {
    return store().getString(key, fallback);
}

void GameData::save(const char* key, bool value) {
    store().setBool(key, value);
}

void GameData::save(const char* key, int value) {
    store().setInt(key, value);
}

void GameData::save(const char* key, int64_t value) {
    store().setDouble(key, static_cast<double>(value));
}

void GameData::save(const char* key, const std::string& value) {
    store().setString(key, value);
}

void GameData::setTotalStar(int stars) {
    _TotalStar = std::max(0, stars);
    save(keyTotalStar, _TotalStar);
    post(notifyChangeTotalStar);
}

void GameData::setDaily3StarNum(int count) {
    _Daily3StarNum = std::max(0, count);
    save(keyDaily3StarNum, _Daily3StarNum);
}

void GameData::setDailyTurnTableNum(int count) {
    _DailyTurnTableNum = std::max(0, count);
    save(keyDailyTurnTableNum, _DailyTurnTableNum);
}

void GameData::setDailyDiamondNum(int count) {
    _DailyDiamondNum = std::max(0, count);
    save(keyDailyDiamondNum, _DailyDiamondNum);
}

void GameData::setPlaySongID(int songID) {
    _PlaySongID = songOrFallback(songID);
    save(keyPlaySongID, _PlaySongID);
}

void GameData::setSavePlaySongID(int songID) {
    _SavePlaySongID = songOrFallback(songID);
    save(keySavePlaySongID, _SavePlaySongID);
}

int GameData::getTotalCoins() const {
    return std::max(0, _totalCoins);
}

int GameData::getTotalDiamond() const {
    return std::max(0, _totalDiamond);
}

void GameData::setTotalCoins(int value, const std::string& /*reason*/) {
    _totalCoins = std::max(0, value);
    save(totalCoinsKey, _totalCoins);
}

void GameData::setTotalDiamond(int value, const std::string& /*reason*/) {
    _totalDiamond = std::max(0, value);
    save(totalDiamondKey, _totalDiamond);
}

void GameData::playEffect(const std::string& path) {
    if (_IsSoundVolum)
        SongManger::getInstance()->playEffect(path);
}

void GameData::doShake(int milliseconds) {
    if (_IsVibrate && _IsDeviceLowShowAni)
        FunctionLibrary::getInstance()->doShake(milliseconds);
}

void GameData::setBannerVisible(bool visible) {
    MobileAdsLibrary* ads = MobileAdsLibrary::getInstance();
    if (!visible) {
        ads->setBannerVisible(false);
        return;
    }
    if (FunctionLibrary::getInstance()->isExcludedDevice())
        return;
    ads->requestBannerAds();
    ads->setBannerVisible(true);
}

std::string GameData::getThinkingDeviceId() {
    if (_thinkingDeviceId.empty()) {
        // Saved even when the host has none, so that the key exists after the first start.
        _thinkingDeviceId = FunctionLibrary::getInstance()->getThinkingDeviceId();
        save(thinkingDeviceIdKey, _thinkingDeviceId);
    }
    return _thinkingDeviceId;
}

void GameData::deleteUserDefaultXML() {
    FunctionLibrary::getInstance()->deleteUserDefault();
    // What the store still holds must not be written back over the deletion.
    store().forgetAll();
    engine::Engine::instance().requestEnd();
}

struct GameData::CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const CalendarDate&) const = default;
};

GameData::CalendarDate GameData::today() {
    const std::tm local = deviceClock().toLocal(deviceClock().wallTime());
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

GameData::CalendarDate GameData::savedDate() const {
    const std::vector<std::string> pieces = split(_dailyLocalTime, "_");
    const auto piece = [&](size_t index) { return index < pieces.size() ? numberOf(pieces[index]) : 0; };
    return {piece(0), piece(1), piece(2)};
}

void GameData::updateDailyLocalTime() {
    const CalendarDate date = today();
    // A date before the saved one, after the clock was set back, is no new day.
    const bool isNewDay = _dailyLocalTime.empty() || savedDate() < date;
    if (isNewDay)
        resetDailyValues(date);
    updateDailyChellengeModel();
    if (isNewDay)
        post(notifyDailyLocalTimeChange);
}

void GameData::resetDailyValues(const CalendarDate& date) {
    const bool hadDate = !_dailyLocalTime.empty();
    setDaily3StarNum(0);
    setDailyDiamondNum(5);
    setDailyTurnTableNum(5);
    setIsShowChellenge(false);
    setIsNewSongHint(false);
    setIsDailyCoinsNum(true);
    setDailyDoubleTime(0);
    setIsDailyDouble(false);
    // Saved empty too, so that yesterday's challenge cannot come back when no new one can be drawn.
    saveDailyChellengeText("");
    _dailyLocalTime = engine::format("%d_%d_%d", date.year, date.month, date.day);
    save(dailyLocalTimeKey, _dailyLocalTime);
    if (hadDate && _IsFirstDayUser)
        setIsFirstDayUser(false);
}

void GameData::updateDailyDoubleTime() {
    // In 64 bits, as the end is saved: 32 would wrap an end far enough ahead onto now.
    if (!_IsDailyDouble || _DailyDoubleTime - deviceClock().wallTime() >= 1)
        return;
    _DailyDoubleTime = 0;
    setIsDailyDouble(false);
    post(notifyDailyLocalTimeChange);
}

void GameData::updateDailyChellengeModel() {
    if (_dailyChellengeSong.empty())
        drawDailyChellenge();
    else if (_dailyChellenges.empty())
        readDailyChellenge();
}

void GameData::drawDailyChellenge() {
    _dailyChellenges.clear();
    std::vector<SongRecordSource::Song> candidates;
    if (_songRecords)
        for (const SongRecordSource::Song& song : _songRecords->getCatalogueSongs())
            if (song.songID / 10000 == 1)
                candidates.push_back(song);
    if (candidates.size() < dailyChellengeSize)
        return;
    std::uniform_int_distribution<int> draw(0, 2147483647);
    while (_dailyChellenges.size() < dailyChellengeSize) {
        const auto chosen =
            candidates.begin() + static_cast<ptrdiff_t>(draw(engine::Engine::instance().random()) % candidates.size());
        const engine::Ref<ChellengeModel> entry = engine::make<ChellengeModel>();
        entry->setSongID(chosen->songID);
        entry->setCoverID(chosen->coverID);
        _dailyChellenges.push_back(entry);
        candidates.erase(chosen);
    }
    // Saved at once, so that a restart on the same day brings back this challenge.
    setDailyChellengeModel();
}

void GameData::readDailyChellenge() {
    for (const std::string& piece : split(_dailyChellengeSong, ";")) {
        if (piece.empty())
            continue;
        if (_dailyChellenges.size() == dailyChellengeSize)
            break;
        const std::vector<std::string> fields = split(piece, "_");
        const auto field = [&](size_t index) { return index < fields.size() ? fields[index] : std::string(); };
        const engine::Ref<ChellengeModel> entry = engine::make<ChellengeModel>();
        entry->setSongID(numberOf(field(0)));
        entry->setSongWave(numberOf(field(1)));
        entry->setIsChellengeFinish(field(2) == "1");
        entry->setCoverID(numberOf(field(3)));
        _dailyChellenges.push_back(entry);
    }
}

ChellengeModel* GameData::getDailyChellengeModel(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _dailyChellenges.size())
        return nullptr;
    return _dailyChellenges[static_cast<size_t>(index)];
}

ChellengeModel* GameData::getDailyChellengeModelByID(int songID) const {
    if (!hasDailyChellenge())
        return nullptr;
    for (const engine::Ref<ChellengeModel>& entry : _dailyChellenges)
        if (entry->getSongID() == songID)
            return entry;
    return nullptr;
}

int GameData::getDailyChellengeFinishCount() const {
    if (!hasDailyChellenge())
        return 0;
    return static_cast<int>(std::ranges::count_if(
        _dailyChellenges, [](const engine::Ref<ChellengeModel>& entry) { return entry->getIsChellengeFinish(); }));
}

void GameData::setDailyChellengeModel() {
    if (!hasDailyChellenge())
        return;
    std::string text;
    for (const engine::Ref<ChellengeModel>& entry : _dailyChellenges)
        text += engine::format("%d_%d_%d_%d;", entry->getSongID(), entry->getSongWave(),
                               entry->getIsChellengeFinish() ? 1 : 0, entry->getCoverID());
    saveDailyChellengeText(text);
}

void GameData::saveDailyChellengeText(std::string text) {
    _dailyChellengeSong = std::move(text);
    save(dailyChellengeSongKey, _dailyChellengeSong);
}

void GameData::updateRankingsInfo() {
    const int64_t elapsed = rankingSeconds();
    const RankingPeriod week = rankingPeriod(elapsed, rankingWeek);
    setRankWeekCountdownTime(week.countdown);
    if (week.index >= _RankWeekNumber) {
        setRankWeekNumber(week.index + 1);
        if (_songRecords)
            _songRecords->setWeekSongWave(0);
    }
    const RankingPeriod month = rankingPeriod(elapsed, rankingMonth);
    setRankMonthCountdownTime(month.countdown);
    if (month.index >= _RankMonthNumber) {
        setRankMonthNumber(month.index + 1);
        if (_songRecords)
            _songRecords->setMonthSongWave(0);
    }
}
