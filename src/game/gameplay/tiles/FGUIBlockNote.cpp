/*
 * Builds one tile of a run, a coin, a tap, a long hold or a slide, and turns the touches on it
 * into score. The note or the coin flag is set before handleInit, which builds the pieces, the
 * press overlay and the head from it. A touch is judged and scored as it begins; a hold then runs
 * on scheduled updates until it completes, breaks or the finger lifts. Totals live in GameData, or
 * in MatchManger for a match, and changes of score, judge and coins are posted as notifications.
 * Heights count upwards from the tile's bottom, while the slide's path counts downwards from the
 * top of the view.
 */
#include "game/gameplay/tiles/FGUIBlockNote.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/match/MatchManger.h"
#include "game/gameplay/RunNotifications.h"
#include "game/gameplay/tiles/LongNotePieces.h"

#include "ui/Package.h"
#include "ui/Shape.h"
#include "ui/Transition.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char packagePath[] = "UI/BlockNote";
// A hold's updates are scheduled under these keys; they serve to stop it and, with the first, to
// tell in isHolding whether one is running.
constexpr char holdKey[] = "onLongNoteUpdate";
constexpr char slideKey[] = "onSlideNoteUpdate";
constexpr char loopingTransition[] = "t0";

// In units, left free around a piece: a tap's picture is one unit wide and starts at 0.25, inside
// a view of 1.5 units.
constexpr float margin = 0.25f;
/// The art is drawn for a unit of this width.
constexpr float artUnitWidth = 180;
// A played tile is not removed here, only faded to a tenth.
constexpr float playedAlpha = 0.1f;
constexpr int shakeMilliseconds = 25;
/// The first hits after a start or a relive are perfect+ wherever the clock is.
constexpr int freeHits = 10;
/// The clock is kept in single precision: a touch exactly on the edge of a window must not fall out by a rounding.
constexpr double clockSlack = 0.0001;
/// A hold is complete this many pixels before the end of its tile.
constexpr float holdFinish = 65;
/// The press overlay and the head run this far ahead of the hold.
constexpr float pressLead = 90;
constexpr float longHeadLead = 90;
constexpr float slideHeadLead = 30;
/// A slide's hold is measured from this far above the finger.
constexpr float slideFingerLead = 60;
/// No chart's tile is longer, in units: some days of play. A longer one is cut to it.
constexpr float longestTile = 1e6f;
/// How long a finger may be off a slide's path before the hold breaks.
constexpr float offPathLimit = 0.5f;

// In a match a touch gives the judge plus one, a completed hold 5 and a broken one nothing more;
// elsewhere the points follow the note's own block score.
bool isMatch() {
    return GameData::getInstance()->getIsMatchState();
}

/// An item of the tiles' package, or null with a warning.
engine::Ref<ui::Component> makeItem(const char* item) {
    const engine::Ref<ui::Object> object = ui::Package::createObject(FGUIBlockNote::packageName, item);
    // The cast gives null both for a missing item and for one that is not a component, so callers
    // have a single case to test.
    return engine::Ref<ui::Component>(dynamic_cast<ui::Component*>(object.get()));
}

/// Notes of the second side have even codes.
bool isSecondSide(const SongNoteModel* note) {
    return note && note->getBlockType() % 2 == 0;
}

/// The number of a slide segment's picture: straight, right and left, then the same for the second side.
int crossCode(int direction, bool second) {
    const int first = direction == SlideNote::straight ? 1 : direction == SlideNote::right ? 2 : 3;
    // A right segment of the second side gives 2 + 3 = 5, hence the pictures cross_05 and
    // cross_press_05.
    return first + (second ? 3 : 0);
}

void post(const char* name, engine::Object* payload = nullptr) {
    engine::Engine::instance().notifications().post(name, payload);
}

} // namespace

engine::Ref<FGUIBlockNote> FGUIBlockNote::create(SongNoteModel* note) {
    auto tile = engine::make<FGUIBlockNote>();
    tile->setSongNoteModel(note);
    tile->handleInit();
    // handleInit has no return value and reports failure by leaving _view empty; the caller then
    // gets null instead of a tile that cannot be drawn.
    return tile->_view ? tile : nullptr;
}

engine::Ref<FGUIBlockNote> FGUIBlockNote::create(bool coin) {
    auto tile = engine::make<FGUIBlockNote>();
    tile->setIsCoins(coin);
    tile->handleInit();
    return tile->_view ? tile : nullptr;
}

