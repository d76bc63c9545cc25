/*
 * Joins each catalogue row with the player's saved results, keeps star sums and play counters, and
 * chooses and starts songs. The init step copies the rows in catalogue order, so the catalogue
 * must have been read before it. The save methods find a record, change it in memory and write it
 * to the key-value store at once. Star sums are not stored: they are worked out from the records
 * and rebuilt when a best star count rises. Starting a song makes its record current and then
 * opens the screen that fits the request.
 */
#include "game/data/songs/SongRecordManager.h"

#include "game/core/Navigation.h"
#include "game/data/CsvNumber.h"
#include "game/data/GameData.h"
#include "game/data/Split.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

/// Followed by the song's id in decimal.
constexpr char recordKeyPrefix[] = "song_record_";
/// Followed by the level.
constexpr char starRewardKeyPrefix[] = "key_star_reward_record_";
// Saved values are found by these names: under a changed key an existing installation would read 0
// again.
constexpr char weekSongWaveKey[] = "key_week_song_save_number";
constexpr char monthSongWaveKey[] = "key_month_song_save_number";
constexpr char totalSongWaveKey[] = "key_total_song_save_number";
constexpr char totalSongScoreKey[] = "key_total_song_score_number";
constexpr char totalUnlockSongKey[] = "key_total_song_unlock_number";
constexpr char videoUnlockSongKey[] = "key_video_song_unlock_number";

/// The tutorial song, which stands in for a song that is not in the catalogue.
constexpr int fallbackSongID = 19002;
/// The cover of an opponent when the catalogue has no song.
constexpr int fallbackCoverID = 1001;
constexpr int starsOfASong = 3;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

std::string recordKey(int songID) {
    return recordKeyPrefix + std::to_string(songID);
}

std::string starRewardKey(int level) {
    return starRewardKeyPrefix + std::to_string(level);
}

/// A sum of saved values, which may be anything an int holds, held at the limits of an int.
int heldSum(int64_t sum) {
    // The type is spelled out because the limits are ints and clamp needs all three arguments of
    // one type.
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// The level is the index itself, but entry 0, the songs before the first star-task row, is not
// given out. With three entries, levels 1 and 2 are read, while 0 and 3 give 0.
int levelEntry(const std::vector<int>& list, int level) {
    return level >= 1 && level < static_cast<int>(list.size()) ? list[level] : 0;
}

} // namespace

SongRecordManager* SongRecordManager::getInstance() {
    return engine::single<SongRecordManager>();
}

void SongRecordManager::init() {
    _records = {};
    setCurPlaySong(nullptr);
    const SongManger& songs = *SongManger::getInstance();
    for (int index = 0; index < songs.getSongCount(); ++index)
        _records[index] = readRecord(*songs.getSongList()[index]);
    // The star sums below run up to this count, so it is set before them and after the records are
    // filled.
    setRecordCount(songs.getSongCount());
    updateAllStarNum(true);
    // The fields are filled directly, because the setters would write each value straight back to
    // the store.
    _weekSongWave = store().getInt(weekSongWaveKey, 0);
    _monthSongWave = store().getInt(monthSongWaveKey, 0);
    _totalSongWave = store().getInt(totalSongWaveKey, 0);
    _totalSongScore = store().getInt(totalSongScoreKey, 0);
    _totalUnlockSong = store().getInt(totalUnlockSongKey, 0);
    _videoUnlockSong = store().getInt(videoUnlockSongKey, 0);
    GameData::getInstance()->setSongRecordSource(this);
}

// The saved form is "collection;firstReward;unlock;bestScore;bestStar"; what is missing keeps its default.
engine::Ref<SongRecordModel> SongRecordManager::readRecord(const SongModel& song) const {
    engine::Ref<SongRecordModel> record = engine::make<SongRecordModel>();
    record->copyRow(song);
    const std::string saved = store().getString(recordKey(song.getSongID()), "");
    if (saved.empty())
        return record;
    const std::vector<std::string> pieces = split(saved, ";");
    // An absent piece is kept apart from a 0. "1;0;1" sets the three flags and leaves the best
    // score and the best star count at their defaults.
    const auto number = [&](size_t index) -> std::optional<int> {
        return index < pieces.size() ? std::optional(csvNumber(pieces[index].c_str())) : std::nullopt;
    };
    // Only 1 reads as true; other numbers give false, here and for the two flags below.
    if (const auto value = number(0))
        record->setIsCollection(*value == 1);
    if (const auto value = number(1))
        record->setIsFirstReward(*value == 1);
    if (const auto value = number(2))
        record->setIsUnlock(*value == 1);
    if (const auto value = number(3))
        record->setBestScore(*value);
    if (const auto value = number(4))
        record->setBestStar(*value);
    return record;
}

