/*
 * Runs a match from countdown to result around the shared play field. The constructor resets the
 * run and subscribes to its notifications, and continueInit stacks backgrounds, tiles and the main
 * view before starting the countdown, whose last delayed call is onStartGame. From then on
 * notifications drive the scene: scores update the match data and refresh the panels, while judge
 * words, tile effects and backgrounds go to _display. showMatchEndding settles who won, showEnding
 * plays the banner and onGameOver leads through the ad to the result. _ending and _over let the
 * banner and the exit each happen once.
 */
#include "game/gameplay/scene/FGUIMatchGameScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SkinManger.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "game/gameplay/RunNotifications.h"
#include "game/gameplay/scene/FGUIMatchGameBGLayer.h"
#include "game/gameplay/scene/RunStart.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/CountdownText.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/UiHelpers.h"

#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <cstdlib>

namespace {

constexpr char package[] = "MatchGameScene";
constexpr char countdownSound[] = "sound/matchCountDown.mp3";
constexpr char dropOutSound[] = "sound/matchClose11.mp3";
constexpr char startSound[] = "sound/start.mp3";
constexpr char winSound[] = "sound/matchWin.mp3";
constexpr char loseSound[] = "sound/matchClose.mp3";
constexpr const char* preloadedEffects[] = {"sound/coins.mp3", "sound/switchscene1_2.mp3", startSound, countdownSound,
                                            dropOutSound};
constexpr int lives = 1;

/// The numbers shown from the scene's start, and when each comes; the run starts after the last.
struct CountdownStep {
    float seconds;
    const char* number;
};
// The "3" is not listed, as startCountdown shows it at once. The times all count from that moment
// and not from the number before, so "0" stays for 0.9 seconds before the run starts at 4.0.
constexpr CountdownStep countdown[] = {{1.1f, "2"}, {2.1f, "1"}, {3.1f, "0"}};
constexpr float startSeconds = 4.0f;

constexpr char myRing[] = "ui://MatchGameScene/pk_game_my_ring";
constexpr char outRing[] = "ui://MatchGameScene/pk_game_out_ring";
constexpr char avatarRing[] = "ui://MatchGameScene/pk_game_avatar_ring";
constexpr int emojiCount = 6;

// Whatever is not 1, 2 or 3 reads as fourth, a rank of 0 included.
const char* placeText(int place) {
    switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return "4th";
    }
}

template <class Payload>
const Payload* as(engine::Object* payload) {
    // A null payload or one of another type gives null, so handlers can treat a missing and a
    // foreign payload alike.
    return dynamic_cast<const Payload*>(payload);
}

} // namespace

FGUIMatchGameScene::FGUIMatchGameScene()
    : _skinNumber(SkinManger::getInstance()->getSkinID()),
      _display({.wordPackage = package, .wordHeight = 0.27f, .endWordHeight = 0.35f}) {
    // The reset comes before the scene subscribes, so its own handlers do not answer to anything
    // posted by it.
    resetRun();
    observeRun();
    ui::Package::addPackage(std::string("UI/") + package);
    for (const char* effect : preloadedEffects)
        SongManger::getInstance()->preLoadEffect(effect);
    GameData& data = *GameData::getInstance();
    data.setSavePlaySongID(data.getPlaySongID());
    runStart::fitToDevice();
}

FGUIMatchGameScene::~FGUIMatchGameScene() {
    // The handlers registered in observeRun hold a bare this and must not outlive the scene.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIMatchGameScene::resetRun() {
    runStart::resetCounters(lives);
    MatchManger::getInstance()->setSongIntegral(0);
}

void FGUIMatchGameScene::observeRun() {
    using Handler = void (FGUIMatchGameScene::*)(engine::Object*);
    // Each notification name is paired with the member function that answers it; a new one needs
    // only a row here and a handler taking the payload.
    const std::pair<const char*, Handler> handlers[] = {
        {notifyChangeBackground, &FGUIMatchGameScene::onChangeBackground},
        {notifyChangeSongScore, &FGUIMatchGameScene::onChangeScore},
        {notifyChangeBlockJudge, &FGUIMatchGameScene::onChangeJudge},
        {notifyPauseAllGameAni, &FGUIMatchGameScene::relivePauseGame},
        {notifyShowBlockAni, &FGUIMatchGameScene::showBlockAni},
        {notifyUpdateMatchGameInfo, &FGUIMatchGameScene::_updateChallengeUI},
        {notifyShowMatchEndding, &FGUIMatchGameScene::showMatchEndding},
    };
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    // The handler is copied into the lambda by name, because the array is gone when observeRun
    // returns.
    for (const auto& [name, handler] : handlers)
        notifications.observe(this, name,
                              [this, handler = handler](engine::Object* payload) { (this->*handler)(payload); });
}

void FGUIMatchGameScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(true);
}