FGUIBlockNote::FGUIBlockNote() {
    GameData& data = *GameData::getInstance();
    // Skin and unit size have to be known before handleInit, which names and sizes the pieces by
    // them.
    _blockID = data.getTryShopSkinID();
    _w = data.getUnitWidth();
    _h = data.getUnitHeight();
    ui::Package::addPackage(packagePath);
    engine::Engine::instance().notifications().observe(this, notifyPauseAllGameAni,
                                                       [this](engine::Object* payload) { onPauseGame(payload); });
}

FGUIBlockNote::~FGUIBlockNote() {
    // The observer captures this tile, so it must be forgotten before the tile goes. A tile that
    // outlives the engine has no notifications left to ask.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIBlockNote::handleInit() {
    ui::Component::handleInit();
    _view = makeItem("blockNote");
    _pressPro = makeItem("blockpressPro");
    if (!_view || !_pressPro) {
        // Cleared even when only the overlay is missing, because create looks at _view alone.
        _view.reset();
        return;
    }
    // Anchored at its bottom centre, the view has its origin on the tile's lower edge and negative
    // y above it, which is why heights are read as -y further down.
    _view->setPivot({0.5f, 1}, true);
    addChild(_view);
    _pressPro->setPivot({0.5f, 1}, true);
    // The overlay shows a hold; touches go through it to the tile.
    _pressPro->setTouchable(false);
    addChild(_pressPro);
    // The pieces come first: they settle the tile's length, the slide's path and the view's size,
    // from which the overlay is then built.
    createBlcok();
    createBlcokPro();
    createBlcokAni();
    addListener();
}

FGUIBlockNote::Kind FGUIBlockNote::kind() const {
    // Asked before the note, since a coin tile is created without one.
    if (_isCoins)
        return Kind::Coin;
    if (!_songNoteModel)
        return Kind::Other;
    switch (_songNoteModel->getBlockType()) {
    // Each second side is the first side's code plus one. isSecondSide tests for an even code, so
    // the first sides have to be odd.
    case noteType::tap:
    case noteType::tap + 1: return Kind::Tap;
    case noteType::hold:
    case noteType::hold + 1:
    case noteType::switchNote:
    case noteType::switchNote + 1: return Kind::Long;
    case noteType::slide:
    case noteType::slide + 1: return Kind::Slide;
    default: return Kind::Other;
    }
}

