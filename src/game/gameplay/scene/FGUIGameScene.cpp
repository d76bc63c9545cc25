/*
 * Carries one run from the skin choice to the result. The constructor resets the counters and
 * subscribes to the run's notifications, and continueInit then builds the backgrounds, the tile
 * layer and the view above them. A press on start goes through onStartBtn and startWithSkin to
 * onStartGame, which sets the tile layer going. From there the handlers turn payloads into display
 * changes and write several of the values to GameData. `_started`, `_over` and `_inRelive`
 * together decide whether the pause panel may open.
 */
#include "game/gameplay/scene/FGUIGameScene.h"

#include "game/core/Navigation.h"
#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SkinManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/RunNotifications.h"
#include "game/gameplay/layers/FGUIGameBGLayer.h"
#include "game/gameplay/layers/FGUIGameSkinItem.h"
#include "game/gameplay/layers/FGUINewUserLayer.h"
#include "game/gameplay/layers/FGUIReliveLayer.h"
#include "game/gameplay/scene/RunStart.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"

#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <algorithm>
#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char startSound[] = "sound/start.mp3";
constexpr const char* preloadedEffects[] = {"sound/coins.mp3", "sound/switchscene1_2.mp3", startSound};
constexpr char skinPlacement[] = "ShopSkin";
constexpr int firstGameLives = 3;
constexpr int lives = 1;

// The two orders apply under different parents: the relive layer is sorted among the children of
// the root, the flying coins among those of `_main`.
constexpr int reliveOrder = 100;
constexpr int coinOrder = 999;

constexpr float tutorialDelay = 1.0f;
constexpr float protectHeight = 0.35f;
constexpr float coinSide = 125;
constexpr float coinSeconds = 1.0f;
constexpr float coinEndScale = 0.5f;
constexpr char coinPicture[] = "block/block_coins.png";

/// The best score's badge: none yet, then three marks of a great run.
int bestLevelOf(int bestScore) {
    // Each bound belongs to the higher level: 599999 gives 1, 600000 gives 2 and 1000000 gives 3.
    // A score of 0 or less gives 0.
    if (bestScore < 1)
        return 0;
    if (bestScore < 600000)
        return 1;
    if (bestScore < 1000000)
        return 2;
    return 3;
}

// Gives null for a null payload as well as for one of another type, so a single test in each
// handler covers both.
template <class Payload>
const Payload* as(engine::Object* payload) {
    return dynamic_cast<const Payload*>(payload);
}

} // namespace

// `_firstGame` is read once and kept, so the scene stays in the same mode to its end even if the
// flag in GameData changes meanwhile. resetRun depends on it for the number of lives.
FGUIGameScene::FGUIGameScene()
    : _firstGame(GameData::getInstance()->getIsFirstGame()), _skinNumber(SkinManger::getInstance()->getSkinID()),
      _display({.wordPackage = "GameScene", .wordHeight = 0.16f, .endWordHeight = 0.35f}) {
    resetRun();
    observeRun();
    ui::Package::addPackage("UI/GameScene");
    // Has to be registered before buildSkinList takes items from the pool: its cast to
    // FGUIGameSkinItem fails for a plain component, and the entry would stay unfilled.
    ui::Package::setExtension(FGUIGameSkinItem::url, [] { return engine::make<FGUIGameSkinItem>(); });
    for (const char* effect : preloadedEffects)
        SongManger::getInstance()->preLoadEffect(effect);
    runStart::fitToDevice();
}

FGUIGameScene::~FGUIGameScene() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIGameScene::resetRun() {
    runStart::resetCounters(_firstGame ? firstGameLives : lives);
    GameData::getInstance()->setIsReliveProtect(false);
}

