/*
 * Credits a finished solo run and shows its result. The constructor loads packages, observers and
 * sounds; continueInit stores the tokens, best results, battle-pass points and coins before it
 * builds the view. When the entry ends, onEntryEnd shows the stars, calls payRun for what is still
 * owed and schedules the chest check. _isPaid and _areCoinsAnnounced keep these late steps from
 * being repeated or lost, and onExit completes them if the player leaves early.
 */
#include "game/gameplay/scene/FGUIOverScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/rank/RankInfoManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/home/FGUINewSongItem.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char enterSound[] = "sound/switchscene2.mp3";
constexpr char cheerSound[] = "sound/cheer.mp3";
constexpr char failedSound[] = "sound/failed.mp3";
constexpr const char* starSounds[] = {"sound/firstStarSound.mp3", "sound/secondStarSound.mp3",
                                      "sound/thirdStarSound.mp3"};
/// Each star's sound, after the entry ends: as that star lands.
constexpr float starSoundDelays[] = {0.2f, 0.5f, 0.8f};
constexpr char confettiEffect[] = "bg/particle_caidai.plist";
constexpr char coinsReason[] = "pass_reward";
constexpr char nextSongPlacement[] = "nextsong";

constexpr int replayStart = 777;
constexpr int nextSongStart = 555;
/// Battle-pass points for no, one, two and three stars.
constexpr int battlePassPoints[] = {0, 2, 6, 12};
constexpr int threeStars = 3;

constexpr float entryDelay = 0.1f;
constexpr float buttonsFadeSeconds = 0.5f;
constexpr float chestCheckDelay = 0.8f;
/// In front of everything of the view.
constexpr int confettiOrder = 1000;

GameData& data() {
    return *GameData::getInstance();
}

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

/// Playable without an unlock.
bool isFree(const SongRecordModel& record) {
    return record.getIsUnlock() || record.getUnlockType() == 0;
}

/// The songs of the result's list: more than `nextSongCount` others give that many, the locked ones first in
/// catalogue order, then others drawn at random; fewer give every song of the catalogue, the one played included.
std::vector<SongRecordModel*> nextSongsAfter(const SongRecordModel* played) {
    const SongRecordManager& records = *SongRecordManager::getInstance();
    std::vector<SongRecordModel*> locked;
    std::vector<SongRecordModel*> others;
    std::vector<SongRecordModel*> songs;
    // Only song rows count; records of other row types are passed over. The played song goes into
    // the full list but not into the two groups drawn from.
    for (int index = 0; index < records.getRecordCount(); ++index) {
        SongRecordModel* record = records.getRecordByIndex(index);
        if (records.getRecordTypeByIndex(index) != SongRow::songRow)
            continue;
        songs.push_back(record);
        if (record == played)
            continue;
        (isFree(*record) ? others : locked).push_back(record);
    }
    const size_t wanted = FGUIOverScene::nextSongCount;
    // Counts the songs other than the played one, so a number exactly equal to the wanted one also
    // gives the whole catalogue.
    if (locked.size() + others.size() <= wanted)
        return songs;
    // Locked songs fill the places first. If 5 are wanted and 2 are locked, both are taken and 3
    // free ones are drawn; with 8 locked, the first 5 fill the list and nothing is drawn.
    std::vector<SongRecordModel*> chosen(locked.begin(), locked.begin() + std::min(locked.size(), wanted));
    std::uniform_int_distribution<int> draw(0, 2147483647);
    // The free songs cannot run out here: both groups together exceed the wanted number, and the
    // loop is entered only when the locked ones are all taken. That also keeps the modulo below
    // from dividing by zero.
    while (chosen.size() < wanted) {
        const auto picked =
            others.begin() +
            static_cast<ptrdiff_t>(static_cast<size_t>(draw(engine::Engine::instance().random())) % others.size());
        chosen.push_back(*picked);
        // Removing the drawn song keeps it from being listed twice.
        others.erase(picked);
    }
    return chosen;
}

} // namespace

