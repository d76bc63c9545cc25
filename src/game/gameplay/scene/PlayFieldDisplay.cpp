/*
 * Draws what surrounds the tiles of a run: two stacked full-window backgrounds, the judge word,
 * the effects of hits and misses and the pulse of the score. The backgrounds have to be added
 * before a crossfade has anything to draw; from then on _shown names the one last brought in and
 * decides how long the next fade takes. Judges and tile effects arrive as notification payloads,
 * which the follow methods cast and hand to the show methods, ignoring a payload of another type.
 * Pictures and package items can be loaded beforehand and are then held by the display.
 */
#include "game/gameplay/scene/PlayFieldDisplay.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/tiles/FGUIBlockNote.h"

#include "ui/Package.h"
#include "ui/Tween.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <array>

namespace {

constexpr float withinPairSeconds = 0.15f;
constexpr float betweenPairsSeconds = 0.85f;
constexpr char endSound[] = "sound/Awesome.mp3";
/// The effects are drawn for a lane of this width.
constexpr float effectArtWidth = 180;
// Below tilesOrder (8) and viewOrder (9), so that the tiles cover an effect.
constexpr int effectOrder = 7;
constexpr float hitSeconds = 0.5f;
constexpr float missSeconds = 1.4f;
constexpr float pulseScale = 1.25f;
constexpr float pulseSeconds = 0.1f;
constexpr float pulseReturnDelay = 0.05f;

// Indexed by the judge, so the order is fixed: 0 to 2 are the hits that isHit accepts, 3 is the
// miss, 4 and 5 are the words of the song's end.
constexpr std::array<const char*, 6> words{"good", "perfect", "perfect+", "miss", "allperfect", "awesome"};

bool isEndOfSong(int judge) {
    return judge == 4 || judge == 5;
}

/// The other background of a pair, 0 for none.
int partnerOf(int background) {
    switch (background) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}

engine::Ref<ui::Loader> makeBackground(ui::Root& root, const std::string& picture) {
    auto loader = ui::Loader::create(picture);
    loader->setFill(ui::Loader::Fill::Stretch);
    loader->setSize(root.getSize());
    loader->setTouchable(false);
    root.addChild(loader);
    return loader;
}

// Ends the tweens still running on the loader first: when a crossfade starts before the last one
// is over, two tweens would otherwise set the same alpha.
void fade(ui::Loader& loader, float from, float to, float seconds) {
    ui::Tween::kill(&loader);
    loader.setAlpha(from);
    ui::Tween::to(&loader, ui::TweenProperty::Alpha, from, to, seconds);
}

} // namespace

float PlayFieldDisplay::crossfadeSeconds(int shown, int next) {
    // From 1 to 2 takes 0.15 s, from 2 to 3 takes 0.85 s. Without the range check an id such as 5,
    // whose partner is 0, would get the long fade once a background is shown.
    if (next < 1 || next > 4 || partnerOf(next) == shown)
        return withinPairSeconds;
    return betweenPairsSeconds;
}

std::string PlayFieldDisplay::backgroundPicture(int skin, int background) {
    return engine::format("bg/%d_game_bg%d_a.png", skin, background);
}

void PlayFieldDisplay::preloadPictures(int skin) {
    engine::Engine& engine = engine::Engine::instance();
    _pictures.clear();
    for (int background = 1; background <= 4; ++background)
        _pictures.push_back(engine.textures().get(backgroundPicture(skin, background)));
    // A skin that lacks a piece warns when a tile shows it, not here.
    for (const std::string& name : FGUIBlockNote::pictures(skin))
        if (engine.files().exists(name))
            _pictures.push_back(engine.textures().get(name));
    // The items do not depend on the skin, so a later call for another skin renews only the
    // pictures.
    if (!_items.empty())
        return;
    ui::Package::addPackage(std::string("UI/") + FGUIBlockNote::packageName);
    std::vector<std::string> items = FGUIBlockNote::packageItems();
    items.insert(items.end(), {"block_ani_1", "block_clik"});
    for (const std::string& item : items)
        if (auto made = engine::Ref<ui::Component>(
                dynamic_cast<ui::Component*>(ui::Package::createObject(FGUIBlockNote::packageName, item).get())))
            _items.push_back(made);
}

void PlayFieldDisplay::addBackgrounds(ui::Root& root, int skin, int background) {
    const std::string picture = backgroundPicture(skin, background);
    _back = makeBackground(root, picture);
    _front = makeBackground(root, picture);
    _front->setAlpha(0);
    _shown = background;
}

void PlayFieldDisplay::showBackground(int skin, int background) {
    if (_back)
        _back->setIcon(backgroundPicture(skin, background));
}

void PlayFieldDisplay::showBothBackgrounds(int skin, int background) {
    showBackground(skin, background);
    if (_front)
        _front->setIcon(backgroundPicture(skin, background));
}