void FGUIGameScene::observeRun() {
    using Handler = void (FGUIGameScene::*)(engine::Object*);
    const std::pair<const char*, Handler> handlers[] = {
        {notifyChangeBackground, &FGUIGameScene::onChangeBackground},
        {notifyChangeSongProgress, &FGUIGameScene::onChangeProgressBar},
        {notifyChangeSongScore, &FGUIGameScene::onChangeScore},
        {notifyChangeSongWave, &FGUIGameScene::onChangeSongWave},
        {notifyChangeSongStar, &FGUIGameScene::onChangeStar},
        {notifyChangeSongLife, &FGUIGameScene::onChangeLife},
        {notifyChangeBlockJudge, &FGUIGameScene::onChangeJudge},
        {notifyChangeBlockCoins, &FGUIGameScene::onChangeCoins},
        {notifyShowBlockAni, &FGUIGameScene::showBlockAni},
        {notifyPauseAllGameAni, &FGUIGameScene::relivePauseGame},
        {notifyShowReliveLayer, &FGUIGameScene::onReliveGame},
        {notifyChangeReliveGame, &FGUIGameScene::onChangeRelive},
        {notifyShowReliveProtect, &FGUIGameScene::showReliveProtect},
        {notifyShowGameOver, &FGUIGameScene::onGameOver},
        {notifyShowPauseLayer, &FGUIGameScene::showPauseLayer},
        {notifyShowFirstTipsFinish, &FGUIGameScene::showFirstTipsFinish},
    };
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    // The init capture copies the member pointer into the lambda, because the table is gone once
    // this function returns. Handlers can be called from now on, even before continueInit has
    // built the view, which is why many of them test `_main`.
    for (const auto& [name, handler] : handlers)
        notifications.observe(this, name,
                              [this, handler = handler](engine::Object* payload) { (this->*handler)(payload); });
    notifications.observe(this, notifyLanguage, [this](engine::Object*) { setTexts(); });
}

void FGUIGameScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(!_firstGame);
}

void FGUIGameScene::onExit() {
    FGUIBaseScene::onExit();
    ui::Tween::killAll(getUIRoot());
    FGUIAdMobHandler::getInstance()->cleanVideoCallbacks();
    // The delayed call that would clear the flag belongs to the protection panel and may not run
    // any more. The flag lives in GameData, so it would otherwise outlast the scene.
    endProtection();
}

void FGUIGameScene::continueInit() {
    const int background = runStart::openingBackground();
    _display.preloadPictures(_skinNumber);

    ui::Root& root = *getUIRoot();
    _display.addBackgrounds(root, _skinNumber, background);
    _bgLayer = FGUIGameBGLayer::create();
    root.addChild(_bgLayer);
    _blockLayer = engine::make<FGUIBlockLayer>();
    _blockLayer->handleInit();
    root.addChild(_blockLayer, PlayFieldDisplay::tilesOrder);

    _main = root.addFullScreen("GameScene", "main");
    // Without the view there is nothing to build the rest on. `_main` stays null, and helpers such
    // as showChild and setTexts then do nothing.
    if (!_main)
        return;
    _main->setSortingOrder(PlayFieldDisplay::viewOrder);
    buildHud();
    buildStartButton();
    buildSongInfo();
    buildSkinList();
    // Comes after buildStartButton, because the start button's text is only set once `_startBtn`
    // is known.
    setTexts();
    if (_firstGame)
        showTutorial();
}

void FGUIGameScene::buildHud() {
    _main->onClick("m_returnHomeBtn", this, &FGUIGameScene::onRetrunHomeBtn);
    selectPage(_main, "m_life", GameData::getInstance()->getSongLife());
    if (auto* panel = _main->child<ui::Component>("m_playSongPro")) {
        _progress = std::make_unique<SongProgressPanel>(*panel);
        _progress->setProgress(0);
        _progress->setStars(0, false);
    }
    _main->setText("m_score", "0");
    showChild("m_addCoins", false);
    _main->setText("m_addCoins.n2", "0");
    _main->setText("m_songwave.n1", "0");
    // The values are filled in while the display is still hidden; onStartGame shows it.
    setHudVisible(false);
}

void FGUIGameScene::buildStartButton() {
    _startBtn = _main->child<ui::Button>("m_startBtn");
    if (!_startBtn)
        return;
    const GameData& data = *GameData::getInstance();
    _startBtn->setPivot({0.5f, 0.5f}, true);
    _startBtn->setSize({data.getUnitWidth(), data.getUnitHeight()});
    // The pivot is also the anchor, so this places the button's centre. The half moves it from the
    // column's left edge to its middle: with a block index of 2 and a unit width of 180, x is 2.5
    // * 180 = 450.
    _startBtn->setXY(
        {(static_cast<float>(data.getBlockIndex()) + 0.5f) * data.getUnitWidth(), playGeometry::judgeLineY()});
    _startBtn->onClick(this, &FGUIGameScene::onStartBtn);
    // A ring that keeps pulsing out of the tile shows where to touch.
    uiHelpers::playForever(*_startBtn, "pulse");
    changeSkinListUI();
}