FGUIOverScene::FGUIOverScene()
    : _curSong(SongRecordManager::getInstance()->getCurPlaySong()), _isFirstGame(data().getIsFirstGameTA()) {
    // Brings the daily values up to date before continueInit reads them, among them whether double
    // tokens apply.
    data().updateDailyLocalTime();
    data().updateDailyDoubleTime();
    data().updateRankingsInfo();

    // The token box is the song page's, and the list's rows are song rows.
    ui::Package::addPackage("UI/SongItem");
    ui::Package::addPackage("UI/SongLayer");
    ui::Package::addPackage("UI/GameOverScene");
    // Needed before buildList, whose renderer fills only rows of this class.
    FGUINewSongItem::bindToPackage();

    // These callbacks capture the bare scene pointer and can come before continueInit has built
    // anything, so the handlers that touch the view test for it, and the destructor unregisters
    // them.
    notifications().observe(this, notifyNetworkAvailableChanged,
                            [this](engine::Object* p) { onChangeNetWorkState(p); });
    notifications().observe(this, notifyLanguage, [this](engine::Object* p) { _onChangeLanguage(p); });
    notifications().observe(this, notifyActivityNotification, [this](engine::Object* p) { _onChangeActivity(p); });

    for (const char* effect : {enterSound, cheerSound, failedSound, starSounds[0], starSounds[1], starSounds[2]})
        SongManger::getInstance()->preLoadEffect(effect);
}

FGUIOverScene::~FGUIOverScene() {
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIOverScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(true);
}

void FGUIOverScene::onExit() {
    FGUIBaseScene::onExit();
    // A player who leaves before the entry has ended is paid all the same; the next scene's top bar is told.
    _opensChestOnLanding = false;
    // The waiting chest is cancelled just above because this call may announce the coins, which
    // would otherwise open it on a scene being left. If the run was already paid, the call does
    // nothing.
    payRun(false);
    // Covers a player who leaves during the coin flight: the run is marked as paid, but its
    // landing has not yet announced the coins.
    if (_isPaid && !_areCoinsAnnounced)
        announceCoins();
    // The star sounds are delayed calls on _star and the buttons' fade is a tween on _reset, so
    // both targets are stopped by name.
    ui::Tween::kill(_star);
    ui::Tween::kill(_reset);
    ui::Tween::killAll(getUIRoot());
    FGUIAdMobHandler::getInstance()->cleanVideoCallbacks();
}

void FGUIOverScene::continueInit() {
    if (!_curSong)
        return;
    GameData& player = data();
    if (_isFirstGame) {
        // The ad library starts here on the first game rather than at load, so that the tutorial has no ads.
        player.setRemoteConfigNumber(0);
        MobileAdsLibrary::getInstance()->initializeMobileAdsUIThread(false);
    }
    player.playEffect(enterSound);

    // The share of the song's reward that the progress earned, plus the coins collected in play,
    // cut to a whole number: progress 0.45 of 30 with 4 collected is 17.5, which pays 17.
    _rewardCoins = static_cast<int>(player.getSongProgress() * static_cast<float>(_curSong->getRewardCount()) +
                                    static_cast<float>(player.getSongCoins()));
    _nextSong = SongRecordManager::getInstance()->getNextRecord(_curSong->getSongID());
    // Clears the stored flag only. The copy taken in the constructor stays true for this scene,
    // and the battle-pass check and the list rows use it.
    if (_isFirstGame)
        player.setIsFirstGameTA(false);
    // Called once and its result reused, because it may also write the daily challenge entry. The
    // week, the month, the total and the token box all grow by the same amount.
    const int waves = creditSongWaves();
    SongRecordManager& records = *SongRecordManager::getInstance();
    records.setWeekSongWave(records.getWeekSongWave() + waves);
    records.setMonthSongWave(records.getMonthSongWave() + waves);
    records.setTotalSongWave(records.getTotalSongWave() + waves);
    SongWaveManger& box = *SongWaveManger::getInstance();
    box.setCurSongWaveNumber(box.getCurSongWaveNumber() + waves);

    _stars = player.getSongStar();
    records.saveBestStar(_curSong->getSongID(), _stars);
    const int score = player.getSongScore();
    // Only a better score is new; the best is read before it is saved.
    const bool isNewBest = _curSong->getBestScore() < score;
    records.saveBestScore(_curSong->getSongID(), score);
    // Must be set before creditBattlePass, which pays nothing while it is false and also needs
    // _stars from above.
    _showsBattlePass = !_isFirstGame && ActivityManager::getInstance()->getIsActivitying();
    const int points = creditBattlePass();

    ui::Root& root = *getUIRoot();
    addBackdrop(root, backdrop::home);
    _main = root.addFullScreen("GameOverScene", "main");
    if (auto coinsView = FGUICoinsView::create(true))
        root.addChild(coinsView);
    // The coins are stored with the stars and the tokens, so that a game closed during the entry keeps them all;
    // the top bar counts them when their flight lands.
    if (_rewardCoins >= 1)
        player.setTotalCoins(player.getTotalCoins() + _rewardCoins, coinsReason);
    // The coins are already stored by now. Without a view the entry never plays, so the rest of
    // the payment is left to onExit.
    if (!_main)
        return;

    showScore(score, isNewBest);
    // The stars and the score make room for the item.
    selectPage(_main.get(), _showsBattlePass ? 1 : 0);
    if (_showsBattlePass)
        _main->setText("m_activityItem.m_score", engine::format(" +%d", points));

    if (auto* collectReward = _main->child<ui::Component>("m_collectReward")) {
        _tokenBox = std::make_unique<TokenBoxPanel>(*collectReward);
        _tokenBox->bind(this, &FGUIOverScene::_onCollectRewardBtn, &FGUIOverScene::_onBatterPassBtn);
        _updateSongWaveReward();
        _onChangeActivity(nullptr);
    }
    showSong();
    buildButtons();
    buildList();
    // Writes the texts for the first time through the language handler; it comes after
    // buildButtons, which finds the next-song buttons it labels.
    _onChangeLanguage(nullptr);
    // Last, because a layout without the entry transition runs onEntryEnd at once, and that needs
    // the stars, the buttons and the token box in place.
    playEntry();
}

