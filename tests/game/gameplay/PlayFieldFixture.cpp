#include "PlayFieldFixture.h"
#include "SourceText.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/songs/SongManger.h"
#include "game/gameplay/RunNotifications.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

constexpr double frame = 1.0 / 60;

using support::matches;
using support::readSource;

/// A beat as the chart writes it, in 480ths.
std::string beatOf(double beat) {
    // Floor plus a rounded remainder: 1.5 beats becomes [1,240,480] and 0.25 becomes [0,120,480].
    const auto whole = static_cast<long>(std::floor(beat));
    const auto part = std::lround((beat - static_cast<double>(whole)) * 480);
    return engine::format("[%ld,%ld,480]", whole, part);
}

// Flattens a payload into numbers by trying the known classes in turn. A null or unknown payload
// fails every cast and gives an empty list, which differs from a payload that carries zero.
std::vector<float> valuesOf(engine::Object* payload) {
    if (const auto* number = dynamic_cast<CCInt*>(payload))
        return {static_cast<float>(number->value)};
    if (const auto* number = dynamic_cast<CFloat*>(payload))
        return {number->value};
    if (const auto* flag = dynamic_cast<CCCBool*>(payload))
        return {flag->value ? 1.0f : 0.0f};
    if (const auto* judged = dynamic_cast<CComob*>(payload))
        return {static_cast<float>(judged->judge), static_cast<float>(judged->combo)};
    // CCPos1 is tried before CCPos, so a payload that matches both keeps its kind.
    if (const auto* place = dynamic_cast<CCPos1*>(payload))
        return {place->x, place->y, static_cast<float>(place->kind)};
    if (const auto* place = dynamic_cast<CCPos*>(payload))
        return {place->x, place->y};
    return {};
}

} // namespace

PlayFieldFixture::PlayFieldFixture() {
    writeStandIns();
    startEngine();
    scene = engine::Scene::create();
    engine::Engine::instance().runWithScene(scene);
    root = ui::Root::create(*scene);
    step(frame);
    SongManger::getInstance()->init();
    record();
}

// Lets go from the layer outward to the scene. The members themselves are destroyed after this
// body, so posted and _observer still exist if the teardown posts anything.
PlayFieldFixture::~PlayFieldFixture() {
    layer.reset();
    root.reset();
    scene.reset();
}