void SongRecordManager::saveRecord(SongRecordModel* record) {
    if (!record)
        return;
    // The order must match readRecord: "0;1;1;8500;2" is no collection, first reward set,
    // unlocked, 8500 points and 2 stars. A further value can only go at the end, or older saves
    // would be misread.
    store().setString(recordKey(record->getSongID()),
                      engine::format("%d;%d;%d;%d;%d", record->getIsCollection(), record->getIsFirstReward(),
                                     record->getIsUnlock(), record->getBestScore(), record->getBestStar()));
}

SongRecordModel* SongRecordManager::getRecord(int songID) const {
    if (songID < 1)
        return nullptr;
    SongRecordModel* fallback = nullptr;
    for (int index = 0; index < getRecordCount(); ++index) {
        if (_records[index]->getSongID() == songID)
            return _records[index];
        if (!fallback && _records[index]->getSongID() == fallbackSongID)
            fallback = _records[index];
    }
    return fallback;
}

SongRecordModel* SongRecordManager::getRecordByIndex(int index) const {
    return index >= 0 && index < getRecordCount() ? _records[index].get() : nullptr;
}

int SongRecordManager::getRecordTypeByIndex(int index) const {
    const SongRecordModel* record = getRecordByIndex(index);
    return record ? record->getRowKind() : 0;
}

int SongRecordManager::getCurStarNumByLevel(int level) const {
    return levelEntry(_earnedStars, level);
}

int SongRecordManager::getTotalStarNumByLevel(int level) const {
    return levelEntry(_possibleStars, level);
}

int SongRecordManager::getTotalRewardNumByLevel(int level) const {
    return levelEntry(_claimedRewards, level);
}

void SongRecordManager::saveTotalStarRewardLevel(int level, int value) {
    // The list gets its size from updateAllStarNum, so a level can be saved only after the claims
    // have been loaded.
    if (level < 1 || level >= static_cast<int>(_claimedRewards.size()))
        return;
    _claimedRewards[level] = value;
    store().setInt(starRewardKey(level), value);
}

// A star-task row closes the sums of the songs before it, so entry k holds the songs between the star-task rows
// k - 1 and k, and the songs after the last one come last.
void SongRecordManager::updateAllStarNum(bool reloadClaims) {
    // Example: a song with 2 stars, a star-task row, songs with 3 and 1, a star-task row, and a
    // song with 0 give earned sums 2, 4, 0 and possible sums 3, 6, 3.
    _earnedStars.clear();
    _possibleStars.clear();
    // Saved star counts can be any int, so they are summed in 64 bits and clamped only when
    // stored.
    int64_t earned = 0;
    int possible = 0;
    for (int index = 0; index < getRecordCount(); ++index) {
        const SongRecordModel& record = *_records[index];
        // An entry is added even when no song came before the row, which keeps the levels in step
        // with the star-task rows.
        if (record.getRowKind() == SongRow::starTaskRow) {
            _earnedStars.push_back(heldSum(earned));
            _possibleStars.push_back(possible);
            earned = possible = 0;
        } else if (record.isSong()) {
            possible += starsOfASong;
            earned += record.getBestStar();
        }
    }
    // Songs behind the last star-task row form one more entry; without such songs none is added.
    if (possible > 0) {
        _earnedStars.push_back(heldSum(earned));
        _possibleStars.push_back(possible);
    }
    // The number of entries depends on the row kinds alone, so a new best star count leaves the
    // claims lined up and they need no reload.
    if (!reloadClaims)
        return;
    _claimedRewards.clear();
    for (size_t level = 0; level < _possibleStars.size(); ++level)
        _claimedRewards.push_back(store().getInt(starRewardKey(static_cast<int>(level)), 0));
}

void SongRecordManager::saveUnlock(int songID, bool unlock, const std::string& /*where*/, bool byVideo) {
    SongRecordModel* record = getRecord(songID);
    if (!record)
        return;
    // The counters below rise with each call that finds a record, whatever the flag was before, so
    // call this once per unlock. An unlock by video counts in both.
    record->setIsUnlock(unlock);
    saveRecord(record);
    setTotalUnlockSong(getTotalUnlockSong() + 1);
    if (byVideo)
        setVideoUnlockSong(getVideoUnlockSong() + 1);
}

void SongRecordManager::saveCollection(int songID, bool collection) {
    SongRecordModel* record = getRecord(songID);
    if (!record)
        return;
    record->setIsCollection(collection);
    saveRecord(record);
}

void SongRecordManager::saveBestScore(int songID, int score) {
    SongRecordModel* record = getRecord(songID);
    if (!record || score < record->getBestScore())
        return;
    if (score > record->getBestScore()) {
        // The total moves by the gain only: a best of 7000 beaten by 7500 takes 20000 to 20500. It
        // must be worked out before the record takes the new score. The first operand is 64-bit,
        // so the sum cannot overflow on the way.
        setTotalSongScore(heldSum(int64_t{getTotalSongScore()} + score - record->getBestScore()));
        record->setBestScore(score);
    }
    saveRecord(record);
}

