/*
 * Counts song-wave tokens toward a current reward and, once there are enough, draws the next
 * reward at random by weight. The state is three saved numbers: the current reward's place in the
 * list, the tokens held and the tokens needed. init loads the table before the numbers, because it
 * checks them against the list. The setters write to the store at once, so progress survives a
 * restart.
 */
#include "game/data/SongWaveManger.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"

#include "engine/Engine.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr char rewardTable[] = "data/musicbox.csv";
constexpr char rewardIDKey[] = "key_song_wave_reward_id";
constexpr char curNumberKey[] = "key_song_wave_curNumber";
constexpr char rewardNumberKey[] = "key_song_wave_rewardNumber";
constexpr unsigned headerRows = 2;
/// A draw is taken modulo this; a weight of 1 percent covers 100 of it.
constexpr int drawRange = 10000;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

} // namespace

SongWaveManger* SongWaveManger::getInstance() {
    return engine::single<SongWaveManger>();
}

// The value is a position in the reward list, not the ID column of the table. Reordering the
// table's rows therefore changes which reward a saved value points to.
void SongWaveManger::setRewardID(int value) {
    _rewardID = value;
    store().setInt(rewardIDKey, value);
}

void SongWaveManger::setCurSongWaveNumber(int value) {
    _curSongWaveNumber = value;
    store().setInt(curNumberKey, value);
}

void SongWaveManger::setRewardSongWaveNumber(int value) {
    _rewardSongWaveNumber = value;
    store().setInt(rewardNumberKey, value);
}

void SongWaveManger::init() {
    readTable();
    _rewardID = store().getInt(rewardIDKey, 0);
    _curSongWaveNumber = store().getInt(curNumberKey, 0);
    _rewardSongWaveNumber = store().getInt(rewardNumberKey, 0);
    // Without rewards there is no first entry to fall back on, and the saved progress is left
    // untouched.
    if (_songWaveRewards.empty())
        return;
    // A missing key reads as 0, so this covers a first start: no tokens, and the first reward's
    // target.
    if (_rewardSongWaveNumber <= 0) {
        setRewardID(0);
        setCurSongWaveNumber(0);
        setRewardSongWaveNumber(_songWaveRewards[0]->getFinishNum());
    } else if (!getSongWaveModel()) {
        // The tokens are the player's: only the reward they go toward starts again.
        setRewardID(0);
        setRewardSongWaveNumber(_songWaveRewards[0]->getFinishNum());
    }
}

// Rows with an empty first cell are skipped, so a reward's index can be lower than its row in the
// file.
void SongWaveManger::readTable() {
    _songWaveRewards.clear();
    GCCsvHelper table;
    if (table.openAndResolveFile(rewardTable)) {
        for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
            if (*table.getData(row, 0) == '\0')
                continue;
            engine::Ref<SongWaveModel> reward = engine::make<SongWaveModel>();
            reward->setID(csvNumber(table.getData(row, 0)));
            reward->setRateNum(csvNumber(table.getData(row, 1)));
            reward->setRewardType(csvNumber(table.getData(row, 2)));
            reward->setFinishNum(csvNumber(table.getData(row, 3)));
            reward->setCoinsNum(csvNumber(table.getData(row, 4)));
            reward->setDiamondsNum(csvNumber(table.getData(row, 5)));
            reward->setMusicID(csvNumber(table.getData(row, 6)));
            reward->setCoverID(csvNumber(table.getData(row, 7)));
            reward->setFrameID(csvNumber(table.getData(row, 8)));
            reward->setBannerID(csvNumber(table.getData(row, 9)));
            _songWaveRewards.push_back(reward);
        }
    }
    setSongWaveRewardCount(static_cast<int>(_songWaveRewards.size()));
}

// Null when the saved position lies outside the list, for instance after the table became shorter;
// init uses this to detect it.
SongWaveModel* SongWaveManger::getSongWaveModel() const {
    if (_rewardID < 0 || _rewardID >= static_cast<int>(_songWaveRewards.size()))
        return nullptr;
    return _songWaveRewards[_rewardID];
}

void SongWaveManger::updateSongWaveReward() {
    if (_songWaveRewards.empty() || _curSongWaveNumber < _rewardSongWaveNumber)
        return;
    const int chosen = rowOfDraw(std::rand() % drawRange);
    // No row was reached by the draw. Nothing has been changed yet, so the tokens stay and a later
    // call draws again.
    if (chosen < 0)
        return;
    // Taken before the setters overwrite both numbers. With 25 tokens held and 20 needed, 5 carry
    // over to the next reward. One call advances by one reward at most, even if the surplus
    // already meets the new target.
    const int surplus = _curSongWaveNumber - _rewardSongWaveNumber;
    setRewardID(chosen);
    setCurSongWaveNumber(surplus);
    setRewardSongWaveNumber(_songWaveRewards[chosen]->getFinishNum());
}

// Adds up the weights in list order and returns the first index whose running sum reaches the
// draw. With weights 30 and 70 the sums are 3000 and 10000, so a draw of 4500 gives index 1.
// Returns -1 when the total stays below the draw.
int SongWaveManger::rowOfDraw(int r) const {
    int64_t sum = 0;
    for (size_t index = 0; index < _songWaveRewards.size(); ++index) {
        // Widened to 64 bits before multiplying, so a large weight from the table cannot overflow
        // an int.
        sum += int64_t{_songWaveRewards[index]->getRateNum()} * 100;
        if (sum >= r)
            return static_cast<int>(index);
    }
    return -1;
}
