/*
 * Scrolls a song's tiles down in time with the music, counts misses, and takes the run through
 * pause, relive, coins and its end. Tiles keep the position they are given and the layer moves:
 * `_scrolled` is its exact position, `_playClock` the song time. `handleInit` sets the speed
 * first; `onStartGame` then leads through `onPlayMusic` to the frame timer `updateOne`, which
 * judges the tiles and refills `_tiles` in chart order. Losing the last life stops that timer
 * until `setReliveBlock` and `onReliveGame` restart it. An empty `_tiles` ends the song, a match
 * at once, other runs after coins or a fade.
 */
#include "game/gameplay/FGUIBlockLayer.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/RunNotifications.h"
#include "game/platform/FunctionLibrary.h"

#include "ui/Tween.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace {

// Timers are found again by these keys. `isPlaying` asks the scheduler for `updateOneKey`, so
// stopping that timer also makes the layer count as not playing.
constexpr char updateOneKey[] = "updateOne";
constexpr char updateCoinsKey[] = "updateCoins";
constexpr char updateMusicVolumeKey[] = "updateMusicVolume";
constexpr char onPlayMusicKey[] = "onPlayMusic";
constexpr char showReliveKey[] = "showRelive";

// Lanes 0 to 3 are played; the lane after them carries notes that need no touch.
constexpr int markerLane = 4;
/// Seconds between two readings of the device's audio delay.
constexpr float delayCheckInterval = 2.0f;
/// The share of the audio delay that the clock starts behind the music.
constexpr double clockLeadOfDelay = 0.96;
/// The share of the audio delay that the music is started ahead of the clock after a pause or a relive.
constexpr double resumeLeadOfDelay = 0.2;
// Indexed by the stars already held: with one star, the next comes at 0.66 of the distance.
constexpr float starThresholds[] = {0.33f, 0.66f, 0.99f};
constexpr float pullBackSeconds = 0.35f;
// Longer than `pullBackSeconds`, so the field has come to rest before the relive is offered.
constexpr float reliveOfferDelay = 1.0f;
constexpr float errorFlashDelay = 0.35f;
/// Within this many milliseconds of each other, two notes are a chord.
constexpr float chordMilliseconds = 0.01f;
constexpr int allPerfectJudge = 4;
constexpr int awesomeJudge = 5;
constexpr int missJudge = 3;
/// Pixels: far beyond the scroll of any song.
constexpr double farthest = 1e12;

GameData& data() {
    return *GameData::getInstance();
}

bool isMatch() {
    return data().getIsMatchState();
}

void post(const char* name, engine::Object* payload = nullptr) {
    engine::Engine::instance().notifications().post(name, payload);
}

// `Payload` needs a `value` member. Observers receive a plain `engine::Object*`, so sender and
// receiver must agree on the payload type of each name.
template <class Payload, class Value>
void postValue(const char* name, Value value) {
    auto payload = engine::make<Payload>();
    payload->value = value;
    post(name, payload);
}

void postJudge(int judge, int combo) {
    auto payload = engine::make<CComob>();
    payload->judge = judge;
    payload->combo = combo;
    post(notifyChangeBlockJudge, payload);
}

bool isTap(const SongNoteModel& note) {
    return note.getBlockType() == noteType::tap || note.getBlockType() == noteType::tap + 1;
}

// Notes that last, so their end time counts. The first test is a numeric range, so it depends on
// the order of the `noteType` values between `hold` and `switchNote`.
bool hasEnd(const SongNoteModel& note) {
    const int type = note.getBlockType();
    return (type >= noteType::hold && type <= noteType::switchNote + 1) || type == noteType::slide ||
           type == noteType::slide + 1;
}

} // namespace

