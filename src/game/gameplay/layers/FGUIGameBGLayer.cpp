/*
 * Builds a skin's background from the package's "game_bgs" and redraws it whenever the run moves
 * to another background. The constructor takes the skin id and subscribes; handleInit finds the
 * parts and places the judge line once; updateUI then sets the line pictures and has setBGParticle
 * replace the decoration. The background number is read from GameData at each redraw, so
 * notifications only say when to redraw, never what to draw. The skin id comes from the layer's
 * own copy.
 */
#include "game/gameplay/layers/FGUIGameBGLayer.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SkinManger.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/RunNotifications.h"

#include "ui/Package.h"
#include "ui/Tween.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <array>
#include <optional>
#include <string>

namespace {

// The three lines take orders 7, 8 and 9, so the judge line at 10 is above them all.
constexpr int firstLineOrder = 7;
constexpr int judgeLineOrder = 10;
/// A tile's background shows once the tile has passed the judge line a little further.
constexpr float tileBackgroundDelay = 0.15f;

constexpr std::array<const char*, 3> lineNames{"line1", "line2", "line3"};

struct Decoration {
    std::string picture;
    engine::Vec2 anchor;
    float scale;
};

/// The skin's decoration on a background, if the skin has one there.
std::optional<Decoration> decorationOf(int skin, int background) {
    // Backgrounds 1 and 2 count as one pair, as they do for the line colour in updateUI. Skin 102
    // has a picture for either pair; skin 101 has one for backgrounds 3 and 4 only, so skin 101 on
    // background 1 gives nothing.
    const bool firstPair = background == 1 || background == 2;
    if (skin == 102 && firstPair)
        return Decoration{engine::format("bg/%d_electron_bg_icon_1.png", skin), {0.5f, 0.5f}, 2.0f};
    if (skin == 102)
        return Decoration{engine::format("bg/%d_electron_bg_icon_2.png", skin), {0.5f, 0.5f}, 2.0f};
    // An anchor on the edge instead of the middle puts this picture wholly to one side of the
    // window's centre, where setBGParticle places it.
    if (skin == 101 && (background == 3 || background == 4))
        return Decoration{engine::format("bg/%d_electron_bg_icon.png", skin), {0.5f, 1.0f}, 1.0f};
    return std::nullopt;
}

} // namespace

engine::Ref<FGUIGameBGLayer> FGUIGameBGLayer::create() {
    auto layer = engine::make<FGUIGameBGLayer>();
    layer->handleInit();
    return layer;
}

FGUIGameBGLayer::FGUIGameBGLayer(std::string package) : _package(std::move(package)) {
    _SceneID = SkinManger::getInstance()->getSkinID();
    ui::Package::addPackage("UI/" + _package);
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    notifications.observe(this, notifyChangeBackground,
                          [this](engine::Object* payload) { onChangeBackground(payload); });
    notifications.observe(this, notifyChangeBlockJudge, [this](engine::Object* payload) { onChangeJumpLine(payload); });
}

FGUIGameBGLayer::~FGUIGameBGLayer() {
    // The callbacks capture this, so they must go before the layer does. At shutdown the engine
    // may already have stopped, and then there is nothing to unsubscribe from.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIGameBGLayer::handleInit() {
    ui::Component::handleInit();
    const engine::Size window = playGeometry::windowSize();
    setSize(window);
    _background = addFullScreen(_package, "game_bgs");
    if (!_background)
        return;
    for (size_t index = 0; index < _lines.size(); ++index) {
        _lines[index] = _background->child<ui::Loader>(lineNames[index]);
        if (_lines[index])
            _lines[index]->setSortingOrder(firstLineOrder + static_cast<int>(index));
    }
    engine::Textures& textures = engine::Engine::instance().textures();
    // 1 and 3 are the only colours that updateUI asks for, so these two pictures cover every
    // background of the skin.
    for (int colour : {1, 3})
        _pictures.push_back(textures.get(engine::format("bg/%d_game_bg%d_line.png", getSceneID(), colour)));
    for (int background = 1; background <= 4; ++background)
        if (const auto decoration = decorationOf(getSceneID(), background))
            _pictures.push_back(textures.get(decoration->picture));
    _judgeLine = _background->child<ui::Component>("nomal_line");
    if (_judgeLine) {
        _judgeLine->setSortingOrder(judgeLineOrder);
        // With the pivot as anchor, setXY places the middle of the line, not its corner.
        _judgeLine->setPivot({0.5f, 0.5f}, true);
        _judgeLine->setXY({window.width * 0.5f, playGeometry::judgeLineY()});
    }
    updateUI();
}

void FGUIGameBGLayer::onChangeBackground(engine::Object* payload) {
    const auto* value = dynamic_cast<CCInt*>(payload);
    if (!value)
        return;
    // The delayed redraw reads the background number when it fires. Two changes within 0.15 s
    // therefore both draw the later background.
    if (value->value == 1)
        ui::Tween::delayedCall(this, tileBackgroundDelay, [this] { updateUI(); });
    else
        updateUI();
}

void FGUIGameBGLayer::onChangeJumpLine(engine::Object*) {
    if (_judgeLine)
        _judgeLine->playTransition("t0");
}

void FGUIGameBGLayer::updateUI() {
    const int background = GameData::getInstance()->getGameBackGoundID();
    // Any number other than 1 or 2 takes colour 3.
    const int colour = background == 1 || background == 2 ? 1 : 3;
    const float unitWidth = GameData::getInstance()->getUnitWidth();
    const float middle = playGeometry::windowSize().height * 0.5f;
    for (size_t index = 0; index < _lines.size(); ++index) {
        if (!_lines[index])
            continue;
        _lines[index]->setIcon(engine::format("bg/%d_game_bg%d_line.png", getSceneID(), colour));
        _lines[index]->setPivot({0.5f, 0.5f}, true);
        // The lines stand on the borders between the four lanes: with a unit width of 270 they are
        // at x 270, 540 and 810.
        _lines[index]->setXY({unitWidth * static_cast<float>(index + 1), middle});
    }
    setBGParticle();
}

void FGUIGameBGLayer::setBGParticle() {
    // The old decoration goes first, even when the new background has none; otherwise it would
    // stay on the screen or pile up under the next one.
    if (_decoration) {
        _decoration->removeFromParent();
        _decoration.reset();
    }
    const auto decoration = decorationOf(getSceneID(), GameData::getInstance()->getGameBackGoundID());
    if (!decoration || !_background)
        return;
    _decoration = engine::Sprite::create(decoration->picture);
    _decoration->setAnchor(decoration->anchor);
    _decoration->setScale(decoration->scale);
    const engine::Size window = playGeometry::windowSize();
    _decoration->setPosition({window.width * 0.5f, window.height * 0.5f});
    // The decoration is an engine sprite, not a UI object, so the cast selects the node's own
    // addChild.
    static_cast<engine::Node&>(*_background).addChild(_decoration);
}