void PlayFieldFixture::writeStandIns() {
    const std::string package = readSource("content/ui/BlockNote.xml");
    writeResource("UI/BlockNote.xml", package);
    // The backslash before the last quote is there for C++, not for the pattern: a closing bracket
    // followed directly by a quote would end the raw string early.
    for (const std::string& picture : matches(package, R"(src="([^"]+\.png)\")"))
        writeResource(picture, "4x4");
    for (const std::string& effect : matches(package, R"(url="([^"]+\.plist)\")"))
        writeResource(effect, R"(<plist version="1.0"><dict><key>rate</key><real>0</real></dict></plist>)");
    for (const int skin : {101, 102}) {
        for (const char* code : {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "press_02", "press_04"})
            writeResource(engine::format("block/%d_block_%s.png", skin, code), "180x320");
        for (const char* code : {"press_01", "press_03"})
            writeResource(engine::format("block/%d_block_%s.png", skin, code), "180x180");
        for (int code = 1; code <= 6; ++code) {
            const char* size = code % 3 == 1 ? "180x320" : "360x320";
            writeResource(engine::format("block/%d_block_cross_0%d.png", skin, code), size);
            writeResource(engine::format("block/%d_block_cross_press_0%d.png", skin, code), size);
        }
    }
    for (const char* point :
         {"101_centerpoint_01", "101_centerpoint_02", "101_centerpoint_03", "101_centerpoint_04", "102_centerpoint_01"})
        writeResource(engine::format("block/%s.png", point), "96x96");
    writeResource("block/coin_block.png", "180x320");
    writeResource("block/wf_pic_1_mask.png", "120x120");
    for (const char* sound : {"sound/fail.mp3", "sound/coins.mp3", "mp3/tiny.mp3"})
        writeResource(sound, "mp3");
    writeResource("data/song_list.csv", "songID,listID,songName\nid,position,title\nint,int,text\n"
                                        "10001,1,Tiny,,1,1,20,0,0,1,0,tiny,tiny,tiny,120,1.0,0,0,10,\n");
}

// The handlers share posted, so the record keeps the order across different names. A name left out
// of this list is not recorded, and postsOf finds nothing for it.
void PlayFieldFixture::record() {
    _observer = engine::make<engine::Object>();
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    for (const char* name :
         {notifyChangeSongProgress, notifyChangeSongStar, notifyChangeSongLife, notifyChangeBlockJudge,
          notifyShowBlockAni, notifyChangeSongScore, notifyChangeSongWave, notifyChangeBlockCoins,
          notifyChangeBackground, notifyPauseAllGameAni, notifyShowReliveLayer, notifyReliveGameStart,
          notifyShowReliveProtect, notifyUpdateMatchGameInfo, notifyShowMatchEndding, notifyShowGameOver})
        notifications.observe(_observer, name, [this, name](engine::Object* payload) {
            posted.push_back({name, valuesOf(payload)});
            // As the game scenes do: hits raise the counter that makes the first ten perfect+.
            const auto* judged = dynamic_cast<CComob*>(payload);
            if (std::string(name) == notifyChangeBlockJudge && judged && judged->judge <= 2) {
                GameData& data = *GameData::getInstance();
                data.setCheckBlockNumber(data.getCheckBlockNumber() + 1);
            }
        });
}

std::string PlayFieldFixture::note(double beat, int column, const std::string& more) {
    return engine::format(R"({"beat":%s,"column":%d%s})", beatOf(beat).c_str(), column, more.c_str());
}

std::string PlayFieldFixture::hold(double beat, double endBeat, int column) {
    return note(beat, column, R"(,"endbeat":)" + beatOf(endBeat));
}

// Lengths add up in half beats and are halved when written. slide(4, 1, {{1, 0}, {2, 1}}) ends its
// segments at [0,240,480] and [1,240,480], while endbeat counts from the start of the chart: 4 +
// 1.5 gives [5,240,480].
std::string PlayFieldFixture::slide(double beat, int column, const std::vector<std::pair<double, int>>& segments) {
    // A segment's beat is where it ends, counted from the slide's start, in beats.
    std::string path;
    double halfBeats = 0;
    for (const auto& [length, x] : segments) {
        halfBeats += length;
        path += (path.empty() ? "" : ",") + engine::format(R"({"beat":%s,"x":%d})", beatOf(halfBeats / 2).c_str(), x);
    }
    return note(beat, column, R"(,"endbeat":)" + beatOf(beat + halfBeats / 2) + R"(,"seg":[)" + path + "]");
}

void PlayFieldFixture::loadChart(const std::vector<std::string>& notes) {
    std::string text = R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)";
    for (const std::string& each : notes)
        text += each + ",";
    // Each note above leaves a comma behind, which this closing element needs, so an empty list of
    // notes gives valid JSON too.
    writeResource("song/tiny.mc", text + R"({"beat":[999,0,1]}]})");
    ASSERT_TRUE(SongManger::getInstance()->loadSong(songID, 0));
    song = SongManger::getInstance()->getSong();
}

void PlayFieldFixture::startRun(int lives) {
    GameData& data = *GameData::getInstance();
    data.setPlaySongID(songID);
    data.setTryShopSkinID(101);
    data.setSongLife(lives);
    data.setSongStar(0);
    data.setSongScore(0);
    data.setSongComob(0);
    data.setGameBackGoundID(1);
    data.setIsReliveProtect(false);
    if (layer)
        layer->removeFromParent();
    // Cleared once the old layer is removed and before the new one is initialised, so whatever
    // handleInit, onStartGame and the lead-in post is kept for the test.
    posted.clear();
    layer = engine::make<FGUIBlockLayer>();
    layer->handleInit();
    root->addChild(layer, 8);
    layer->onStartGame();
    for (int frames = 0; frames < 300 && !layer->hasBegun(); ++frames)
        step(frame);
    ASSERT_TRUE(layer->hasBegun());
}

void PlayFieldFixture::stepTo(double seconds) {
    for (int frames = 0; seconds - playClock() > frame + 1e-9; ++frames) {
        // Fails at once when the run stops on the way; the limit below ends the loop if the clock
        // stands still while playing. To step on past the end of a run use stepFor, which does not
        // look at the layer.
        ASSERT_TRUE(layer->isPlaying()) << "the clock stands at " << playClock();
        ASSERT_LT(frames, 100000);
        step(frame);
    }
    if (seconds > playClock())
        step(seconds - playClock());
}

void PlayFieldFixture::stepFor(double seconds) {
    for (long frames = std::lround(seconds / frame); frames > 0; --frames)
        step(frame);
}

FGUIBlockNote* PlayFieldFixture::tileOf(int index) const {
    // Tiles are matched by the address of their note model, not by their place in getTiles. The
    // check on wanted keeps a tile without a model from matching a missing note.
    const SongNoteModel* wanted = song ? song->getSongNoteModel(index) : nullptr;
    for (const engine::Ref<FGUIBlockNote>& tile : layer->getTiles())
        if (wanted && tile->getSongNoteModel() == wanted)
            return tile.get();
    return nullptr;
}

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
// After a missing tile the caller goes on with a default point.
engine::Vec2 PlayFieldFixture::headOf(int index) const {
    const FGUIBlockNote* tile = tileOf(index);
    EXPECT_TRUE(tile) << "note " << index << " has no tile";
    return tile ? tile->headPoint() : engine::Vec2{};
}

void PlayFieldFixture::touchDown(int finger, engine::Vec2 point) {
    engine::Engine::instance().touchDown(finger, point);
}

void PlayFieldFixture::touchMove(int finger, engine::Vec2 point) {
    engine::Engine::instance().touchMove(finger, point);
}

void PlayFieldFixture::touchUp(int finger, engine::Vec2 point) {
    engine::Engine::instance().touchUp(finger, point);
}

// The head is read once, so the release falls on the same point even if the press moves or removes
// the tile. No step comes between the two.
void PlayFieldFixture::tap(int index) {
    const engine::Vec2 head = headOf(index);
    touchDown(1, head);
    touchUp(1, head);
}

std::vector<PlayFieldFixture::Posted> PlayFieldFixture::postsOf(const std::string& name) const {
    std::vector<Posted> found;
    for (const Posted& each : posted)
        if (each.name == name)
            found.push_back(each);
    return found;
}

std::vector<int> PlayFieldFixture::judges() const {
    std::vector<int> found;
    for (const Posted& each : postsOf(notifyChangeBlockJudge))
        found.push_back(static_cast<int>(each.values.at(0)));
    return found;
}

int PlayFieldFixture::score() const {
    return GameData::getInstance()->getSongScore();
}