void FGUIGameScene::buildSongInfo() {
    const SongRecordModel* record = SongRecordManager::getInstance()->getCurPlaySong();
    auto* info = _main->child<ui::Component>("m_songInfo");
    // Without a current song the panel keeps the contents it was built with.
    if (record && info) {
        info->setText("m_songname", record->getSongName());
        info->setText("m_author", record->getAuthor());
        selectPage(info, "star", record->getBestStar());
        selectPage(info, "best", bestLevelOf(record->getBestScore()));
        selectPage(info, "hard", record->getHardState());
    }
    showChild("m_activityTips", !_firstGame && ActivityManager::getInstance()->getIsActivitying());
}

void FGUIGameScene::buildSkinList() {
    showChild("m_skinList", false);
    if (auto* list = _main->child<ui::List>("m_skinList.m_list")) {
        const SkinManger& skins = *SkinManger::getInstance();
        // The list is filled once, while hidden; onClickSkinBtn later only shows and hides it.
        for (int index = 0; index < skins.getSkinCount(); ++index)
            if (auto* item = dynamic_cast<FGUIGameSkinItem*>(list->addItemFromPool(FGUIGameSkinItem::url)))
                item->setSkinItem(skins.getSkinList()[static_cast<size_t>(index)]);
        list->onClickItem().add(this, [this](ui::Event& event) { onClickSkinItem(event); });
    }
    _skinSelectBtn = _main->child<ui::Button>("m_skinSelectBtn");
    if (_skinSelectBtn)
        _skinSelectBtn->onChanged().add(this, [this](ui::Event& event) { onClickSkinBtn(event); });
}

// Runs when the view is built, at each language change and when the pause panel opens. Each part
// is tested because it may not exist at that moment.
void FGUIGameScene::setTexts() {
    if (!_main)
        return;
    if (_startBtn)
        _startBtn->setText(getLocalString("Start_Game"));
    _main->setText("m_activityTips.m_tips", getLocalString("BP_game_info"));
    if (const SongRecordModel* record = SongRecordManager::getInstance()->getCurPlaySong()) {
        // The table's text holds the place of the number; it is never used as a format.
        std::string best = getLocalString("Best_Score");
        const size_t mark = best.find("%d");
        const std::string score = std::to_string(record->getBestScore());
        // With a score of 1234, "Best: %d" becomes "Best: 1234", and a text without the mark, such
        // as "Best", becomes "Best 1234". Only the first mark is replaced.
        best = mark == std::string::npos ? best + " " + score : best.replace(mark, 2, score);
        _main->setText("m_songInfo.m_score", best);
    }
    if (ui::Component* pause = _pausePanel.get())
        pause->setText("n5", getLocalString("Pause_Ingame"));
}

void FGUIGameScene::showTutorial() {
    ui::Tween::delayedCall(this, tutorialDelay, [this] {
        auto tips = FGUINewUserLayer::create();
        getUIRoot()->addChild(tips, popupOrder);
    });
    // The start button returns in showFirstTipsFinish. The other two stay hidden, so the first
    // game can neither be left from here nor change its skin.
    showChild("m_startBtn", false);
    showChild("m_returnHomeBtn", false);
    showChild("m_skinSelectBtn", false);
}

void FGUIGameScene::showChild(const char* path, bool visible) {
    if (_main)
        _main->setVisible(path, visible);
}

void FGUIGameScene::setHudVisible(bool visible) {
    for (const char* part : {"m_playSongPro", "m_score", "m_songwave"})
        showChild(part, visible);
}

void FGUIGameScene::changeSkinListUI() {
    const SkinModel* skin = SkinManger::getInstance()->getSkinByID(GameData::getInstance()->getTryShopSkinID());
    if (!skin)
        return;
    if (_startBtn) {
        _startBtn->setIcon(engine::format("block/%d_block_01.png", skin->getID()));
        // Page 1 stands for a skin the player can use, page 0 for a locked one, for which
        // onStartBtn asks for a video first.
        selectPage(_startBtn, skin->isUsable() ? 1 : 0);
    }
    changeBackgroundForSkin(false);
}

void FGUIGameScene::changeBackgroundForSkin(bool full) {
    const int background = GameData::getInstance()->getGameBackGoundID();
    // The full form reads `_skinNumber`, so the caller must have set it before. The other form
    // reads the trial skin from GameData and leaves the front background alone.
    if (full) {
        _display.preloadPictures(_skinNumber);
        _display.showBothBackgrounds(_skinNumber, background);
    } else {
        _display.showBackground(GameData::getInstance()->getTryShopSkinID(), background);
    }
    if (_bgLayer) {
        auto skinChanged = engine::make<CCInt>();
        _bgLayer->onChangeBackground(skinChanged);
    }
}

