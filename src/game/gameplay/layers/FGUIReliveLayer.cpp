/*
 * Offers a relive on a button over the failed lane and posts the answer through postAnswer. A free
 * offer has no countdown and is granted on the touch. A paid one runs updateOne until it refuses
 * at zero, or until a touch stops the clock and asks for a video: a watched video leads to grant,
 * a failed one to resumeOffer, which picks the countdown up again.
 */
#include "game/gameplay/layers/FGUIReliveLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/RunNotifications.h"
#include "game/gameplay/layers/SongProgressPanel.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"

#include "ui/Package.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace {

constexpr char countdownKey[] = "updateOne";
constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char tickSound[] = "sound/countdown.mp3";
constexpr char endSound[] = "sound/countdown_end.mp3";
constexpr char placement[] = "relive";
constexpr float freeCaptionSize = 42;
/// The bar reaches a little beyond the tile on every side.
constexpr float barOverWidth = 1.09f;
constexpr float barOverHeight = 1.08f;

// A grant carries one life, a refusal none.
void postAnswer(bool granted) {
    auto answer = engine::make<CCReWard>();
    answer->flag = granted;
    answer->value = granted ? 1 : 0;
    engine::Engine::instance().notifications().post(notifyChangeReliveGame, answer);
}

} // namespace

engine::Ref<FGUIReliveLayer> FGUIReliveLayer::create() {
    auto layer = engine::make<FGUIReliveLayer>();
    layer->handleInit();
    return layer;
}

// The flag is read here because handleInit clears it; _free keeps the answer for this layer's
// lifetime.
FGUIReliveLayer::FGUIReliveLayer() : _free(GameData::getInstance()->getIsFirstRelive()) {
    // The run summary is the play field's own panel.
    ui::Package::addPackage("UI/GameScene");
    ui::Package::addPackage("UI/ReliveLayer");
}

FGUIReliveLayer::~FGUIReliveLayer() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIReliveLayer::handleInit() {
    ui::Component::handleInit();
    setSize(playGeometry::windowSize());
    _main = addFullScreen("ReliveLayer", "main");
    if (!_main)
        return;
    _main->playTransition("in");
    placeButton();
    showRunSummary();
    engine::Engine::instance().notifications().observe(this, notifyLanguage, [this](engine::Object*) { setCaption(); });
    if (_free) {
        if (_face)
            uiHelpers::playForever(*_face, "t1");
        // The free offer has no countdown, so its number and decorations are hidden. The cast
        // gives the list's elements one common type.
        for (ui::Object* hidden : {static_cast<ui::Object*>(_number), _decoration1, _decoration2})
            if (hidden)
                hidden->setVisible(false);
    } else {
        if (_face)
            _face->playTransition("t0");
        startCountdown();
    }
    setCaption();
    // Reached only once the offer is built: without the "main" component the free offer is not
    // used up.
    GameData::getInstance()->setIsFirstRelive(false);
}

void FGUIReliveLayer::placeButton() {
    _reliveBtn = _main->child<ui::Button>("m_relive");
    if (!_reliveBtn)
        return;
    const GameData& data = *GameData::getInstance();
    const engine::Size unit{data.getUnitWidth(), data.getUnitHeight()};
    _reliveBtn->setPivot({0.5f, 0.5f}, true);
    _reliveBtn->setSize(unit);
    // The half adds up to the middle of the lane: block index 2 with a unit width of 270 gives x =
    // 2.5 * 270 = 675.
    _reliveBtn->setXY({(static_cast<float>(data.getBlockIndex()) + 0.5f) * unit.width, playGeometry::judgeLineY()});
    _reliveBtn->onClick(this, &FGUIReliveLayer::onClickReliveBtn);

    _countdownBar = _reliveBtn->child<ui::ProgressBar>("n7");
    // The bar's size is a divisor below. A bar 135 wide on a unit of 270 is scaled by 270 / 135 *
    // 1.09 = 2.18.
    if (_countdownBar && _countdownBar->getWidth() > 0 && _countdownBar->getHeight() > 0) {
        _countdownBar->setScale({unit.width / _countdownBar->getWidth() * barOverWidth,
                                 unit.height / _countdownBar->getHeight() * barOverHeight});
        _countdownBar->setValue(100);
    }
    _face = _reliveBtn->child<ui::Component>("n6");
    if (!_face)
        return;
    _caption = _face->child<ui::TextField>("m_text");
    _number = _face->child<ui::TextField>("m_number");
    _decoration1 = _face->child("n24");
    _decoration2 = _face->child("n28");
    if (_number)
        _number->setText(engine::format("%d", _shownNumber));
}