void PlayFieldDisplay::crossfade(int skin, int background) {
    const float seconds = crossfadeSeconds(_shown, background);
    // Stored after the length is reckoned, which needs the old id, and before the check for
    // missing backgrounds, so that the id stays right even when nothing can be drawn.
    _shown = background;
    if (!_back || !_front)
        return;
    // The back takes over the front's picture at full alpha before the front turns to the new one
    // at alpha 0. The other way round the old picture would be lost, and both loaders would show
    // the new one.
    _back->setIcon(_front->getIcon());
    fade(*_back, 1, 0, seconds);
    _front->setIcon(backgroundPicture(skin, background));
    fade(*_front, 0, 1, seconds);
}

void PlayFieldDisplay::followJudge(ui::Component& view, engine::Object* payload) {
    const auto* judge = dynamic_cast<const CComob*>(payload);
    if (!judge)
        return;
    if (isHit(judge->judge)) {
        // The tiles read this count in FGUIBlockNote::judge, which grants perfect+ until ten hits
        // are counted.
        GameData& data = *GameData::getInstance();
        data.setCheckBlockNumber(data.getCheckBlockNumber() + 1);
    }
    showJudge(view, judge->judge);
}

void PlayFieldDisplay::followTileEffect(ui::Root& root, engine::Object* payload) {
    if (const auto* effect = dynamic_cast<const CCPos1*>(payload))
        showTileEffect(root, {effect->x, effect->y}, effect->kind);
}

void PlayFieldDisplay::showJudge(ui::Component& view, int judge) {
    // The view holds the word and _word refers to it only weakly, so a word destroyed in the
    // meantime reads as null here.
    if (ui::Object* shown = _word.get())
        shown->removeFromParent();
    _word = nullptr;
    if (judge < 0 || judge >= static_cast<int>(words.size()))
        return;
    auto word = engine::Ref<ui::Component>(
        dynamic_cast<ui::Component*>(ui::Package::createObject(_style.wordPackage, words[judge]).get()));
    if (!word)
        return;
    const engine::Size window = playGeometry::windowSize();
    word->setPivot({0.5f, 0.5f}, true);
    word->setXY({window.width * 0.5f, window.height * (isEndOfSong(judge) ? _style.endWordHeight : _style.wordHeight)});
    word->setTouchable(false);
    view.addChild(word);
    word->playTransition("t0");
    _word = word.get();
    if (isEndOfSong(judge))
        GameData::getInstance()->playEffect(endSound);
}

void PlayFieldDisplay::showTileEffect(ui::Root& root, engine::Vec2 point, int kind) {
    // The tiles bring the package along; an effect may come before the first of them.
    ui::Package::addPackage(std::string("UI/") + FGUIBlockNote::packageName);
    // Only the width follows the lane: at a unit width of 90 the art is drawn half as wide and at
    // full height. The click effect keeps its own size.
    const engine::Vec2 laneScale{GameData::getInstance()->getUnitWidth() / effectArtWidth, 1};
    if (kind == 0) {
        addEffect(root, "block_ani_1", point, laneScale, "t0", hitSeconds);
        addEffect(root, "block_clik", point, {1, 1}, "t0", hitSeconds);
    } else if (kind == 1) {
        addEffect(root, "block_ani_1", point, laneScale, "t1", missSeconds);
    }
}

void PlayFieldDisplay::addEffect(ui::Root& root, const std::string& item, engine::Vec2 point, engine::Vec2 scale,
                                 const std::string& transition, float lifetime) {
    auto effect = engine::Ref<ui::Component>(
        dynamic_cast<ui::Component*>(ui::Package::createObject(FGUIBlockNote::packageName, item).get()));
    if (!effect)
        return;
    // The package's pivot is the point that lies on the tile.
    effect->setPivot(effect->getPivot(), true);
    effect->setXY(point);
    effect->setScale(scale);
    effect->setTouchable(false);
    root.addChild(effect, effectOrder);
    effect->playTransition(transition);
    ui::Object* raw = effect.get();
    // The lifetime ends the effect, not the transition, so it has to be at least as long as the
    // transition or the effect is cut off.
    ui::Tween::delayedCall(raw, lifetime, [raw] { raw->removeFromParent(); });
}

void PlayFieldDisplay::showScore(ui::Object& score, int value) {
    // The text changes with each call, even when the pulse is left out; hits in quick succession
    // must not pile up tweens on the same scale. The flag falls as the growing tween completes,
    // after 0.1 s.
    score.setText(engine::format("%d", value));
    if (_pulsing)
        return;
    _pulsing = true;
    ui::Tween::to(&score, ui::TweenProperty::Scale, 1.0f, pulseScale, pulseSeconds)->onComplete([this] {
        _pulsing = false;
    });
    ui::Tween::to(&score, ui::TweenProperty::Scale, pulseScale, 1.0f, pulseSeconds)->setDelay(pulseReturnDelay);
}