void FGUIGameScene::onClickSkinBtn(ui::Event&) {
    GameData::getInstance()->playEffect(clickSound);
    // The button is a toggle and this runs after its change, so its selected state says whether
    // the list is to be open. The banner is hidden for as long as the list is shown.
    const bool open = _skinSelectBtn && _skinSelectBtn->isSelected();
    showChild("m_skinList", open);
    GameData::getInstance()->setBannerVisible(!open);
}

void FGUIGameScene::onClickSkinItem(ui::Event& event) {
    const auto* item = dynamic_cast<FGUIGameSkinItem*>(event.target);
    const SkinModel* skin = item ? item->getSkinModel() : nullptr;
    GameData& data = *GameData::getInstance();
    // A tap on the skin already on trial ends here, without a sound or a notification.
    if (!skin || skin->getID() == data.getTryShopSkinID())
        return;
    _skinNumber = skin->getID();
    if (_bgLayer)
        _bgLayer->setSceneID(_skinNumber);
    // Has to precede the notification and changeSkinListUI, which looks the trial skin up in
    // GameData; with the order turned round the button would show the previous skin.
    data.setTryShopSkinID(_skinNumber);
    engine::Engine::instance().notifications().post(notifyChangeTrySkin);
    changeSkinListUI();
    data.playEffect(clickSound);
}

void FGUIGameScene::onStartBtn(ui::Event&) {
    const SkinModel* skin = SkinManger::getInstance()->getSkinByID(GameData::getInstance()->getTryShopSkinID());
    if (!skin)
        return;
    const int id = skin->getID();
    if (skin->isUsable()) {
        startWithSkin(id, true);
        return;
    }
    // A locked skin serves this run only, after a video; the player stays before the start otherwise.
    const engine::WeakRef<FGUIGameScene> self(this);
    // The answer may come after the scene has gone, so the callback holds it weakly and then does
    // nothing.
    requestRewardedVideo(skinPlacement, [self, id] {
        if (FGUIGameScene* scene = self.get())
            scene->startWithSkin(id, false);
    });
}

void FGUIGameScene::startWithSkin(int skin, bool select) {
    // Set before changeBackgroundForSkin(true), which takes the skin for both backgrounds from
    // this field.
    _skinNumber = skin;
    if (_bgLayer)
        _bgLayer->setSceneID(skin);
    GameData::getInstance()->setTryShopSkinID(skin);
    // Skipped for a skin won by a video, so the player's own choice is still stored when the next
    // scene reads it.
    if (select)
        SkinManger::getInstance()->setSkinID(skin);
    changeBackgroundForSkin(true);
    onStartGame();
}

void FGUIGameScene::onStartGame() {
    GameData& data = *GameData::getInstance();
    data.setPlaySongNum(data.getPlaySongNum() + 1);
    setHudVisible(true);
    showChild("m_returnHomeBtn", false);
    if (_blockLayer)
        _blockLayer->onStartGame();
    for (const char* part : {"m_startBtn", "m_songInfo", "m_activityTips", "m_skinSelectBtn", "m_skinList"})
        showChild(part, false);
    // Stays off while the run plays. relivePauseGame turns it on again for the relive offer, and
    // onChangeRelive turns it off when the run goes on.
    if (_main)
        _main->setOpaque(false);
    data.playEffect(startSound);
    // From here on showPauseLayer may open the panel; before the start there is no run to pause.
    _started = true;
}

void FGUIGameScene::showFirstTipsFinish(engine::Object*) {
    showChild("m_startBtn", true);
}

void FGUIGameScene::onChangeBackground(engine::Object*) {
    _display.crossfade(_skinNumber, GameData::getInstance()->getGameBackGoundID());
}

void FGUIGameScene::onChangeProgressBar(engine::Object* payload) {
    const auto* progress = as<CFloat>(payload);
    if (!progress)
        return;
    // Only the upper end is limited: 1.02 becomes 1, while a negative value would pass unchanged.
    // The limited value goes to GameData as well, so the bar and the stored progress agree.
    const float fraction = std::min(progress->value, 1.0f);
    GameData::getInstance()->setSongProgress(fraction);
    if (_progress)
        _progress->setProgress(fraction);
}