void SongRecordManager::saveBestStar(int songID, int stars) {
    SongRecordModel* record = getRecord(songID);
    if (!record || stars <= record->getBestStar())
        return;
    GameData& data = *GameData::getInstance();
    // As with the score, only the gain is added, before the old best is replaced: 3 stars after 1
    // raise a total of 10 to 12.
    data.setTotalStar(heldSum(int64_t{data.getTotalStar()} + stars - record->getBestStar()));
    record->setBestStar(stars);
    saveRecord(record);
    // Runs after the record has its new stars, since the sums are read from the records.
    updateAllStarNum(false);
}

SongRecordModel* SongRecordManager::getRoundRecord(int hardState) const {
    std::vector<SongRecordModel*> candidates;
    for (int index = 0; index < getRecordCount(); ++index)
        if (_records[index]->isSong() && _records[index]->getHardState() == hardState)
            candidates.push_back(_records[index]);
    // The empty case comes first, as a remainder by 0 is undefined.
    return candidates.empty() ? nullptr : candidates[std::rand() % candidates.size()];
}

int SongRecordManager::getRoundRecordIcon() const {
    std::vector<int> covers;
    // Covers are gathered per song, so one shared by two songs is twice as likely to be drawn.
    for (int index = 0; index < getRecordCount(); ++index)
        if (_records[index]->isSong())
            covers.push_back(_records[index]->getCoverID());
    return covers.empty() ? fallbackCoverID : covers[std::rand() % covers.size()];
}

SongRecordModel* SongRecordManager::firstSong() const {
    for (int index = 0; index < getRecordCount(); ++index)
        if (_records[index]->isSong())
            return _records[index];
    return nullptr;
}

SongRecordModel* SongRecordManager::getNextRecord(int songID) {
    // The flag works once: the call that finds it set clears it and returns the first song,
    // whatever the id.
    if (getIsFirstRecommendSong()) {
        setIsFirstRecommendSong(false);
        return firstSong();
    }
    if (songID == fallbackSongID)
        return firstSong();
    // An id that is not found leaves this at 0, so the search goes on from row 1.
    int position = 0;
    for (int index = 0; index < getRecordCount(); ++index)
        if (_records[index]->getSongID() == songID) {
            position = index;
            break;
        }
    // Rows that are no songs are passed over: after a song in row 4, with a star-task row in 5,
    // the song in row 6 follows. Past the end it wraps round to the first song.
    for (int index = position + 1; index < getRecordCount(); ++index)
        if (_records[index]->isSong())
            return _records[index];
    return firstSong();
}

void SongRecordManager::startPlayGame(int songID, bool direct, int challengeSongID, bool match) {
    SongRecordModel* record = getRecord(songID);
    // Set before the test, so a failed lookup also clears the song played before.
    setCurPlaySong(record);
    if (!record) {
        if (songID >= 1 && direct)
            navigation::openHome();
        return;
    }
    SongManger& songs = *SongManger::getInstance();
    songs.stopMusic();
    GameData& data = *GameData::getInstance();
    data.setPlaySongID(record->getSongID());
    // 0 leaves the challenge song set earlier in place.
    if (challengeSongID != 0)
        data.setPlayChellengeSongID(challengeSongID);
    // A match comes first, whatever `direct` says. Only the direct way loads the chart here, and a
    // chart that cannot be played leads home instead of into a run.
    if (match)
        navigation::openMatchChallenge();
    else if (!direct)
        navigation::openDownLoad();
    else if (songs.loadSong(record->getSongID(), record->getFileType()))
        navigation::openGame();
    else
        navigation::openHome();
}

std::vector<SongRecordSource::Song> SongRecordManager::getCatalogueSongs() const {
    std::vector<Song> songs;
    // Rows go in without a test for their kind, so star-task rows are listed too.
    for (int index = 0; index < getRecordCount(); ++index)
        songs.push_back({_records[index]->getSongID(), _records[index]->getCoverID()});
    return songs;
}

// Memory and store change together. Each setter must pair a key with the same field as init does,
// or the value would come back in another counter.
void SongRecordManager::saveCounter(const char* key, int& counter, int value) {
    counter = value;
    store().setInt(key, value);
}

void SongRecordManager::setWeekSongWave(int count) {
    saveCounter(weekSongWaveKey, _weekSongWave, count);
}

void SongRecordManager::setMonthSongWave(int count) {
    saveCounter(monthSongWaveKey, _monthSongWave, count);
}

void SongRecordManager::setTotalSongWave(int count) {
    saveCounter(totalSongWaveKey, _totalSongWave, count);
}

// Takes the new total, not a gain; saveBestScore does the adding.
void SongRecordManager::setTotalSongScore(int score) {
    saveCounter(totalSongScoreKey, _totalSongScore, score);
}

void SongRecordManager::setTotalUnlockSong(int count) {
    saveCounter(totalUnlockSongKey, _totalUnlockSong, count);
}

void SongRecordManager::setVideoUnlockSong(int count) {
    saveCounter(videoUnlockSongKey, _videoUnlockSong, count);
}