void FGUIMatchGameScene::onExit() {
    FGUIBaseScene::onExit();
    ui::Tween::killAll(getUIRoot());
    FGUIAdMobHandler::getInstance()->cleanVideoCallbacks();
}

void FGUIMatchGameScene::continueInit() {
    const int background = runStart::openingBackground();
    // The pictures for the skin are asked for before addBackgrounds puts them to use.
    _display.preloadPictures(_skinNumber);

    ui::Root& root = *getUIRoot();
    _display.addBackgrounds(root, _skinNumber, background);
    _bgLayer = FGUIMatchGameBGLayer::create();
    root.addChild(_bgLayer);
    _blockLayer = engine::make<FGUIBlockLayer>();
    _blockLayer->handleInit();
    root.addChild(_blockLayer, PlayFieldDisplay::tilesOrder);

    // The helpers called below use _main without checking it, so they run only when the view was
    // built.
    _main = root.addFullScreen(package, "main");
    if (!_main)
        return;
    _main->setSortingOrder(PlayFieldDisplay::viewOrder);
    _main->setText("m_score", "0");
    buildSongInfo();
    placePanels();
    refreshPanels();
    startCountdown();
}

void FGUIMatchGameScene::buildSongInfo() {
    const SongRecordModel* record = SongRecordManager::getInstance()->getCurPlaySong();
    auto* info = _main->child<ui::Component>("m_songInfo");
    if (!record || !info)
        return;
    info->setText("m_songname", record->getSongName());
    info->setText("m_author", record->getAuthor());
    selectPage(info, "hard", record->getHardState());
}

void FGUIMatchGameScene::placePanels() {
    const float unitWidth = GameData::getInstance()->getUnitWidth();
    // Each panel is set to the middle of its lane: with lanes 100 wide the positions are 50, 150,
    // 250 and so on.
    for (int index = 0; index < MatchManger::participantCount; ++index)
        if (ui::Object* panel = _main->child(engine::format("m_player%d", index + 1)))
            panel->setX((static_cast<float>(index) + 0.5f) * unitWidth);
}

void FGUIMatchGameScene::startCountdown() {
    showCountdown("3", false);
    // The step is captured by value, so each call keeps its own number after the loop has moved
    // on.
    for (const CountdownStep& step : countdown)
        ui::Tween::delayedCall(this, step.seconds, [this, step] { showCountdown(step.number, true); });
    ui::Tween::delayedCall(this, startSeconds, [this] { onStartGame(); });
}

void FGUIMatchGameScene::showCountdown(const char* number, bool sounds) {
    _main->setText("m_countdown", number);
    // Each number pops in over a glow.
    if (ui::Transition* pop = uiHelpers::transitionOrWarn(*_main, "countdown"))
        pop->play();
    if (sounds)
        GameData::getInstance()->playEffect(countdownSound);
}

void FGUIMatchGameScene::onStartGame() {
    if (_main) {
        _main->setVisible("m_countdown", false);
        _main->setVisible("m_songInfo", false);
        // The view stops taking touches on its empty areas, so that they can reach the tiles;
        // relivePauseGame makes it opaque again.
        _main->setOpaque(false);
    }
    GameData& data = *GameData::getInstance();
    // The song is counted as played here, at the end of the countdown, and not when the scene
    // opens.
    data.setPlaySongNum(data.getPlaySongNum() + 1);
    data.setPlayGameStartTime(wallSeconds());
    if (_blockLayer)
        _blockLayer->onStartGame();
    data.playEffect(startSound);
}

void FGUIMatchGameScene::onChangeScore(engine::Object* payload) {
    const auto* score = as<CCInt>(payload);
    ui::Object* text = _main ? _main->child("m_score") : nullptr;
    if (!score || !text)
        return;
    _display.showScore(*text, score->value);
    // The match data is updated before the refresh is asked for, so the panels show the standings
    // that go with this score.
    MatchManger::getInstance()->updateRobotInfo(true, 0, false);
    _updateChallengeUI(nullptr);
}

void FGUIMatchGameScene::_updateChallengeUI(engine::Object* payload) {
    const auto* delay = as<CFloat>(payload);
    // The payload is read now and only the delay is kept, so the call does not depend on the
    // payload living on. A null payload gives a delay of 0.
    ui::Tween::delayedCall(this, delay ? delay->value : 0, [this] { refreshPanels(); });
}

void FGUIMatchGameScene::refreshPanels() {
    if (!_main)
        return;
    const MatchManger& match = *MatchManger::getInstance();
    // A panel stands for an index and not for one participant. When the order changes another
    // entry may land in it, which is why fillPanel writes rank, score, head and ring anew each
    // time.
    for (int index = 0; index < MatchManger::participantCount; ++index) {
        RobotModel* entry = match.getRobotByIndex(index);
        auto* panel = _main->child<ui::Component>(engine::format("m_player%d", index + 1));
        if (entry && panel)
            fillPanel(*panel, *entry);
    }
}