void FGUIGameScene::onChangeScore(engine::Object* payload) {
    const auto* score = as<CCInt>(payload);
    if (!score || !_main)
        return;
    if (ui::Object* text = _main->child("m_score"))
        _display.showScore(*text, score->value);
}

void FGUIGameScene::onChangeSongWave(engine::Object*) {
    if (auto* waves = _main ? _main->child<ui::Component>("m_songwave") : nullptr) {
        waves->playTransition("t0");
        // The payload is not used. The number comes from GameData, so the sender has to store the
        // new wave before it posts.
        waves->setText("n1", engine::format("%d", GameData::getInstance()->getSongWaveNumber()));
    }
}

void FGUIGameScene::onChangeStar(engine::Object* payload) {
    const auto* stars = as<CCInt>(payload);
    if (!stars)
        return;
    if (_progress)
        _progress->setStars(stars->value, true);
    // Stored even when there is no progress panel, since the stored stars do not depend on the
    // display.
    GameData::getInstance()->setSongStar(stars->value);
}

void FGUIGameScene::onChangeLife(engine::Object* payload) {
    const auto* life = as<CCInt>(payload);
    if (!life)
        return;
    selectPage(_main, "m_life", life->value);
    GameData::getInstance()->setSongLife(life->value);
}

void FGUIGameScene::onChangeJudge(engine::Object* payload) {
    if (_main)
        _display.followJudge(*_main, payload);
}

void FGUIGameScene::onChangeCoins(engine::Object* payload) {
    const auto* from = as<CCPos>(payload);
    ui::Object* target = _main ? _main->child("m_addCoins.n1") : nullptr;
    if (!from || !target)
        return;
    // The counter stays hidden until the first coin of the run, so a run without coins never shows
    // it.
    if (!_coinsShown) {
        _coinsShown = true;
        showChild("m_addCoins", true);
    }
    auto coin = ui::Loader::create(coinPicture);
    coin->setName(engine::format("coin%d", _coinsFlown++));
    coin->setFill(ui::Loader::Fill::Stretch);
    coin->setPivot({0.5f, 0.5f}, true);
    coin->setSize({coinSide, coinSide});
    coin->setXY({from->x, from->y});
    coin->setTouchable(false);
    _main->addChild(coin, coinOrder);
    // The coin is a child of `_main`, so its goal must be in that space too: the centre of the
    // counter's icon goes from the icon's own space to the root's and from there into the view's.
    const engine::Vec2 destination = _main->rootToLocal(target->localToRoot(target->getSize().centre()));
    ui::Tween::to(coin, ui::TweenProperty::Scale, 1.0f, coinEndScale, coinSeconds);
    ui::Object* flying = coin.get();
    // The total is read when the coin lands, not when it takes off. If a second coin has been
    // credited by then, the first landing already shows both. The plain pointer holds because
    // `_main` keeps the coin as a child until this call removes it.
    ui::Tween::to(coin, ui::TweenProperty::XY, coin->getXY(), destination, coinSeconds)->onComplete([this, flying] {
        flying->removeFromParent();
        _main->setText("m_addCoins.n2", engine::format("%d", GameData::getInstance()->getSongCoins()));
    });
}

void FGUIGameScene::showBlockAni(engine::Object* payload) {
    _display.followTileEffect(*getUIRoot(), payload);
}

void FGUIGameScene::relivePauseGame(engine::Object*) {
    // Keeps the pause panel shut from the moment the run stops for the offer until onChangeRelive
    // takes up the run again.
    _inRelive = true;
    if (_main)
        _main->setOpaque(true);
}

void FGUIGameScene::onReliveGame(engine::Object*) {
    // A second offer replaces the first, so two layers never lie on top of each other.
    // `_reliveLayer` is weak: the root holds the layer, and the reference does not prolong its
    // life.
    if (FGUIReliveLayer* open = _reliveLayer.get())
        open->removeFromParent();
    setHudVisible(false);
    auto relive = FGUIReliveLayer::create();
    getUIRoot()->addChild(relive, reliveOrder);
    _reliveLayer = relive.get();
}