void FGUIReliveLayer::showRunSummary() {
    if (auto* panel = _main->optionalChild<ui::Component>("m_playsongPro")) {
        const GameData& data = *GameData::getInstance();
        SongProgressPanel summary(*panel);
        summary.setProgress(data.getSongProgress());
        summary.setStars(data.getSongStar(), false);
    }
}

void FGUIReliveLayer::setCaption() {
    if (!_caption)
        return;
    _caption->setText(getLocalString(_free ? "Free_Button" : "Continue_Game"));
    if (!_free)
        return;
    // The height used for centring is read after the text and font size are set, as it can depend
    // on both.
    _caption->setFontSize(freeCaptionSize);
    // Alone on the face, the word stands in its middle.
    if (_face)
        _caption->setY((_face->getHeight() - _caption->getHeight()) / 2);
}

void FGUIReliveLayer::startCountdown() {
    schedule(countdownKey, [this](float dt) { updateOne(dt); });
}

void FGUIReliveLayer::stopCountdown() {
    unschedule(countdownKey);
}

void FGUIReliveLayer::updateOne(float dt) {
    _remaining -= dt;
    if (_countdownBar)
        _countdownBar->setValue(std::max(0.0, _remaining * 100 / countdownSeconds));
    // The number drops when the time left reaches the next whole second: 5 becomes 4 at 4.0 s.
    // Each call drops it by one at most, so after a long frame that leaves 2.5 s, 4 shows first
    // and 3 on the next frame.
    if (_remaining > _shownNumber - 1)
        return;
    --_shownNumber;
    if (_number)
        _number->setText(engine::format("%d", _shownNumber));
    // The tick sounds at 4, 3, 2 and 1; zero has its own sound and ends the offer.
    if (_shownNumber > 0) {
        GameData::getInstance()->playEffect(tickSound);
        return;
    }
    GameData::getInstance()->playEffect(endSound);
    stopCountdown();
    if (_reliveBtn)
        _reliveBtn->setTouchable(false);
    refuse();
}

void FGUIReliveLayer::onClickReliveBtn(ui::Event&) {
    GameData::getInstance()->playEffect(clickSound);
    // With the button off and the clock stopped, neither a second touch nor the timeout can answer
    // while the video is pending.
    _reliveBtn->setTouchable(false);
    stopCountdown();
    if (_free) {
        grant();
        return;
    }
    // The video may end after the layer is gone; the weak reference then turns both callbacks into
    // nothing.
    const engine::WeakRef<FGUIReliveLayer> self(this);
    requestRewardedVideo(
        placement,
        [self] {
            if (FGUIReliveLayer* layer = self.get()) {
                GameData& data = *GameData::getInstance();
                // Set before grant, whose notification lets the scene act on the answer at once.
                data.setIsPlayGameRelive(true);
                layer->grant();
                data.setReliveSongNum(data.getReliveSongNum() + 1);
            }
        },
        [self] {
            if (FGUIReliveLayer* layer = self.get())
                layer->resumeOffer();
        });
}

// _remaining and _shownNumber are kept, so an offer touched with 3.2 s left goes on from 3.2 s.
void FGUIReliveLayer::resumeOffer() {
    if (_reliveBtn)
        _reliveBtn->setTouchable(true);
    startCountdown();
}

void FGUIReliveLayer::grant() {
    GameData& data = *GameData::getInstance();
    // Both counters change before the answer is posted, so listeners see the new values.
    data.setCheckBlockNumber(0);
    data.setReliveCount(data.getReliveCount() + 1);
    // The scene removes the layer as it hears the answer.
    const engine::Ref<FGUIReliveLayer> keep(this);
    postAnswer(true);
}

void FGUIReliveLayer::refuse() {
    postAnswer(false);
}