void FGUIMatchGameScene::fillPanel(ui::Component& panel, RobotModel& entry) {
    selectPage(&panel, entry.getRankNumber() == 1 ? 0 : 1);
    if (auto* head = panel.child<ui::Component>("m_headBtn")) {
        head->setGrayed(entry.getIsDead());
        // The entry itself remembers that its sound was played. The panels are refreshed again and
        // again, and without this mark a participant who dropped out would sound at each refresh.
        if (entry.getIsDead() && !entry.getIsShowSound()) {
            entry.setIsShowSound(true);
            GameData::getInstance()->playEffect(dropOutSound);
        }
        const int headID = entry.getRobotHeadID();
        head->setPicture("icon.icon", headID == 0 ? ProfilePictures::playerAvatar() : ProfilePictures::avatar(headID));
        // The player's own ring goes before the dropped-out one, so a player who is out keeps it
        // and is marked by the grey head alone.
        head->setPicture("frame", entry.getIsMe() ? myRing : entry.getIsDead() ? outRing : avatarRing);
    }
    panel.setText("m_rank", placeText(entry.getRankNumber()));
    panel.setText("m_score", engine::format("%d", entry.getScore()));
    if (!entry.getIsShowEmoj())
        return;
    // An emoji that is still showing plays to its end.
    ui::Transition* emoji = uiHelpers::transitionOrWarn(panel, "t0");
    if (emoji && !emoji->isPlaying()) {
        // The remainder is 0 to 5 and the added 1 makes it 1 to 6: a random 13 leaves 1 and shows
        // picture 2.
        panel.setPicture("m_emoj", engine::format("ui://MatchGameScene/pk_game_%d", std::rand() % emojiCount + 1));
        emoji->play();
    }
}

void FGUIMatchGameScene::onChangeJudge(engine::Object* payload) {
    if (_main)
        _display.followJudge(*_main, payload);
}

void FGUIMatchGameScene::showBlockAni(engine::Object* payload) {
    _display.followTileEffect(*getUIRoot(), payload);
}

void FGUIMatchGameScene::onChangeBackground(engine::Object*) {
    _display.crossfade(_skinNumber, GameData::getInstance()->getGameBackGoundID());
}

void FGUIMatchGameScene::relivePauseGame(engine::Object*) {
    if (_main)
        _main->setOpaque(true);
}

void FGUIMatchGameScene::showMatchEndding(engine::Object* payload) {
    const auto* finished = as<CCCBool>(payload);
    if (!finished) {
        onGameOver();
        return;
    }
    MatchManger& match = *MatchManger::getInstance();
    if (finished->value) {
        // The match data is settled before showEnding, which reads the ending rank again to choose
        // the title.
        match.setAllRobotIsDead();
        showEnding(true);
        return;
    }
    // The player is marked as out before the rank is asked for. Failing with all robots out and
    // rank 1 is a win; with one robot still in, or any other rank, it is a loss.
    match.setMyselfIsDead();
    // A player who outlasted every robot from first place wins even without finishing the song.
    showEnding(match.isRobotAllDead() && match.getEnddingRankNumber() == 1);
}

void FGUIMatchGameScene::showEnding(bool won) {
    // The first ending decides; a later one changes neither the banner nor the sound.
    if (_ending)
        return;
    _ending = true;
    GameData::getInstance()->playEffect(won ? winSound : loseSound);
    engine::Ref<ui::Component> banner = _main ? _main->addFullScreen(package, "matchEndding") : nullptr;
    ui::Transition* play = banner ? uiHelpers::transitionOrWarn(*banner, won ? "t1" : "t0") : nullptr;
    // Without the banner or its transition no end callback would ever come, so the scene moves on
    // directly.
    if (!play) {
        onGameOver();
        return;
    }
    // A song finished behind a robot still ends on the bright banner; its words do not claim the first place.
    const bool first = MatchManger::getInstance()->getEnddingRankNumber() == 1;
    // Both titles are written whichever way it ended; won has already chosen the transition, t1 or
    // t0.
    banner->setText("m_winTitle", getLocalString(first ? "Match_Win" : "Match_WellPlayed"));
    banner->setText("m_loseTitle", getLocalString("Match_Lose"));
    // It plays once without delay, and its end is what leads on to the ad and the result.
    play->play(1, 0, [this] { onGameOver(); });
}

void FGUIMatchGameScene::onGameOver() {
    // Three ways lead here: an ending without a payload, a missing banner and the end of the
    // banner. Only the first to arrive asks for the ad.
    if (_over)
        return;
    _over = true;
    // The ad may answer after the scene is gone. The weak reference does not keep the scene alive,
    // and a late answer then opens nothing.
    const engine::WeakRef<FGUIMatchGameScene> self(this);
    FGUIAdMobHandler::getInstance()->showFull([self](engine::Object*) {
        if (self.get())
            navigation::openMatchOver();
    });
}