void FGUIGameScene::onChangeRelive(engine::Object* payload) {
    const auto* answer = as<CCReWard>(payload);
    if (!answer)
        return;
    // A refusal takes the same way as any other end of the run. The payload is set to true, so
    // that outside the first game onGameOver shows the full-screen ad before the result.
    if (!answer->flag) {
        auto over = engine::make<CCCBool>();
        over->value = true;
        onGameOver(over);
        return;
    }
    setHudVisible(true);
    if (FGUIReliveLayer* open = _reliveLayer.get())
        open->removeFromParent();
    // The answer's value is the number of lives for the rest of the run. It goes to the player
    // data, the life display and the tile layer, which have to agree.
    GameData::getInstance()->setSongLife(answer->value);
    selectPage(_main, "m_life", answer->value);
    if (_blockLayer) {
        _blockLayer->setLife(static_cast<float>(answer->value));
        _blockLayer->setReliveBlock();
    }
    if (_main)
        _main->setOpaque(false);
    _inRelive = false;
}

void FGUIGameScene::showReliveProtect(engine::Object*) {
    GameData::getInstance()->setIsReliveProtect(true);
    if (ui::Component* open = _protectPanel.get())
        open->removeFromParent();
    auto panel = engine::Ref<ui::Component>(
        dynamic_cast<ui::Component*>(ui::Package::createObject("GameScene", "reliveprotect").get()));
    if (!panel)
        return;
    const engine::Size window = playGeometry::windowSize();
    panel->setPivot({0.5f, 0.5f}, true);
    panel->setXY({window.width * 0.5f, window.height * protectHeight});
    panel->setTouchable(false);
    getUIRoot()->addChild(panel, popupOrder);
    panel->playTransition("in");
    _protectPanel = panel.get();
    // Each page shows the seconds left; the calls end with the panel, so a newer protection is never cut short.
    ui::Component* raw = panel.get();
    // With 3 s of protection, page 2 shows at once, page 1 after 1 s and page 0 after 2 s; the
    // panel goes after 3 s. Page n thus stands for n + 1 seconds left.
    selectPage(raw, protectionSeconds - 1);
    for (int second = 1; second < protectionSeconds; ++second)
        ui::Tween::delayedCall(raw, static_cast<float>(second),
                               [raw, second] { selectPage(raw, protectionSeconds - 1 - second); });
    ui::Tween::delayedCall(raw, static_cast<float>(protectionSeconds), [this, raw] {
        raw->removeFromParent();
        endProtection();
    });
}

void FGUIGameScene::endProtection() {
    GameData::getInstance()->setIsReliveProtect(false);
}

void FGUIGameScene::onGameOver(engine::Object* payload) {
    // Set before the ad is asked for, so that no pause panel can open while the ad is showing or
    // the result is on its way.
    _over = true;
    const auto* flag = as<CCCBool>(payload);
    // A missing payload, a false flag or the first game leads straight to the result, without an
    // ad.
    if (flag && flag->value && !_firstGame) {
        const engine::WeakRef<FGUIGameScene> self(this);
        FGUIAdMobHandler::getInstance()->showFull([self](engine::Object*) {
            if (FGUIGameScene* scene = self.get())
                scene->openResult();
        });
        return;
    }
    openResult();
}

void FGUIGameScene::openResult() {
    navigation::openOver();
}

void FGUIGameScene::onRetrunHomeBtn(ui::Event&) {
    GameData::getInstance()->playEffect(clickSound);
    // The callback uses no member of the scene, so unlike the one in onGameOver it needs no weak
    // reference. The music stops and home opens only when the ad handler calls back.
    FGUIAdMobHandler::getInstance()->showFull([](engine::Object*) {
        SongManger::getInstance()->stopMusic();
        navigation::openHome();
    });
}

void FGUIGameScene::showPauseLayer(engine::Object*) {
    // A pause needs a run in progress: started, not over and not waiting for a relive answer. The
    // last test keeps a second notification from stacking another panel.
    if (!_started || _over || _inRelive || _pausePanel.get())
        return;
    if (_blockLayer)
        _blockLayer->onPauseBlock();
    auto panel = getUIRoot()->addFullScreen("GameScene", "pauseLayer");
    if (!panel)
        return;
    panel->setSortingOrder(popupOrder);
    // Has to be set before setTexts, which finds the panel through this reference to fill in its
    // title.
    _pausePanel = panel.get();
    setTexts();
    panel->playTransition("in");
    // The click handler is stored in the panel's own child. Had it captured the counted reference,
    // the panel would keep itself alive after its removal, `_pausePanel` would not become null and
    // the run could not be paused again.
    ui::Component* raw = panel.get();
    if (ui::Object* resume = panel->child("n1"))
        resume->onClick(this, [this, raw](ui::Event&) {
            GameData::getInstance()->playEffect(clickSound);
            raw->removeFromParent();
            if (_blockLayer)
                _blockLayer->onResumeBlock();
        });
}
