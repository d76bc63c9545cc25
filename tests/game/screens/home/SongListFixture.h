#pragma once

#include "game/data/GameData.h"
#include "game/data/SongWaveManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/HostSettings.h"
#include "game/platform/JavaExports.h"

#include "engine/Engine.h"

#include "gameplay/GameplayFixture.h"

#include <string>
#include <variant>
#include <vector>

namespace songlist {

/// A row of the song table with the columns that the song list shows.
struct Song {
    int id = 0;
    std::string name = "Song";
    int cover = 1;
    int type = 1;
    int unlockType = 0;
    int price = 0;
    int tag = 0;
    /// The preview comes with the game; otherwise it must be downloaded first.
    bool packagedPreview = true;
    std::string event;
    int hardState = 2;
};

/// Title and star-task rows of a level, then the level's songs.
inline std::vector<Song> level(int number, std::vector<Song> songs) {
    std::vector<Song> rows{{.id = 20000 + number, .name = "Level"}, {.id = 40000 + number, .name = "Stars"}};
    rows.insert(rows.end(), songs.begin(), songs.end());
    return rows;
}

/// Three levels: free songs, a song for coins, one for diamonds, one of the battle-pass event, a hot and a new
/// song, piano songs and others; the tutorial comes after the first song of the catalogue.
inline std::vector<Song> catalogue() {
    std::vector<Song> rows = level(
        1, {{.id = 10001, .name = "Sunrise", .cover = 1, .type = 1, .tag = 1},
            {.id = 19002, .name = "Lullaby", .cover = 5, .type = 1},
            {.id = 10002,
             .name = "Moonlight",
             .cover = 2,
             .type = 3,
             .unlockType = 2,
             .price = 500,
             .tag = 2,
             .packagedPreview = false},
            {.id = 10003, .name = "Waves", .cover = 3, .type = 2, .unlockType = 1, .price = 10},
            {.id = 12071, .name = "Cup", .cover = 71, .type = 3, .unlockType = 1, .price = 20, .event = "football"}});
    std::vector<Song> second;
    for (int id = 10004; id <= 10010; ++id)
        second.push_back({.id = id, .name = "Filler " + std::to_string(id), .cover = 4, .type = 3});
    for (const std::vector<Song>& more : {level(2, second), level(3, {{.id = 10011, .name = "Finale", .cover = 6}})})
        rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

/// The test's chart and audio of a song are named apart from the game's own songs, which are there too.
inline std::string fileName(int songID) {
    return "t" + std::to_string(songID);
}

inline std::string songTable(const std::vector<Song>& rows) {
    std::string text = "songID,listID,songName\nid,position,title\nint,int,text\n";
    for (const Song& row : rows) {
        if (row.id / 10000 != 1) {
            text += std::to_string(row.id) + ",1," + row.name + ",,,,,,,,,,,,,,,,,\n";
            continue;
        }
        const std::string id = fileName(row.id);
        text += engine::format("%d,1,%s,Composer %d,%d,%d,20,%d,%d,%d,%d,%s,%s,%s_listen,120.6,1.0,0,0,72,%s\n", row.id,
                               row.name.c_str(), row.id, row.cover, row.type, row.unlockType, row.price, row.hardState,
                               row.tag, id.c_str(), id.c_str(), id.c_str(), row.event.c_str());
    }
    return text;
}

/// How the host ends a rewarded video: watched, closed early, or never there, so that the request times out.
enum class Video { Watched, Cancelled, Missing };

/// The game's built resources under the test's own song and token-box tables, with a running scene of the given
/// design size.
class SongListFixture : public GameplayFixture {
protected:
    explicit SongListFixture(engine::Size design = {720, 1280}) {
        HostSettings::current().songHost = "https://songs.example.invalid";
        writeCatalogue(catalogue());
        writeResource("data/musicbox.csv", "ID,rateNum,rewardType,finishNum\nid,weight,chest,tokens\n"
                                           "1,50,2,500\n2,50,3,800\n");
        engine::Engine::instance().setDesignResolution(design);
        openScene();
    }

    ~SongListFixture() override {
        stopEngine();
        HostSettings::current() = {};
    }

    void writeCatalogue(const std::vector<Song>& rows) {
        writeResource("data/song_list.csv", songTable(rows));
        for (const Song& row : rows)
            if (row.id / 10000 == 1 && row.packagedPreview)
                writeResource("mp3/" + fileName(row.id) + "_listen.mp3", "preview");
    }

    /// The catalogue, its records and the token box, as the start-up reads them; once.
    void initSongs() {
        if (_songsRead)
            return;
        _songsRead = true;
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
        SongWaveManger::getInstance()->init();
    }

    /// A touch on the object's middle, which must be shown and be what the touch reaches, or lie inside it. The
    /// design may be larger than the frame. Given a reference, `tap` touches the middle whatever is there to get it.
    void tap(const ui::Object* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(isShown(*object)) << object->getName() << " is hidden";
        const engine::Vec2 centre = centreOf(*object);
        bool reached = false;
        for (const engine::Node* node = root->hitTest(root->toLocal(centre)); node; node = node->getParent())
            reached |= node == object;
        ASSERT_TRUE(reached) << object->getName() << " does not get the touch at its centre";
        engine::Engine& engine = engine::Engine::instance();
        const engine::Vec2 pixels = engine.designToPixels().apply(centre);
        engine.touchDown(1, pixels);
        step(frame);
        engine.touchUp(1, pixels);
        step(frame);
    }
    using GameplayFixture::tap;

    static bool isShown(const engine::Node& node) {
        for (const engine::Node* each = &node; each; each = each->getParent())
            if (!each->isVisible())
                return false;
        return true;
    }

    /// Ends a video shown with `answer`, and waits for the game's answer to arrive.
    void finishVideo(Video answer) {
        if (answer == Video::Watched)
            Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
        else if (answer == Video::Cancelled)
            Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr);
        wait(answer == Video::Missing ? 5.5 : 0.6);
    }

    /// The placements of the rewarded videos shown, in order.
    std::vector<std::string> videoPlacements() const {
        std::vector<std::string> placements;
        for (const engine::JavaCall& call : java.calls)
            if (call.method == "showRewardedAd" && !call.arguments.empty())
                if (const auto* text = std::get_if<std::string>(&call.arguments.front()))
                    placements.push_back(*text);
        return placements;
    }

    /// The effects played, each from its folder "sound/" on.
    std::vector<std::string> effects() const {
        std::vector<std::string> played;
        for (const std::string& path : speaker.effects)
            played.push_back(path.substr(path.rfind("sound/")));
        return played;
    }

    GameData& player() { return *GameData::getInstance(); }
    SongRecordModel& record(int songID) { return *SongRecordManager::getInstance()->getRecord(songID); }

private:
    bool _songsRead = false;
};

} // namespace songlist