int FGUIOverScene::creditSongWaves() const {
    GameData& player = data();
    const int earned = player.getSongWaveNumber();
    // The two doublings do not stack: 15 tokens become 30 on a double day or for the challenge
    // song, never 60, and stay 15 otherwise.
    if (player.getIsDailyDouble())
        return 2 * earned;
    if (player.getPlayChellengeSongID() != _curSong->getSongID())
        return earned;
    // A missing entry only skips the record; the player still gets the doubled tokens.
    if (ChellengeModel* entry = player.getDailyChellengeModelByID(_curSong->getSongID())) {
        entry->setSongWave(2 * earned);
        player.setDailyChellengeModel();
    }
    return 2 * earned;
}

int FGUIOverScene::creditBattlePass() const {
    if (!_showsBattlePass)
        return 0;
    ActivityManager& activity = *ActivityManager::getInstance();
    // The clamp keeps the index inside the table: two stars give 6 points, a negative count gives
    // 0 and anything above three gives 12.
    const int points = battlePassPoints[std::clamp(_stars, 0, threeStars)];
    activity.setBattlePassNumber(activity.getBattlePassNumber() + points);
    return points;
}

void FGUIOverScene::showScore(int score, bool isNewBest) {
    _main->setText("m_scoreItem.m_score", engine::format("%d", score));
    _main->setVisible("m_scoreItem.m_new", isNewBest);
    const SongModel* chart = SongManger::getInstance()->getSong();
    // Shown as hits out of the chart's blocks, such as "12 / 40"; without a chart the second
    // number is 0.
    _main->setText("m_scoreItem.m_perfect2",
                   engine::format("%d / %d", data().getPerfectPlusNumber(), chart ? chart->getBlockScoreNumber() : 0));
}

void FGUIOverScene::showSong() {
    selectPage(_main->child<ui::Component>("m_hardState"), _curSong->getHardState());
    _main->setText("m_name", _curSong->getSongName());
    _main->setText("m_author", _curSong->getAuthor());
    _main->setPicture("m_songIcon.icon.icon", coverUrl(_curSong->getCoverID()));
    _star = _main->child<ui::Component>("m_star");
}

void FGUIOverScene::buildButtons() {
    _reset = _main->child<ui::Component>("m_Reset");
    if (!_reset)
        return;
    // Transparent until onEntryEnd fades the group in.
    _reset->setAlpha(0);
    _reset->onClick("n4", this, &FGUIOverScene::onHomeBtn);
    _reset->onClick("n6", this, &FGUIOverScene::onResetBtn);
    _nextAdsBtn = _reset->child<ui::Button>("n5");
    _nextBtn = _reset->child<ui::Button>("n7");
    // Decides which of the two next-song buttons is shown: the plain one for a free song, the
    // video one for a locked song. Without a next song both are hidden.
    const bool free = _nextSong && isFree(*_nextSong);
    if (_nextAdsBtn) {
        _nextAdsBtn->setVisible(_nextSong && !free);
        _nextAdsBtn->onClick(this, &FGUIOverScene::onNextAdsSongBtn);
    }
    if (_nextBtn) {
        _nextBtn->setVisible(free);
        _nextBtn->onClick(this, &FGUIOverScene::onNextSongBtn);
    }
}

