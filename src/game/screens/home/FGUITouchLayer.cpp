#include "game/screens/home/FGUITouchLayer.h"

#include "ui/Loader.h"
#include "ui/Root.h"
#include "ui/Shape.h"

#include "engine/Engine.h"

namespace {

constexpr const char* countdownKey = "onProgressLoading";
constexpr const char* spinnerPicture = "bg/load_zhuan.png";
constexpr float spinnerSide = 80;

/// The design size of the UI root, or of the engine when no scene has one yet.
engine::Size windowSize() {
    if (const ui::Root* root = ui::Root::current())
        return root->getSize();
    return engine::Engine::instance().designResolution();
}

} // namespace

engine::Ref<FGUITouchLayer> FGUITouchLayer::create(bool isLoad, bool isCountDown) {
    auto layer = engine::make<FGUITouchLayer>();
    layer->setIsLoad(isLoad);
    layer->setIsCountDown(isCountDown);
    layer->handleInit();
    return layer;
}

FGUITouchLayer::FGUITouchLayer() : _scheduler(&engine::Engine::instance().scheduler()) {}

FGUITouchLayer::~FGUITouchLayer() {
    // The engine may have been shut down, or started again, while a caller still held the layer.
    if (engine::Engine::isStarted() && &engine::Engine::instance().scheduler() == _scheduler)
        _scheduler->unscheduleAll(this);
}

void FGUITouchLayer::handleInit() {
    ui::Component::handleInit();
    const engine::Size window = windowSize();
    setSize(window);
    addCover(window);
    if (_isLoad)
        addSpinner(window);
    if (_isCountDown) {
        _scheduler->unschedule(this, countdownKey);
        _scheduler->schedule(this, countdownKey, [this](float dt) { onProgressLoading(dt); });
    }
}

void FGUITouchLayer::addCover(engine::Size window) {
    auto cover = ui::Shape::create(ui::Shape::Kind::Rect);
    cover->setSize(window);
    cover->setFill({0, 0, 0, 1});
    cover->setStroke({0, 0, 0, 1}, 0);
    cover->setAlpha(0.5f);
    addChild(cover);
    // The cover is touchable and the layer opaque, so a touch anywhere on the window stops here.
    setOpaque(true);
}

void FGUITouchLayer::addSpinner(engine::Size window) {
    auto loader = ui::Loader::create(spinnerPicture);
    loader->setName("loader");
    loader->setPivot({0.5f, 0.5f}, true);
    loader->setSize({spinnerSide, spinnerSide});
    loader->setXY({window.width * 0.5f, window.height * 0.5f});
    addChild(loader);
    _spin = ui::Tween::to(loader, ui::TweenProperty::Rotation, 360.f, 0.f, 1.0f);
    _spin->setRepeat(ui::Tween::forever);
}

void FGUITouchLayer::onExit() {
    ui::Component::onExit();
    if (_spin) {
        _spin->stop();
        _spin.reset();
    }
    ui::Tween::clearFinished();
}

void FGUITouchLayer::onProgressLoading(float dt) {
    _remaining -= dt;
    if (_remaining > 0)
        return;
    _scheduler->unschedule(this, countdownKey);
    if (_timeOutCallBack) {
        // A copy: the callback may replace itself, or its owner may remove the layer.
        const TimeOutCallBack callback = _timeOutCallBack;
        const engine::Ref<FGUITouchLayer> keep(this);
        callback(this);
    }
}