// Has to name what the create methods ask for, since PlayFieldDisplay preloads from this list; a
// picture left out would be loaded only when a tile first needs it. Skin 102 gives 10 + 4 + 12 + 1
// + 2 = 29 names, another skin 32, as it has four centre points instead of one.
std::vector<std::string> FGUIBlockNote::pictures(int blockID) {
    std::vector<std::string> names;
    const auto add = [&](const std::string& code) {
        names.push_back(engine::format("block/%d_block_%s.png", blockID, code.c_str()));
    };
    for (const char* code : {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11"})
        add(code);
    for (int index = 1; index <= 4; ++index)
        add(engine::format("press_0%d", index));
    for (int index = 1; index <= 6; ++index) {
        add(engine::format("cross_0%d", index));
        add(engine::format("cross_press_0%d", index));
    }
    if (blockID == 102)
        names.emplace_back("block/102_centerpoint_01.png");
    else
        for (int index = 1; index <= 4; ++index)
            names.push_back(engine::format("block/101_centerpoint_0%d.png", index));
    names.emplace_back("block/coin_block.png");
    names.emplace_back("block/wf_pic_1_mask.png");
    return names;
}

std::vector<std::string> FGUIBlockNote::packageItems() {
    return {"blockNote", "blockpressPro", "block_head_ani", "block_ani_3", "block_error"};
}

std::string FGUIBlockNote::blockPicture(const std::string& code) const {
    return engine::format("block/%d_block_%s.png", _blockID, code.c_str());
}

// Skin 102 uses one centre point for all kinds of tile; the other skins share the pictures of 101,
// which the callers choose by kind and side.
std::string FGUIBlockNote::centrePointPicture(const char* ownPicture) const {
    return _blockID == 102 ? "block/102_centerpoint_01.png" : ownPicture;
}

void FGUIBlockNote::createBlcok() {
    switch (kind()) {
    case Kind::Coin: createCoin(); break;
    case Kind::Tap: createTap(); break;
    case Kind::Long: createLong(); break;
    case Kind::Slide: createSlide(); break;
    // A note of an unknown type still gets a box, 1.5 by 0.5 units, but no picture and no touch
    // area.
    case Kind::Other: _view->setSize({1.5f * _w, margin * 2 * _h}); break;
    }
}

void FGUIBlockNote::createCoin() {
    // Added without addPiece, so a coin has neither the margin nor the enlarged touch area of the
    // other tiles.
    _mainImage = ui::Loader::create("block/coin_block.png");
    _mainImage->setFill(ui::Loader::Fill::Stretch);
    _mainImage->setSize({_w, _h});
    _view->addChild(_mainImage);
    _coinSparkle = engine::Sprite::create("block/wf_pic_1_mask.png");
    _coinSparkle->setAnchor({0.5f, 0.5f});
    _coinSparkle->setPosition({_w * 0.5f, _h * 0.5f});
    // The sparkle is an engine sprite and not a ui object, so it goes in through the addChild of
    // Node.
    static_cast<engine::Node&>(*_mainImage).addChild(_coinSparkle);
    _tileLenght = 1;
    _view->setSize({_w, _h});
}

void FGUIBlockNote::createTap() {
    const bool second = isSecondSide(_songNoteModel);
    _mainImage = addPiece(blockPicture(second ? "06" : "01"), {margin * _w, margin * _h, _w, _h});
    addCentrePoint(*_mainImage, {_w * 0.5f, _h * 0.5f},
                   second ? "block/101_centerpoint_02.png" : "block/101_centerpoint_01.png");
    _tileLenght = 1;
    _view->setSize({1.5f * _w, 1.5f * _h});
}

void FGUIBlockNote::createLong() {
    const SongNoteModel& note = *_songNoteModel;
    const float speed = GameData::getInstance()->getSongMoveSpeed();
    // Times are in milliseconds, hence the 1000. At a speed of 800 and a unit height of 320, a
    // note of 600 ms is 800 * 600 / 1000 / 320 = 1.5 units long.
    const float length = speed * (note.getEndTime() - note.getStartTime()) / 1000 / _h;
    // Written as a test for >= 0 so that an undefined length (NaN) becomes 0 just like a negative
    // one.
    _tileLenght = length >= 0 ? std::min(length, longestTile) : 0;
    _view->setSize({1.5f * _w, (_tileLenght + 0.5f) * _h});
    const std::vector<TilePiece> pieces = longNotePieces(note.getBlockType(), _tileLenght, _w, _h);
    // Holds the last piece once the loop is done, so longNotePieces has to put the piece that
    // carries the centre point at the end. With no pieces it stays null and no point is added.
    engine::Ref<ui::Loader> head;
    for (const TilePiece& piece : pieces)
        head = addPiece(blockPicture(piece.code), piece.box);
    // Relies on the codes of plain holds lying below switchNote; other kinds do not get here.
    const bool switches = note.getBlockType() >= noteType::switchNote;
    if (head)
        addCentrePoint(*head, head->getSize().centre(),
                       switches ? "block/101_centerpoint_04.png" : "block/101_centerpoint_03.png");
}

void FGUIBlockNote::createSlide() {
    const SongNoteModel& note = *_songNoteModel;
    _slide = SlidePath(note.getSegBeatVec(), note.getSegPosVec(), GameData::getInstance()->getElseSpeed(), _w, _h);
    _tileLenght = _slide.getLength();
    _view->setSize(_slide.getViewSize());
    _view->setX(_slide.getViewX());
    const bool second = isSecondSide(_songNoteModel);
    for (const SlidePath::Picture& picture : _slide.getPictures()) {
        const std::string code = engine::format("cross_0%d", crossCode(picture.direction, second));
        engine::Ref<ui::Loader> piece = addPiece(blockPicture(code), picture.box);
        // Compares addresses to find the first picture, which carries the centre point. The loop
        // must go by reference, since a copy would never match.
        if (&picture == &_slide.getPictures().front())
            addCentrePoint(*piece, _slide.getCentrePoint(),
                           second ? "block/101_centerpoint_04.png" : "block/101_centerpoint_03.png");
    }
}

engine::Ref<ui::Loader> FGUIBlockNote::addPiece(const std::string& picture, const engine::Rect& box) {
    auto loader = ui::Loader::create(picture);
    loader->setFill(ui::Loader::Fill::Stretch);
    loader->setBox(box);
    _view->addChild(loader);
    _creatOpaqueLoader(box);
    return loader;
}

void FGUIBlockNote::_creatOpaqueLoader(const engine::Rect& piece) {
    auto area = ui::Shape::create(ui::Shape::Kind::Rect);
    area->setFill({0, 0, 0, 1});
    area->setStroke({0, 0, 0, 0}, 0);
    // Only a touch area, since alpha plays no role in touches: unseen, it costs no fill over the field each frame.
    area->setAlpha(0);
    // A piece of one unit that starts at 0.25 gets an area from 0 to 1.5 units, so a finger may
    // land a quarter unit beside the picture.
    area->setBox(
        {piece.x - margin * _w, piece.y - margin * _h, piece.width + 2 * margin * _w, piece.height + 2 * margin * _h});
    _view->addChild(area);
}

void FGUIBlockNote::addCentrePoint(ui::Loader& piece, engine::Vec2 at, const char* ownPicture) {
    auto point = engine::Sprite::create(centrePointPicture(ownPicture));
    point->setAnchor({0.5f, 0.5f});
    point->setPosition(at);
    static_cast<engine::Node&>(piece).addChild(point);
}

void FGUIBlockNote::createBlcokPro() {
    const Kind tileKind = kind();
    if (tileKind != Kind::Long && tileKind != Kind::Slide)
        return;
    const bool second = isSecondSide(_songNoteModel);
    // The overlay has the view's full size while its pictures are added and is shrunk to no height
    // at the end. The pictures are pinned to the bottom, so their offsets must be taken at full
    // size to match the tile below when the overlay grows again.
    _pressPro->setSize(_view->getSize());
    if (tileKind == Kind::Long) {
        const int type = _songNoteModel->getBlockType();
        const bool pink = type == noteType::hold + 1 || type == noteType::switchNote + 1;
        addPressPicture(blockPicture(pink ? "press_04" : "press_02"), {margin * _w, margin * _h, _w, fullHeight()});
    } else {
        _pressPro->setX(_slide.getViewX());
        for (const SlidePath::Picture& picture : _slide.getPictures())
            addPressPicture(blockPicture(engine::format("cross_press_0%d", crossCode(picture.direction, second))),
                            picture.box);
    }
    // A hold grows the overlay from the tile's bottom.
    _pressPro->setSize({_pressPro->getWidth(), 0});
}

void FGUIBlockNote::addPressPicture(const std::string& picture, const engine::Rect& box) {
    auto loader = ui::Loader::create(picture);
    loader->setFill(ui::Loader::Fill::Stretch);
    loader->setBox(box);
    loader->setPins(ui::PinBottom | ui::PinCentreX);
    _pressPro->addChild(loader);
}

void FGUIBlockNote::createBlcokAni() {
    const Kind tileKind = kind();
    if (tileKind != Kind::Long && tileKind != Kind::Slide)
        return;
    _headAni = makeItem("block_head_ani");
    if (!_headAni)
        return;
    _headAni->setPivot({0.5f, 1}, true);
    _headAni->setVisible(false);
    _headAni->setTouchable(false);
    addChild(_headAni);
    const bool second = isSecondSide(_songNoteModel);
    const bool slide = tileKind == Kind::Slide;
    // Null when the item lacks this child; the hold's updates and stopHeadEffect test for that and
    // go on without the effect.
    _headEffect = _headAni->child<ui::Component>(second ? "edm" : "piano");
    if (ui::Controller* colour = _headAni->getController("c1"))
        colour->setSelectedIndex(second ? 1 : 0);
    if (ui::Controller* shape = _headAni->getController("c2"))
        shape->setSelectedIndex(slide ? 1 : 0);
    const float scale = _w / artUnitWidth;
    // Moves a slide's parts down by 100 - 66 = 34 at a unit height of 320, and by 67 at 160. The
    // parts of a long note stay where the package puts them.
    const float drop = slide ? 100 - 66 * _h / 320 : 0;
    std::vector<const char*> scaled = slide ? std::vector{"n9"} : std::vector{"head", "n7"};
    scaled.push_back(second ? "edm" : "piano");
    for (const char* name : scaled) {
        if (ui::Object* child = _headAni->child(name)) {
            child->setScale(scale);
            child->setY(child->getY() + drop);
        }
    }
    if (!slide)
        if (auto* head = _headAni->child<ui::Loader>("head"))
            head->setIcon(blockPicture(second ? "press_03" : "press_01"));
}

void FGUIBlockNote::addListener() {
    // The handlers are added under this tile as the key, by which removeListener takes them off
    // again.
    _view->onTouchBegin().add(this, [this](ui::Event& event) { onTouchBegin(event); });
    _view->onTouchMove().add(this, [this](ui::Event& event) { onTouchMove(event); });
    _view->onTouchEnd().add(this, [this](ui::Event& event) { onTouchEnd(event); });
}

// Called as soon as a hold completes or breaks, while the finger may still be down: the later move
// or lift then no longer reaches the tile and cannot pay the hold a second time.
void FGUIBlockNote::removeListener() {
    _view->onTouchBegin().remove(this);
    _view->onTouchMove().remove(this);
    _view->onTouchEnd().remove(this);
}

void FGUIBlockNote::setStartGame() {
    // Set before the marker is made, so the tile restarts the run on its next valid touch even if
    // the marker cannot be built. A repeated call arms the tile again and keeps the marker it has.
    _restartPending = true;
    if (_restartMarker)
        return;
    _restartMarker = makeItem("block_ani_3");
    if (!_restartMarker)
        return;
    // Both stay null for skins other than 101 and 102, and the marker then keeps the pictures of
    // the package.
    const char* even = nullptr;
    const char* odd = nullptr;
    if (_blockID == 102) {
        even = "ui://BlockNote/act_centerpoint_02";
        odd = "ui://BlockNote/act_centerpoint_01";
    } else if (_blockID == 101 && kind() == Kind::Tap) {
        even = "ui://BlockNote/centerpoint_02";
        odd = "ui://BlockNote/centerpoint_01";
    } else if (_blockID == 101) {
        even = "ui://BlockNote/centerpoint_04";
        odd = "ui://BlockNote/centerpoint_03";
    }
    if (even)
        for (int index = 0; index < 4; ++index)
            if (auto* loader = _restartMarker->child<ui::Loader>(engine::format("n%d", index)))
                loader->setIcon(index % 2 == 0 ? even : odd);
    // The middle of a tile 1.5 units wide. A slide's view may begin in another column than its
    // first piece: a left column of -1 gives 1.75 units plus the centre offset.
    float x = 0.75f * _w;
    if (kind() == Kind::Slide)
        x = (0.75f - static_cast<float>(_slide.getLeftColumn())) * _w + _slide.getCentreOffset();
    _restartMarker->setPivot({0.5f, 0.5f}, true);
    // Counted from the top of the view: a tap of length 1 gives 0.75 units, the middle of its 1.5.
    _restartMarker->setXY({x, (_tileLenght - margin) * _h});
    _view->addChild(_restartMarker);
    if (ui::Transition* loop = _restartMarker->getTransition(loopingTransition))
        loop->play(-1);
}

void FGUIBlockNote::playEffect(float delay) {
    _errorFlash = makeItem("block_error");
    if (!_errorFlash)
        return;
    // The box starts at the margin, for a slide moved by its left column: with -1 it starts at
    // 1.25 units.
    const float x = kind() == Kind::Slide ? (margin - static_cast<float>(_slide.getLeftColumn())) * _w : margin * _w;
    _errorFlash->setBox({x, margin * _h, _w, fullHeight()});
    _errorFlash->setVisible("n0", false);
    _view->addChild(_errorFlash);
    if (ui::Transition* flash = _errorFlash->getTransition(loopingTransition))
        flash->play(1, delay, [flashed = engine::WeakRef<ui::Component>(_errorFlash.get()), this] {
            if (ui::Component* shown = flashed.get(); shown && shown == _errorFlash.get()) {
                shown->removeFromParent();
                _errorFlash.reset();
            }
        });
}

void FGUIBlockNote::onTouchBegin(ui::Event& event) {
    // A touch id of -1 stands for no finger. While one finger is on the tile a second one is
    // ignored.
    if (!_isTouchEnble || _touchId != -1)
        return;
    // Kept even if the touch then starts nothing, so that its end is recognised and frees the
    // tile.
    _touchId = event.touchId;
    if (_isCoins) {
        takeCoin();
        return;
    }
    if (!_songNoteModel || _songNoteModel->getIsPlayed())
        return;
    // Taken before the hit is scored, because scoreHit reads it and the judge it posts raises the
    // hit count that judge() depends on.
    _judge = judge();
    switch (kind()) {
    case Kind::Tap: startTap(); break;
    case Kind::Long: startLong(event); break;
    case Kind::Slide: startSlide(event); break;
    default: break;
    }
}

bool FGUIBlockNote::takeCoin() {
    // A coin pays once; further touches change nothing and give false.
    if (_isPlayed)
        return false;
    if (_coinSparkle)
        _coinSparkle->setVisible(false);
    _view->setAlpha(playedAlpha);
    GameData& data = *GameData::getInstance();
    data.setSongCoins(data.getSongCoins() + 1);
    const engine::Vec2 anchor = localToRoot({0, 0});
    auto where = engine::make<CCPos>();
    where->x = anchor.x + 0.5f * _w;
    where->y = anchor.y - margin * _h;
    post(notifyChangeBlockCoins, where);
    _isPlayed = true;
    data.playEffect("sound/coins.mp3");
    return true;
}

// Gives 2 for perfect+, 1 for perfect and 0 for good; a touch is never a miss here. After the free
// hits, a note due at 12000 ms gets 2 when touched at 12.04 s, 1 at 12.08 s and 0 at 12.3 s, and
// being early counts like being late.
int FGUIBlockNote::judge() const {
    const GameData& data = *GameData::getInstance();
    if (data.getCheckBlockNumber() < freeHits)
        return 2;
    const double due = _songNoteModel->getStartTime() / 1000.0;
    const double off = std::abs(static_cast<double>(data.getPlaySongTime()) - due);
    if (off <= 0.05 + clockSlack)
        return 2;
    return off <= 0.1 + clockSlack ? 1 : 0;
}

void FGUIBlockNote::startTap() {
    if (!_mainImage)
        return;
    announceRestart();
    _songNoteModel->setIsPlayed(true);
    GameData::getInstance()->doShake(shakeMilliseconds);
    _view->setAlpha(playedAlpha);
    scoreHit(1);
    const engine::Vec2 anchor = localToRoot({0, 0});
    auto effect = engine::make<CCPos1>();
    effect->x = anchor.x;
    // Half of the view's 1.5 units above the tile's bottom, so the effect sits on the middle of
    // the tap.
    effect->y = anchor.y - 0.75f * _h;
    effect->kind = 0;
    post(notifyShowBlockAni, effect);
}

void FGUIBlockNote::startLong(const ui::Event& event) {
    // The run goes on as the hold starts: a pause before its first update must not leave a played tile that no
    // touch restarts.
    announceRestart();
    _songNoteModel->setIsPlayed(true);
    GameData::getInstance()->doShake(shakeMilliseconds);
    // The finger's own height above the bottom is where the hold begins: a touch 200 pixels up
    // starts at 200 and has that much less to go.
    _holdHeight = -event.local.y;
    schedule(holdKey, [this](float dt) { onLongNoteUpdate(dt); });
    scoreHit(2);
    // The root keeps sending the moves and the end of the touch to the view that took its begin.
}

void FGUIBlockNote::startSlide(const ui::Event& event) {
    const float height = -event.local.y;
    _holdHeight = _fingerY = slideFingerLead + height;
    _fingerX = event.local.x;
    if (_slide.isEmpty())
        return;
    // Turns the height over for the path: 100 above the bottom of a view 800 high is y 700.
    const float y = _view->getHeight() - height;
    // A touch beside the path leaves the note unplayed, so the player can lift the finger and try
    // again. The start passes 0.25 to this check, the updates of the hold 0.5.
    if (!_slide.isOnPath(_fingerX, y, margin))
        return;
    announceRestart();
    schedule(holdKey, [this](float dt) { onLongNoteUpdate(dt); });
    schedule(slideKey, [this](float dt) { onSlideNoteUpdate(dt); });
    _songNoteModel->setIsPlayed(true);
    GameData::getInstance()->doShake(shakeMilliseconds);
    _offPathTime = 0;
    scoreHit(3);
}

// The units are 1 for a tap, 2 for a long note and 3 for a slide; they are the bonus of a perfect+
// and the amount added to the counters. With a block score of 10 a slide's touch gives 13, 10 or 6
// points from perfect+ down to good, in a match 3, 2 or 1. Fractions are cut off: 0.6 of 7 gives
// 4.
void FGUIBlockNote::scoreHit(int units) {
    const int unitScore = _songNoteModel->getBlockScore();
    int points = 0;
    if (isMatch())
        points = _judge + 1;
    else if (_judge == 2)
        points = unitScore + units;
    else if (_judge == 1)
        points = unitScore;
    else
        points = static_cast<int>(unitScore * 0.6);
    onChangeScore(points);

    GameData& data = *GameData::getInstance();
    // A good is a hit but ends the combo; perfect and perfect+ lengthen it by one, whatever the
    // kind of tile.
    const int combo = _judge == 0 ? 0 : data.getSongComob() + 1;
    data.setSongComob(combo);
    auto judged = engine::make<CComob>();
    judged->judge = _judge;
    judged->combo = combo;
    post(notifyChangeBlockJudge, judged);

    if (_judge == 2)
        data.setPerfectPlusNumber(data.getPerfectPlusNumber() + units);
    else if (_judge == 1)
        data.setPerfectNumber(data.getPerfectNumber() + units);
    else
        data.setGreatNumber(data.getGreatNumber() + units);
    onChangeSongWave(units);
}

void FGUIBlockNote::announceRestart() {
    if (!_restartPending)
        return;
    // Cleared before the notification goes out, so the restart is announced once, however often
    // the updates of a hold call this.
    _restartPending = false;
    if (_restartMarker) {
        if (ui::Transition* loop = _restartMarker->getTransition(loopingTransition))
            loop->stop();
        _restartMarker->removeFromParent();
        _restartMarker.reset();
    }
    post(notifyReliveGameStart);
}

void FGUIBlockNote::onLongNoteUpdate(float dt) {
    announceRestart();
    const GameData& data = *GameData::getInstance();
    // The hold climbs as fast as the tile moves: at a speed of 800, a play speed of 1.5 and a
    // frame of 0.02 s it gains 24 pixels.
    _holdHeight += data.getSongMoveSpeed() * dt * data.getSongPlaySpeed();
    // A resting finger sends no moves while the tile slides on beneath it, so its height on the
    // tile is carried along here. A real move overwrites it in onTouchMove.
    _fingerY = _holdHeight;
    // The first test matters for tiles shorter than holdFinish, whose threshold is negative:
    // without it a hold could complete before it has any height.
    if (_holdHeight > 0 && _holdHeight > fullHeight() - holdFinish) {
        completeHold();
        return;
    }
    _pressPro->setSize({_pressPro->getWidth(), _holdHeight + pressLead});
    if (!_headAni)
        return;
    _headAni->setVisible(true);
    // Started again whenever it has run out, which keeps the effect going for as long as the
    // updates come.
    if (_headEffect)
        if (ui::Transition* effect = _headEffect->getTransition(loopingTransition); effect && !effect->isPlaying())
            effect->play();
    placeHead();
}

void FGUIBlockNote::placeHead() {
    if (kind() != Kind::Slide) {
        _headAni->setXY({0, margin * _h - longHeadLead - _holdHeight});
        return;
    }
    // Where the path gives no x for this height the head stays at its last place.
    if (const auto x = _slide.headX((_tileLenght + margin) * _h - _holdHeight))
        _headAni->setXY({*x, margin * _h - slideHeadLead - _holdHeight});
}

// Pays for the completed hold on top of the touch's points: with a block score of 10, another 10
// for a long note, 20 for a slide and 5 in a match. Both updates stop and the handlers go, so the
// lift that follows adds no share for a broken hold.
void FGUIBlockNote::completeHold() {
    _holdCompleted = true;
    if (_headAni)
        _headAni->setVisible(false);
    _pressPro->setVisible(false);
    _view->setAlpha(playedAlpha);
    unschedule(holdKey);
    unschedule(slideKey);
    removeListener();
    const int unitScore = _songNoteModel->getBlockScore();
    onChangeScore(isMatch() ? 5 : kind() == Kind::Slide ? 2 * unitScore : unitScore);
}

void FGUIBlockNote::onSlideNoteUpdate(float dt) {
    const float y = _view->getHeight() - _fingerY;
    if (_slide.isOnPath(_fingerX, y, 0.5f)) {
        // One update back on the path clears the time, so only an unbroken half second beside it
        // ends the hold.
        _offPathTime = 0;
        return;
    }
    _offPathTime += dt;
    if (_offPathTime < offPathLimit)
        return;
    unschedule(holdKey);
    unschedule(slideKey);
    removeListener();
    breakHold(2 * _songNoteModel->getBlockScore());
}

// Pays the held share of `points`, which the callers set to the block score of a long note or
// twice that of a slide. Let go at 300 of 400 pixels, 20 points give 15. The tile's updates have
// to be stopped before, as they would start the head's effect again.
void FGUIBlockNote::breakHold(int points) {
    // A tile of no length has nothing to share out.
    if (!isMatch() && fullHeight() > 0)
        onChangeScore(static_cast<int>(_holdHeight / fullHeight() * static_cast<float>(points)));
    stopHeadEffect();
}

void FGUIBlockNote::stopHeadEffect() {
    if (!_headEffect)
        return;
    if (ui::Transition* effect = _headEffect->getTransition(loopingTransition); effect && effect->isPlaying())
        effect->stop();
    _headEffect->setVisible(false);
}

void FGUIBlockNote::onTouchMove(ui::Event& event) {
    if (event.touchId != _touchId || !_songNoteModel)
        return;
    if (kind() == Kind::Slide) {
        // Only notes where the finger is; whether that breaks the slide is left to
        // onSlideNoteUpdate, which allows for a short slip.
        _fingerX = event.local.x;
        _fingerY = -event.local.y;
        return;
    }
    if (kind() != Kind::Long || !_songNoteModel->getIsPlayed())
        return;
    const float x = rootToLocal(event.point).x;
    // The tile reaches 0.75 units to each side of its origin. A long note breaks at the first move
    // beyond that, with no time allowed as on a slide.
    if (x >= -0.75f * _w && x <= 0.75f * _w)
        return;
    unschedule(holdKey);
    removeListener();
    breakHold(_songNoteModel->getBlockScore());
}

void FGUIBlockNote::onTouchEnd(ui::Event& event) {
    if (event.touchId != _touchId)
        return;
    // Freed before the checks below, so that after a touch that started nothing the tile takes the
    // next one.
    _touchId = -1;
    if (!_songNoteModel || !_songNoteModel->getIsPlayed())
        return;
    const Kind tileKind = kind();
    if (tileKind == Kind::Long || tileKind == Kind::Slide) {
        unschedule(holdKey);
        unschedule(slideKey);
        breakHold((tileKind == Kind::Slide ? 2 : 1) * _songNoteModel->getBlockScore());
    }
    // A played tile takes no more touches. An unplayed one has returned above and keeps its
    // handlers.
    removeListener();
}

// Adds to the match's total or to the solo score, never to both, and posts the new total rather
// than the points gained.
void FGUIBlockNote::onChangeScore(int points, bool) {
    auto score = engine::make<CCInt>();
    if (isMatch()) {
        MatchManger& match = *MatchManger::getInstance();
        match.setSongIntegral(match.getSongIntegral() + points);
        score->value = match.getSongIntegral();
    } else {
        GameData& data = *GameData::getInstance();
        data.setSongScore(data.getSongScore() + points);
        score->value = data.getSongScore();
    }
    post(notifyChangeSongScore, score);
}

void FGUIBlockNote::onChangeSongWave(int count) {
    GameData& data = *GameData::getInstance();
    // Stored before the notification, which carries no payload: a listener has to read the count
    // from the player data.
    data.setSongWaveNumber(data.getSongWaveNumber() + count);
    post(notifyChangeSongWave);
}

void FGUIBlockNote::onPauseGame(engine::Object*) {
    unschedule(holdKey);
}

bool FGUIBlockNote::isHolding() const {
    // The scheduled update is the sign of a running hold, so this turns false when the hold
    // completes, breaks, is let go or is paused.
    return engine::Engine::instance().scheduler().isScheduled(this, holdKey);
}

// Finds the middle of the slide's path at a height above the tile's bottom, in the root's
// coordinates. A height that no segment covers gives nothing.
std::optional<engine::Vec2> FGUIBlockNote::pathPoint(float heightAboveAnchor) const {
    const float y = _view->getHeight() - heightAboveAnchor;
    const SlideNote* segment = _slide.segmentAt(y);
    if (!segment)
        return std::nullopt;
    // The view's pivot is its bottom-centre, so its own coordinates are measured from there.
    return _view->localToRoot({_slide.pathCentre(*segment, y), -heightAboveAnchor});
}

engine::Vec2 FGUIBlockNote::headPoint() const {
    // The first unit of a tile lies between 0.25 and 1.25 units above its bottom, so this is its
    // middle.
    return localToRoot({0, -0.75f * _h});
}