void FGUIOverScene::buildList() {
    // Filled before the item count is set, since the renderer takes its records from this list by
    // index.
    _nextSongList = nextSongsAfter(_curSong);
    _list = _main->child<ui::List>("m_list");
    if (!_list)
        return;
    _list->setItemRenderer([this](int index, ui::Object* item) { _renderListItem(index, item); });
    _list->setDefaultItem(FGUINewSongItem::itemURL);
    // A virtual list reuses a few row objects while it scrolls, so the renderer must set a row
    // completely for whatever index it receives.
    _list->setVirtual();
    _list->setNumItems(static_cast<int>(_nextSongList.size()));
}

void FGUIOverScene::_renderListItem(int index, ui::Object* item) {
    auto* row = dynamic_cast<FGUINewSongItem*>(item);
    // An item of another class or an index outside the list is left untouched.
    if (row && index >= 0 && index < static_cast<int>(_nextSongList.size()))
        row->setNewSongItem(_nextSongList[static_cast<size_t>(index)], true, true, _isFirstGame);
}

void FGUIOverScene::playEntry() {
    // The layout with the battle-pass item has its own entry, "t1". If the transition is missing,
    // the scene goes straight to the end step, so that payment and buttons do not depend on it.
    ui::Transition* entry = uiHelpers::transitionOrWarn(*_main, _showsBattlePass ? "t1" : "t0");
    if (!entry) {
        onEntryEnd();
        return;
    }
    entry->play(1, entryDelay, [this] { onEntryEnd(); });
}

void FGUIOverScene::onEntryEnd() {
    selectPage(_star, _stars);
    celebrate();
    // Starts the coin flight; the announcement follows when it lands.
    payRun(true);
    if (_reset)
        ui::Tween::to(_reset, ui::TweenProperty::Alpha, 0.f, 1.f, buttonsFadeSeconds);
    // The check may come while the coins are still flying, in which case openChestWhenFull puts
    // itself off until they land.
    ui::Tween::delayedCall(this, chestCheckDelay, [this] { openChestWhenFull(); });
}

void FGUIOverScene::celebrate() {
    if (_stars < 1) {
        data().playEffect(failedSound);
        return;
    }
    // Caps the count so that it stays inside the sound tables. Two stars play "t1" and the first
    // two sounds, after 0.2 and 0.5 seconds.
    const int stars = std::min(_stars, threeStars);
    if (_star)
        _star->playTransition(engine::format("t%d", stars - 1));
    auto confetti = engine::ParticleSystem::create(confettiEffect);
    // A quarter of the way down the view: over the stars.
    confetti->setPosition({_main->getWidth() * 0.5f, _main->getHeight() * 0.25f});
    // The effect removes itself when it has finished, so no pointer to it is kept.
    confetti->setAutoRemoveOnFinish(true);
    static_cast<engine::Node*>(_main.get())->addChild(confetti, confettiOrder);
    data().playEffect(cheerSound);
    // The sounds hang on the star component, which lets onExit stop them; without it they are not
    // scheduled.
    if (!_star)
        return;
    for (int star = 0; star < stars; ++star) {
        const char* sound = starSounds[star];
        ui::Tween::delayedCall(_star, starSoundDelays[star], [sound] { data().playEffect(sound); });
    }
}

void FGUIOverScene::payRun(bool withFlight) {
    // The first call wins, whether it comes from the end of the entry or from onExit.
    if (_isPaid || !_curSong)
        return;
    _isPaid = true;
    GameData& player = data();
    // The coins themselves were stored in continueInit; what remains is to show them and tell the
    // top bar. If no flight is wanted or none could start, they are announced at once.
    if (_rewardCoins >= 1) {
        const engine::Vec2 tokens = _tokenBox ? _tokenBox->tokenTarget() : FGUICoinsView::coinTarget;
        if (!withFlight || !FGUICollectEffect::fly(FGUICollectEffect::coinAndWaveType, FGUICoinsView::coinTarget,
                                                   tokens, 0, [this](engine::Object*) { announceCoins(); }))
            announceCoins();
    } else {
        // With no coins there is nothing to post, but the flag must still be set, or the chest
        // check would wait for a landing that never comes.
        _areCoinsAnnounced = true;
    }
    // Counted here, behind the _isPaid check, so that one run adds at most one to the daily
    // three-star number.
    if (_stars == threeStars)
        player.setDaily3StarNum(player.getDaily3StarNum() + 1);
    RankInfoManager::getInstance()->savePlayerRankInfo();
}

