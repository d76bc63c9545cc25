#pragma once

#include "game/data/songs/SongNoteModel.h"
#include "game/gameplay/tiles/SlidePath.h"

#include "ui/Component.h"
#include "ui/Loader.h"

#include "engine/Sprite.h"

#include <optional>
#include <string>
#include <vector>

/// One falling tile of a run: a tap, long, switch or slide note of the chart, or a coin of the end-of-song rain. It
/// draws itself once, at creation, in the run's skin; judges the touch that lands on it by the play clock alone;
/// scores it; follows a hold frame by frame until it completes or breaks; and announces a relive's restart.
///
/// The tile's position is its anchor, the bottom-centre of its view. Its sizes are in units: a lane's width `w` and
/// a tap tile's height `h`, with a margin of a quarter unit around everything it draws, so a touch that misses a
/// picture by a little still lands on the tile.
class FGUIBlockNote : public ui::Component {
public:
    /// A tile of the chart note; null if it cannot be built.
    static engine::Ref<FGUIBlockNote> create(SongNoteModel* note);
    /// A coin of the end-of-song rain.
    static engine::Ref<FGUIBlockNote> create(bool coin);
    /// The pictures that the tiles of a skin may show, and the items of the tiles' package that they are made of:
    /// a run holds them all from its start, so that no tile waits for a picture.
    static std::vector<std::string> pictures(int blockID);
    static std::vector<std::string> packageItems();
    static constexpr char packageName[] = "BlockNote";

    /// Takes the run's skin and the unit sizes, adds the package and listens for the end of the run.
    FGUIBlockNote();
    ~FGUIBlockNote() override;

    void handleInit() override;

    /// Length in unit heights.
    virtual float getTileLenght() const { return _tileLenght; }
    virtual void setTileLenght(float length) { _tileLenght = length; }
    virtual bool getIsTouchEnble() const { return _isTouchEnble; }
    virtual void setIsTouchEnble(bool enabled) { _isTouchEnble = enabled; }
    /// None for a coin.
    virtual SongNoteModel* getSongNoteModel() const { return _songNoteModel.get(); }
    virtual void setSongNoteModel(SongNoteModel* note) { _songNoteModel = note; }
    /// The skin's number in the picture names.
    virtual int getBlockID() const { return _blockID; }
    virtual void setBlockID(int skin) { _blockID = skin; }
    virtual bool getIsCoins() const { return _isCoins; }
    virtual void setIsCoins(bool coin) { _isCoins = coin; }
    /// A coin was taken; a chart tile keeps this in its note.
    virtual bool getIsPlayed() const { return _isPlayed; }
    virtual void setIsPlayed(bool played) { _isPlayed = played; }
    virtual float getProGressScale() const { return _proGressScale; }
    virtual void setProGressScale(float scale) { _proGressScale = scale; }

    /// Makes the tile one that restarts the run after a relive, with a marker that loops until it is touched.
    void setStartGame();
    /// Flashes the tile red after `delay` seconds: it ended the run.
    void playEffect(float delay);

    void onTouchBegin(ui::Event& event);
    void onTouchMove(ui::Event& event);
    void onTouchEnd(ui::Event& event);
    /// Every frame of a hold: grows it, completes it, moves its head.
    void onLongNoteUpdate(float dt);
    /// Every frame of a slide's hold: breaks it once the finger has been off the path for half a second.
    void onSlideNoteUpdate(float dt);
    /// Adds points to the run's score, or to the match's points in a match.
    void onChangeScore(int points, bool unused = false);
    void onChangeSongWave(int count);
    /// The run stands still: a hold grows no more.
    void onPauseGame(engine::Object* payload);

    /// A hold of this tile is going on.
    bool isHolding() const;
    /// The tile was held to its end.
    bool isHoldCompleted() const { return _holdCompleted; }
    /// How far the hold has come, in pixels above the anchor.
    float getHoldHeight() const { return _holdHeight; }
    /// The middle of a slide's path at that height above the anchor, in the root's coordinates; none off the path.
    std::optional<engine::Vec2> pathPoint(float heightAboveAnchor) const;
    /// Where a finger would touch the middle of the tile's head, in the root's coordinates.
    engine::Vec2 headPoint() const;

private:
    enum class Kind { Coin, Tap, Long, Slide, Other };

    Kind kind() const;
    std::string blockPicture(const std::string& code) const;
    std::string centrePointPicture(const char* ownPicture) const;

    void createBlcok();
    void createCoin();
    void createTap();
    void createLong();
    void createSlide();
    void createBlcokPro();
    void createBlcokAni();
    void addListener();
    void removeListener();
    /// A picture of the tile at `box` in the view, followed by its hit area.
    engine::Ref<ui::Loader> addPiece(const std::string& picture, const engine::Rect& box);
    /// The area around one picture where a touch still lands on the tile.
    void _creatOpaqueLoader(const engine::Rect& piece);
    void addCentrePoint(ui::Loader& piece, engine::Vec2 at, const char* ownPicture);
    void addPressPicture(const std::string& picture, const engine::Rect& box);

    bool takeCoin();
    int judge() const;
    void startTap();
    void startLong(const ui::Event& event);
    void startSlide(const ui::Event& event);
    /// Points, combo and the judge's post; then the counts and the song waves for `units`.
    void scoreHit(int units);
    void announceRestart();
    void completeHold();
    /// Ends a hold before its end: the hold stops and, outside a match, pays its share of `points`.
    void breakHold(int points);
    void stopHeadEffect();
    void placeHead();
    float fullHeight() const { return _tileLenght * _h; }

    float _tileLenght = 0;
    bool _isTouchEnble = true;
    engine::Ref<SongNoteModel> _songNoteModel;
    int _blockID = 0;
    bool _isCoins = false;
    bool _isPlayed = false;
    float _proGressScale = 0.5f;

    engine::Ref<ui::Component> _view;
    engine::Ref<ui::Component> _errorFlash;
    engine::Ref<ui::Component> _restartMarker;
    engine::Ref<ui::Loader> _mainImage;
    engine::Ref<engine::Sprite> _coinSparkle;
    engine::Ref<ui::Component> _headAni;
    ui::Component* _headEffect = nullptr;
    engine::Ref<ui::Component> _pressPro;
    float _w = 0;
    float _h = 0;
    int _touchId = -1;
    float _holdHeight = 0;
    float _fingerX = 0;
    float _fingerY = 0;
    int _judge = 0;
    bool _restartPending = false;
    float _offPathTime = 0;
    bool _holdCompleted = false;
    SlidePath _slide;
};