// The run's counters live in `GameData` and outlast this layer, so they are cleared here, before
// the first tile is judged.
FGUIBlockLayer::FGUIBlockLayer() : _window(playGeometry::windowSize()) {
    GameData& run = data();
    _lives = static_cast<float>(run.getSongLife());
    _stars = run.getSongStar();
    _song = SongManger::getInstance()->getSong();
    run.setPlaySongTime(0);
    run.setSongWaveNumber(0);
    run.setPerfectPlusNumber(0);
    run.setPerfectNumber(0);
    run.setGreatNumber(0);
    run.setReliveCount(0);
    run.setCheckBlockNumber(0);
    SongManger::getInstance()->preLoadMusic(run.getPlaySongID());
    engine::Engine::instance().notifications().observe(this, notifyReliveGameStart,
                                                       [this](engine::Object* payload) { onReliveGame(payload); });
}

// The timers and the observer capture `this`, so they must go before the layer does. After the
// engine has shut down there is nothing to unregister from.
FGUIBlockLayer::~FGUIBlockLayer() {
    if (!engine::Engine::isStarted())
        return;
    engine::Engine::instance().scheduler().unscheduleAll(this);
    engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIBlockLayer::handleInit() {
    ui::Component::handleInit();
    SongManger& songs = *SongManger::getInstance();
    if (_song) {
        const float height = _window.height;
        // Pixels a second: at 120 beats a minute and a factor of 1, the field moves one screen
        // height each second.
        _speed = height * _song->getBPM() * _song->getElseSpeed() / 120;
        _coinSpeed = height;
        data().setSongMoveSpeed(_speed);
        data().setSongPlaySpeed(_speedFactor);
        data().setElseSpeed(_song->getElseSpeed());
        // For a last tap at 60000 ms, a speed of 1000, a height of 1000 and a unit height of 250,
        // the distance is 60000 + 1300 + 250 = 61550 pixels. While the distance is not above 0,
        // `advanceProgress` reports 0.
        if (const SongNoteModel* last = _song->getSongNoteModel(_song->getSongNoteCount() - 1)) {
            // The song ends once its last tile has scrolled off the bottom of the screen.
            if (isTap(*last))
                _totalDistance =
                    last->getStartTime() * static_cast<double>(_speed) / 1000 + 1.3 * height + data().getUnitHeight();
            else if (hasEnd(*last))
                _totalDistance = last->getEndTime() * static_cast<double>(_speed) / 1000 + 1.3 * height;
        }
    }
    songs.playMusic(0, 1.0f, true);
    songs.setMusicVolume(0);
}

void FGUIBlockLayer::startTimer(const char* key, void (FGUIBlockLayer::*selector)(float)) {
    schedule(key, [this, selector](float dt) { (this->*selector)(dt); });
}

// Keeps the clock in `GameData` equal to the layer's own; write `_playClock` through here. The
// double is kept for adding up frames, the float is for readers.
void FGUIBlockLayer::setPlayClock(double seconds) {
    _playClock = seconds;
    data().setPlaySongTime(static_cast<float>(seconds));
}

// Starts the music at volume 0 for the lead-in and starts it again from 0 in `onPlayMusic`. A
// faster run waits less: a factor of 2 halves the lead-in.
void FGUIBlockLayer::onStartGame() {
    SongManger::getInstance()->playMusic(0, 1.0f, true);
    SongManger::getInstance()->setMusicVolume(0);
    _inLeadIn = true;
    scheduleOnce(
        onPlayMusicKey, [this](float dt) { onPlayMusic(dt); }, leadIn / _speedFactor);
}

void FGUIBlockLayer::onPlayMusic(float) {
    unschedule(onPlayMusicKey);
    if (_paused) {
        // The run begins when it is resumed: until then there is nothing on the field to play.
        _startWhenResumed = true;
        return;
    }
    _inLeadIn = false;
    // The delay must be known before `playBackgroundMedia`, which uses it for the starting clock
    // and for the position of the first tiles.
    _delay = FunctionLibrary::getInstance()->getDeviceModelDelayTime();
    data().setDeviceDelayTime(static_cast<float>(_delay));
    SongManger::getInstance()->playMusic(0, _speedFactor, true);
    playBackgroundMedia();
}

// Sets `_begun`, which tells `onResumeBlock` that there is a run to go on with. With a delay of
// 100 ms the clock starts at -0.096 s.
void FGUIBlockLayer::playBackgroundMedia() {
    _begun = true;
    setPlayClock(-clockLeadOfDelay * _delay / 1000);
    fillTiles();
    startTimer(updateOneKey, &FGUIBlockLayer::updateOne);
}

// Column 6 gives 6 % 5 = lane 1. Adding 5 before the second remainder keeps negative columns in
// range: -1 gives lane 4.
int FGUIBlockLayer::laneOf(const SongNoteModel& note) const {
    const int column = note.getLineIndex();
    if (column >= 0 && column <= markerLane)
        return column;
    // Switch notes are columns 5 to 8 on lanes 0 to 3; a column outside the chart's range wraps the same way.
    return (column % (markerLane + 1) + markerLane + 1) % (markerLane + 1);
}

// False means that the chart has no more notes. A note whose tile could not be made still answers
// true, so `fillTiles` goes on to the next one.
bool FGUIBlockLayer::addNextBlock() {
    if (!_song || _nextNoteIndex >= _song->getSongNoteCount())
        return false;
    SongNoteModel* note = _song->getSongNoteModel(_nextNoteIndex++);
    // A time beyond any song is held where a float can still say it: the tile never comes.
    const double offset =
        std::clamp(static_cast<double>(_speed) * (note->getStartTime() + _delay) / 1000 - 0.75 * data().getUnitHeight(),
                   -farthest, farthest);
    const int lane = laneOf(*note);
    // The marker lane lies off the screen: its notes only bring backgrounds.
    if (lane == markerLane)
        note->setIsPlayed(true);
    engine::Ref<FGUIBlockNote> tile = FGUIBlockNote::create(note);
    if (!tile)
        return true;
    // With a speed of 1000, a delay of 100 and a unit height of 200, a note at 2000 ms has an
    // offset of 2100 - 150 = 1950. Once the layer has scrolled 2100 pixels, the tile stands 150
    // below the judge line, three quarters of a unit; `missTile` and `alignOnJudgeLine` use the
    // same place.
    tile->setXY({(static_cast<float>(lane) + 0.5f) * data().getUnitWidth(),
                 static_cast<float>(playGeometry::judgeLineFactor * _window.height - offset)});
    addChild(tile);
    _tiles.push_back(tile);
    return true;
}

void FGUIBlockLayer::fillTiles() {
    while (static_cast<int>(_tiles.size()) < liveTiles && addNextBlock()) {
    }
}

void FGUIBlockLayer::removeTile(FGUIBlockNote* tile) {
    // Holds the tile through both removals, since the list and the parent may have the last other
    // references to it.
    const engine::Ref<FGUIBlockNote> keep(tile);
    std::erase(_tiles, keep);
    removeChild(tile);
}

bool FGUIBlockLayer::isPlaying() const {
    return !_paused && engine::Engine::instance().scheduler().isScheduled(this, updateOneKey);
}

// One frame of play. The order matters: clock and scroll move first, the tiles are judged, and the
// layer moves last, unless the run was lost.
void FGUIBlockLayer::updateOne(float dt) {
    if (_paused)
        return;
    double correction = 0;
    _delayCheckTimer += dt;
    if (_delayCheckTimer >= delayCheckInterval) {
        _delayCheckTimer = 0;
        const int delay = FunctionLibrary::getInstance()->getDeviceModelDelayTime();
        // A delay that grows from 100 to 150 ms sets the clock back by 0.05 s. The scroll is not
        // corrected.
        correction = (_delay - delay) / 1000.0;
        _delay = delay;
        data().setDeviceDelayTime(static_cast<float>(_delay));
    }
    setPlayClock(_playClock + static_cast<double>(_speedFactor) * dt + correction);
    // The layer's position before this frame's scroll. The tiles are judged against it, and
    // `missTile` counts its pull-back from it.
    const float layerY = getY();
    _scrolled += static_cast<double>(_speed) * _speedFactor * dt;
    advanceProgress();

    bool removed = false;
    bool over = false;
    // A copy, because `checkTile` takes tiles out of `_tiles` during the loop.
    const std::vector<engine::Ref<FGUIBlockNote>> tiles = _tiles;
    for (const engine::Ref<FGUIBlockNote>& tile : tiles)
        if (tile->getSongNoteModel() && checkTile(*tile, layerY, removed)) {
            // The run has ended: the tiles behind this one wait where they are for the relive.
            over = true;
            break;
        }
    if (!over)
        setY(static_cast<float>(_scrolled));
    if (removed)
        fillTiles();
    // The tile that cost the last life stays in the list, so a lost run does not end up here.
    if (_tiles.empty())
        onSongEnd();
}

// Progress starts once the scroll has covered the audio delay: 100 pixels for a speed of 1000 and
// a delay of 100 ms. At most one star is added per call.
void FGUIBlockLayer::advanceProgress() {
    if (_scrolled < static_cast<double>(_speed) * _delay / 1000)
        return;
    _progress = _totalDistance > 0 ? static_cast<float>(_scrolled / _totalDistance) : 0;
    postValue<CFloat>(notifyChangeSongProgress, _progress);
    if (_stars < 3 && _progress >= starThresholds[_stars]) {
        ++_stars;
        postValue<CCInt>(notifyChangeSongStar, _stars);
    }
}

// True means that the run has just been lost. `removed` is set but never cleared here, so it
// gathers the result over all tiles of the frame.
bool FGUIBlockLayer::checkTile(FGUIBlockNote& tile, float layerY, bool& removed) {
    SongNoteModel& note = *tile.getSongNoteModel();
    const float unitHeight = data().getUnitHeight();
    const float judgeLine = playGeometry::judgeLineFactor * _window.height;
    const float anchorY = layerY + tile.getY();
    // The flag lets each note bring its background once. The notification goes out only when the
    // background differs from the current one.
    if (anchorY >= judgeLine + 0.5f * unitHeight && !note.getIsPassBackground()) {
        note.setIsPassBackground(true);
        if (data().getGameBackGoundID() != note.getBackground()) {
            data().setGameBackGoundID(note.getBackground());
            postValue<CCInt>(notifyChangeBackground, 1);
        }
    }
    // The opponent is credited when the clock reaches the note, whatever the player does with it.
    // A tap sends 0.05, another note its length in seconds: from 1500 to 2100 ms gives 0.6.
    if (isMatch() && _playClock >= note.getStartTime() / 1000.0 && note.getLineIndex() != markerLane &&
        !note.getIsRobotPlayed()) {
        note.setIsRobotPlayed(true);
        MatchManger::getInstance()->updateRobotInfo(false, _progress, !isTap(note));
        postValue<CFloat>(notifyUpdateMatchGameInfo,
                          isTap(note) ? 0.05f : (note.getEndTime() - note.getStartTime()) / 1000);
    }
    // Gone once the top of its view is below the screen.
    if (anchorY - unitHeight * (tile.getTileLenght() + 0.5f) < _window.height)
        return false;
    // Played tiles leave without a miss; marker notes count as played from their creation.
    if (note.getIsPlayed()) {
        removeTile(&tile);
        removed = true;
        return false;
    }
    if (missTile(tile, anchorY))
        return true;
    removed = true;
    return false;
}

// Handles a tile that left the screen unplayed. Returns true when it cost the last life; that tile
// is not marked as played, so `setReliveBlock` keeps it to restart on.
bool FGUIBlockLayer::missTile(FGUIBlockNote& tile, float anchorY) {
    SongNoteModel& note = *tile.getSongNoteModel();
    const int lane = laneOf(note);
    // A protected miss costs no life and lets the run go on even with none left, as after a
    // relive, which does not refill `_lives` here.
    if (!data().getIsReliveProtect())
        _lives -= 1;
    if (data().getIsReliveProtect() || _lives > 0) {
        note.setIsPlayed(true);
        removeTile(&tile);
        postMiss(lane);
        return false;
    }
    _lives = 0;
    tile.playEffect(errorFlashDelay);
    data().setBlockIndex(lane);
    const float unitHeight = data().getUnitHeight();
    // How far the tile has gone past its due place. With the tile at 1500 and the due place at
    // 1050, the layer goes back 450 pixels.
    _pullBack = anchorY - playGeometry::judgeLineFactor * _window.height - 0.75 * unitHeight;
    // Back to where the layer stood before this frame's scroll, less the pull-back that brings the tile home.
    _scrolled = getY() - _pullBack;
    onGameOver();
    postMiss(lane);
    return true;
}

void FGUIBlockLayer::postMiss(int lane) {
    data().setSongComob(0);
    postJudge(missJudge, 0);
    auto effect = engine::make<CCPos1>();
    effect->x = (static_cast<float>(lane) + 0.5f) * data().getUnitWidth();
    effect->y = playGeometry::judgeLineFactor * _window.height;
    effect->kind = 1;
    post(notifyShowBlockAni, effect);
    postValue<CCInt>(notifyChangeSongLife, static_cast<int>(_lives));
}

// Needs `_scrolled` to hold the pulled-back position already: the tween runs to it from where the
// layer stands now.
void FGUIBlockLayer::onGameOver() {
    unschedule(updateOneKey);
    scheduleOnce(
        showReliveKey, [this](float dt) { showRelive(dt); }, reliveOfferDelay);
    post(notifyPauseAllGameAni);
    SongManger::getInstance()->stopMusic();
    ui::Tween::to(this, ui::TweenProperty::Y, getY(), static_cast<float>(_scrolled), pullBackSeconds)
        ->setEase(ui::Ease::SineInOut);
    data().playEffect("sound/fail.mp3");
    _waitingForRelive = true;
}

void FGUIBlockLayer::showRelive(float) {
    unschedule(showReliveKey);
    // A match has no relive; a lost run goes straight to its ending.
    if (isMatch()) {
        postValue<CCCBool>(notifyShowMatchEndding, false);
        return;
    }
    post(notifyShowReliveLayer);
}

void FGUIBlockLayer::onSongEnd() {
    unschedule(updateOneKey);
    if (isMatch()) {
        postValue<CCCBool>(notifyShowMatchEndding, true);
        return;
    }
    // Both perfect grades count together towards the all-perfect verdict.
    const int perfect = data().getPerfectPlusNumber() + data().getPerfectNumber();
    postJudge(_song && perfect >= _song->getBlockScoreNumber() ? allPerfectJudge : awesomeJudge, 0);
    // Finishing with two stars earns the third, even if the progress did not reach its threshold.
    // Fewer stars stay as they are.
    if (_stars == 2) {
        _stars = 3;
        postValue<CCInt>(notifyChangeSongStar, _stars);
    }
    const SongRecordModel* record = SongRecordManager::getInstance()->getCurPlaySong();
    // The coin round is for songs whose record is still below three stars, and for a run without a
    // record. Otherwise the music fades after half a second.
    if (record && record->getBestStar() > 2) {
        ui::Tween::delayedCall(this, 0.5f,
                               [this] { startTimer(updateMusicVolumeKey, &FGUIBlockLayer::updateMusicVolume); });
    } else {
        // Cancels the current scroll, so the first row starts two screen heights above the top
        // edge, wherever the song ended.
        _coinStartY = -2.0 * _window.height - _scrolled;
        fillCoins();
        ui::Tween::delayedCall(this, 1.0f, [this] { startTimer(updateCoinsKey, &FGUIBlockLayer::updateCoins); });
    }
    if (data().getIsAddScore() && _song) {
        data().setSongScore(data().getSongScore() + _song->getCompensateScore());
        postValue<CCInt>(notifyChangeSongScore, data().getSongScore());
    }
}

bool FGUIBlockLayer::addNextCoin() {
    if (_coinsLeft <= 0)
        return false;
    const int rowOffset = static_cast<int>(data().getUnitHeight() * static_cast<float>(_coinRow));
    engine::Ref<FGUIBlockNote> coin = FGUIBlockNote::create(true);
    // Even rows use lanes 1 and 3, odd rows lanes 0 and 2.
    const float half = _coinRow % 2 == 0 ? 1.5f : 0.5f;
    const float base = _firstOfRow ? 0 : 2;
    if (coin) {
        coin->setXY({(base + half) * data().getUnitWidth(), static_cast<float>(_coinStartY - rowOffset)});
        addChild(coin);
        _tiles.push_back(coin);
    }
    // Counted down even when no coin was made, so that the loop in `fillCoins` ends.
    --_coinsLeft;
    if (!_firstOfRow)
        ++_coinRow;
    _firstOfRow = !_firstOfRow;
    return true;
}

void FGUIBlockLayer::fillCoins() {
    while (static_cast<int>(_tiles.size()) < liveTiles && addNextCoin()) {
    }
}

// The layer now moves one screen height a second, without the speed factor, so the first row needs
// a little over three seconds to pass. With no coins at all, the first call goes straight to the
// fade.
void FGUIBlockLayer::updateCoins(float dt) {
    if (_paused)
        return;
    _scrolled += static_cast<double>(_coinSpeed) * dt;
    setY(static_cast<float>(_scrolled));
    bool removed = false;
    const std::vector<engine::Ref<FGUIBlockNote>> coins = _tiles;
    for (const engine::Ref<FGUIBlockNote>& coin : coins)
        if (getY() + coin->getY() - data().getUnitHeight() * coin->getTileLenght() >= 1.02f * _window.height) {
            removeTile(coin);
            removed = true;
        }
    if (removed)
        fillCoins();
    if (_tiles.empty()) {
        unschedule(updateCoinsKey);
        startTimer(updateMusicVolumeKey, &FGUIBlockLayer::updateMusicVolume);
    }
}

void FGUIBlockLayer::updateMusicVolume(float dt) {
    if (_paused)
        return;
    // The volume falls by 1 each second, so a fade from full volume takes one second. Reaching 0
    // ends the run as finished.
    _musicVolume -= dt;
    if (_musicVolume > 0)
        SongManger::getInstance()->setMusicVolume(_musicVolume);
    else
        showGameOver(true);
}

void FGUIBlockLayer::showGameOver(bool finished) {
    unschedule(updateOneKey);
    unschedule(updateCoinsKey);
    unschedule(updateMusicVolumeKey);
    SongManger::getInstance()->stopMusic();
    // The volume is shared through `SongManger`, so the fade is undone before the layer gives up
    // the music.
    _musicVolume = 1;
    SongManger::getInstance()->setMusicVolume(_musicVolume);
    _ended = true;
    postValue<CCCBool>(notifyShowGameOver, finished);
}

// The timers stay scheduled; the frame callbacks return early while `_paused` is set, which keeps
// clock and scroll where they are.
void FGUIBlockLayer::onPauseBlock() {
    _paused = true;
    SongManger::getInstance()->stopMusic();
}

void FGUIBlockLayer::onResumeBlock() {
    _paused = false;
    if (_ended)
        return;
    if (!_begun) {
        // Still in the lead-in, or it ended during the pause.
        if (_startWhenResumed) {
            _startWhenResumed = false;
            onPlayMusic(0);
        }
        return;
    }
    // No tiles are left once the song has ended, so the ending goes on with the fade.
    if (_tiles.empty()) {
        startTimer(updateMusicVolumeKey, &FGUIBlockLayer::updateMusicVolume);
        return;
    }
    // After a lost run, `onReliveGame` restarts the music. A front tile without a note has no song
    // time to resume from.
    if (_waitingForRelive || !_tiles.front()->getSongNoteModel())
        return;
    // With a delay of 100 ms, a clock of 30.00 s goes back to 29.98 and the music starts there.
    // Near the beginning it stops at 0.
    const double clock = _playClock - resumeLeadOfDelay * _delay / 1000;
    setPlayClock(clock > 0 ? clock : 0);
    SongManger::getInstance()->playMusic(static_cast<float>(_playClock), _speedFactor, true);
}

// Prepares the field for a relive: drops the played tiles, refills, and leaves only the first
// tile, or a two-note chord, to restart on. Touch on the others stays off until `onReliveGame`.
void FGUIBlockLayer::setReliveBlock() {
    std::vector<engine::Ref<FGUIBlockNote>> played;
    for (auto tile = _tiles.rbegin(); tile != _tiles.rend(); ++tile)
        if (const SongNoteModel* note = (*tile)->getSongNoteModel(); note && note->getIsPlayed())
            played.push_back(*tile);
    for (const engine::Ref<FGUIBlockNote>& tile : played)
        removeTile(tile);
    if (!played.empty())
        fillTiles();
    // Nothing is left to restart on: the song ends as it would have after its last tile.
    if (_tiles.empty()) {
        _waitingForRelive = false;
        onSongEnd();
        return;
    }
    if (!_tiles.front()->getSongNoteModel())
        return;
    alignOnJudgeLine(*_tiles.front());
    _tiles.front()->setStartGame();
    // The list is in chart order, so the front tile is the earliest and a chord partner can only
    // be next to it.
    const float first = _tiles.front()->getSongNoteModel()->getStartTime();
    for (size_t index = 1; index < _tiles.size(); ++index) {
        const SongNoteModel* note = _tiles[index]->getSongNoteModel();
        // A chord's partner restarts the run as well.
        if (index == 1 && note && std::abs(note->getStartTime() - first) <= chordMilliseconds)
            _tiles[index]->setStartGame();
        else
            _tiles[index]->setIsTouchEnble(false);
    }
}

void FGUIBlockLayer::alignOnJudgeLine(const FGUIBlockNote& tile) {
    // The pull-back brought the failed tile home; a tile before it, such as a long tile that was not held, is the
    // first to restart on, and the run goes on from its time: it stands on the judge line too, within reach.
    const double due = playGeometry::judgeLineFactor * _window.height + 0.75 * data().getUnitHeight();
    const double off = _scrolled + tile.getY() - due;
    if (std::abs(off) < 0.5)
        return;
    // A tile standing at 1300 with its due place at 1050 moves the layer back 250 pixels. The
    // tween is stopped first, or it would overwrite the new position.
    _scrolled -= off;
    ui::Tween::kill(this);
    setY(static_cast<float>(_scrolled));
}

// Does nothing unless a lost run is waiting with a note to restart on, so a repeated notification
// cannot start the run twice.
void FGUIBlockLayer::onReliveGame(engine::Object*) {
    if (!_waitingForRelive || _tiles.empty() || !_tiles.front()->getSongNoteModel())
        return;
    for (const engine::Ref<FGUIBlockNote>& tile : _tiles)
        tile->setIsTouchEnble(true);
    // The pull-back has long ended; should it not have, the layer stands where the scroll says.
    ui::Tween::kill(this);
    setY(static_cast<float>(_scrolled));
    const double start = _tiles.front()->getSongNoteModel()->getStartTime() / 1000.0;
    setPlayClock(start);
    // For a first note at 12000 ms and a delay of 100 ms, the clock is set to 12.00 s and the
    // music starts at 12.02 s.
    SongManger::getInstance()->playMusic(static_cast<float>(start + resumeLeadOfDelay * _delay / 1000), _speedFactor,
                                         true);
    startTimer(updateOneKey, &FGUIBlockLayer::updateOne);
    post(notifyShowReliveProtect);
    _waitingForRelive = false;
}