void FGUIOverScene::announceCoins() {
    // Set before the chest is tried again below, because openChestWhenFull would otherwise only
    // postpone itself once more.
    _areCoinsAnnounced = true;
    notifications().post(notifyChangeTotalCoins);
    if (_opensChestOnLanding) {
        // Cleared first, so that one postponed request opens the chest only once.
        _opensChestOnLanding = false;
        openChestWhenFull();
    }
}

void FGUIOverScene::openChestWhenFull() {
    // A check that comes before the landing leaves a request behind, and announceCoins picks it
    // up.
    if (!_areCoinsAnnounced) {
        _opensChestOnLanding = true;
        return;
    }
    if (_tokenBox && TokenBoxPanel::isComplete())
        _tokenBox->openChest();
}

void FGUIOverScene::_updateSongWaveReward() {
    if (_tokenBox)
        _tokenBox->showSongWaves();
}

void FGUIOverScene::_onChangeActivity(engine::Object*) {
    // The payload is not used, so continueInit can call this with null for the first display.
    if (_tokenBox)
        _tokenBox->showActivity();
}

void FGUIOverScene::_onChangeLanguage(engine::Object*) {
    // A language change can arrive before the view is built; continueInit writes the texts itself
    // later.
    if (!_main)
        return;
    const char* next = getLocalString("Next_Game");
    for (ui::Button* button : {_nextAdsBtn, _nextBtn})
        if (button)
            button->setText(next);
    _main->setText("m_scoreItem.m_new.title", getLocalString("New_Best"));
    _main->setText("m_activityItem.title", getLocalString("BP_mission"));
    if (_tokenBox)
        _tokenBox->showTexts();
}

void FGUIOverScene::onChangeNetWorkState(engine::Object* payload) {
    FGUINetWorkLayer::followNetworkState(*getUIRoot(), payload);
}

void FGUIOverScene::onHomeBtn(ui::Event& event) {
    if (!uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    _isLeaving = true;
    navigation::openHome();
}

void FGUIOverScene::onResetBtn(ui::Event& event) {
    if (!uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    _isLeaving = true;
    // Set before the game starts, as are the values for the next song below; a replay and a next
    // song store different numbers.
    data().setSelectSongType(replayStart);
    SongRecordManager::getInstance()->startPlayGame(_curSong->getSongID(), false, 0, false);
}

void FGUIOverScene::onNextSongBtn(ui::Event& event) {
    // The song is tested first, so that a tap without a next song ends before takeWayOn is called.
    if (!_nextSong || !uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    _isLeaving = true;
    data().setSelectSongType(nextSongStart);
    SongRecordManager::getInstance()->startPlayGame(_nextSong->getSongID(), false, 0, false);
}

void FGUIOverScene::onNextAdsSongBtn(ui::Event& event) {
    if (!uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    // The video's answer may come after the scene is gone, so the callbacks hold a weak reference
    // and test it before each use.
    const engine::WeakRef<FGUIOverScene> self(this);
    // Makes the button usable again when the video brings no reward, or when the reward can no
    // longer be used.
    const auto again = [self] {
        if (FGUIOverScene* scene = self.get(); scene && scene->_nextAdsBtn)
            scene->_nextAdsBtn->setTouchable(true);
    };
    requestRewardedVideo(
        nextSongPlacement,
        [self, again] {
            FGUIOverScene* scene = self.get();
            // The scene may have gone, or the player may have left by another button while the
            // video was pending; then no song is unlocked or started.
            if (!scene || !scene->_nextSong || scene->_isLeaving) {
                again();
                return;
            }
            // Set only once the reward has arrived, not at the tap, so that a failed video leaves
            // the other buttons working.
            scene->_isLeaving = true;
            const int songID = scene->_nextSong->getSongID();
            data().setSelectSongType(nextSongStart);
            SongRecordManager& records = *SongRecordManager::getInstance();
            // The unlock is saved before the song is started, so the player keeps it however that
            // game ends.
            records.saveUnlock(songID, true, "next", true);
            records.startPlayGame(songID, false, 0, false);
        },
        again);
}

void FGUIOverScene::_onCollectRewardBtn(ui::Event&) {
    if (_tokenBox)
        _tokenBox->press();
    data().playEffect(clickSound);
}

void FGUIOverScene::_onBatterPassBtn(ui::Event&) {
    // Opens the battle pass without setting _isLeaving, unlike the home, replay and next-song
    // buttons.
    navigation::openBattlePass();
}
