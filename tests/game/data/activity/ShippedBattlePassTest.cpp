/*
 * Checks the battle-pass table among the built resources against the tables that it refers to:
 * profile items, skins and the song catalogues. The fixture loads the levels once, turns the free
 * and premium columns of each row into the same Track form, and collects the offered tracks with
 * their level. The first test checks each level and its rewards, the second compares the song
 * rewards with the catalogue for each region and language. A failure here usually means that two
 * data tables disagree, so the message names the level or the id.
 */
#include "game/data/GameData.h"
#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"

#include "ShippedResources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

/// One track of a level, whichever it is.
struct Track {
    // freeTrack() and premiumTrack() fill these fields by position, so their order matters: two
    // swapped int fields would still compile and mix up the rewards.
    bool offered = false;
    int gold = 0, diamond = 0, cover = 0, frame = 0, banner = 0, song = 0, skin = 0, box = 0;
    std::string name, file;

    /// The kinds of reward that the track pays: coins and diamonds count as one, money.
    int kinds() const {
        // Each comparison adds 0 or 1. A box is left out because it is a form in which money is
        // paid: a chest with 200 coins and 3 diamonds is one kind.
        return (gold > 0 || diamond > 0) + (cover > 0) + (frame > 0) + (banner > 0) + (song > 0) + (skin > 0);
    }
    bool isEmpty() const { return kinds() == 0 && box == 0 && name.empty() && file.empty(); }
};

// Type 0 is a premium-only row, so the free track is offered by the other types.
Track freeTrack(const VAReward& row) {
    return {row.getType() != 0, row.getGold(),     row.getDiamond(), row.getCoverId(),
            row.getFrameId(),   row.getBannerId(), row.getSongId(),  row.getSkinId(),
            row.getBoxId(),     row.getName(),     row.getFile()};
}

// Type 2 is a free-only row; type 1 passes both conditions and offers both tracks.
Track premiumTrack(const VAReward& row) {
    return {row.getType() != 2,  row.getGoldPro(),     row.getDiamondPro(), row.getCoverProId(),
            row.getFrameProId(), row.getBannerProId(), row.getSongProId(),  row.getSkinProId(),
            row.getBoxProId(),   row.getNamePro(),     row.getFilePro()};
}

/// The battle pass of the built resources, read as the game reads it, beside the tables that it names.
class ShippedBattlePassTest : public ShippedResources {
protected:
    ShippedBattlePassTest() {
        ActivityManager::getInstance()->init();
        for (int position = 0; position < activity().getActivityCount(); ++position) {
            const VAReward& row = *activity().getActivityReward(position);
            for (const Track& track : {freeTrack(row), premiumTrack(row)})
                if (track.offered)
                    tracks.emplace_back(row.getLevel(), track);
        }
    }

    static ActivityManager& activity() { return *ActivityManager::getInstance(); }

    static bool isPicture(const std::string& path) {
        // The opening bytes decide, not the file's extension, so a file of another kind renamed to
        // .png fails, as does a missing one.
        const std::optional<std::string> bytes = engine::Engine::instance().files().read(path);
        return bytes && (bytes->starts_with("\x89PNG\r\n\x1a\n") || bytes->starts_with("\xFF\xD8\xFF"));
    }

    /// Song covers, which avatars and song rewards show, come with the songs.
    static bool isDrawnWithTheSongs(const std::string& path) { return path.starts_with("cover/"); }

    struct Song {
        std::string cover;
        bool locked = false;
    };

    /// The songs that the catalogue tags as battle-pass songs, by id.
    static std::map<int, Song> footballSongs() {
        // init() runs on each call because the catalogue depends on the player's region and
        // language, which the caller sets beforehand.
        SongManger& catalogue = *SongManger::getInstance();
        catalogue.init();
        std::map<int, Song> found;
        for (int index = 0; index < catalogue.getSongCount(); ++index) {
            const SongModel& song = *catalogue.getSongList()[index];
            if (song.getActivityTag() == "football")
                found[song.getSongID()] = {engine::format("cover/%d.png", song.getCoverID()),
                                           song.getUnlockType() != 0};
        }
        return found;
    }

    /// Each offered track with its level.
    std::vector<std::pair<int, Track>> tracks;
};

TEST_F(ShippedBattlePassTest, ThirtyLevelsThatRiseAndPayOneRealThingATrack) {
    ASSERT_EQ(activity().getActivityCount(), 30);
    int highlighted = 0;
    for (int position = 0; position < 30; ++position) {
        const VAReward& row = *activity().getActivityReward(position);
        SCOPED_TRACE(row.getLevel());
        // Screens take Index - 1 as the row's position, and the level walk's level as a count of rows.
        EXPECT_EQ(row.getIndex(), position + 1);
        EXPECT_EQ(row.getLevel(), position + 1);
        // Numbers may repeat from level to level but not fall, and the first must be at least 1,
        // so no level is complete at 0 points.
        EXPECT_GE(row.getNumber(), position ? activity().getActivityReward(position - 1)->getNumber() : 1);
        EXPECT_TRUE(row.getType() >= 0 && row.getType() <= 2);
        highlighted += row.getSpecial() != 0;
        // This works in both directions: an offered track must hold something, and one that is not
        // offered must be blank in all its columns, name and picture included.
        for (const Track& track : {freeTrack(row), premiumTrack(row)})
            EXPECT_EQ(track.offered, !track.isEmpty()) << "a track pays exactly when the row offers it";
    }
    EXPECT_GE(highlighted, 2) << "the special button jumps between highlighted levels";

    PersonManger& persons = *PersonManger::getInstance();
    persons.init();
    SkinManger& skins = *SkinManger::getInstance();
    skins.init();
    // A multiset keeps duplicates, so an item paid on two levels makes the comparison at the end
    // fail.
    std::multiset<int> paidItems;
    for (const auto& [level, track] : tracks) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", " << track.name);
        // The popup grants the first kind that it finds, so a track holds one.
        ASSERT_EQ(track.kinds(), 1);
        EXPECT_FALSE(track.name.empty());
        std::string icon;
        // The chest goes first because a boxed reward also has coins or diamonds. Coins and
        // diamonds together without a chest have no picture of their own, so the expected path
        // stays empty.
        if (track.box)
            icon = "ui/common/chest.png";
        else if (track.gold > 0)
            icon = track.diamond > 0 ? "" : "ui/common/coin.png";
        else if (track.diamond > 0)
            icon = "ui/common/diamond.png";
        EXPECT_TRUE(!track.box || track.gold > 0 || track.diamond > 0) << "a chest pays coins or diamonds";
        // The track holds exactly one kind, so at most one of the three is set. That is why
        // comparing the item with the cover and then the frame is enough to tell which it is.
        for (int item : {track.cover, track.frame, track.banner}) {
            if (item == 0)
                continue;
            paidItems.insert(item);
            const PersonModel* person = nullptr;
            for (int index = 0; index < persons.getPersonCount(); ++index)
                if (persons.getPersonByIndex(index)->getID() == item)
                    person = persons.getPersonByIndex(index);
            ASSERT_NE(person, nullptr) << "profile item " << item;
            EXPECT_NE(person->getUnLockType(), 0) << "an item owned from the start is no reward";
            // The number has to match the item's own type, so a frame listed in a cover column
            // fails. It also decides which id and folder make up the expected picture.
            const int kind = item == track.cover ? 1 : item == track.frame ? 2 : 3;
            EXPECT_EQ(person->getPersonType(), kind);
            icon = kind == 1   ? engine::format("cover/%d.png", person->getProfileID())
                   : kind == 2 ? engine::format("frame/ph_pic_%d.png", person->getFrameID())
                               : engine::format("banner/pf_banner_%d.png", person->getBannerID());
        }
        if (track.skin) {
            ASSERT_NE(skins.getSkinByID(track.skin), nullptr) << "skin " << track.skin;
            EXPECT_FALSE(skins.getSkinByID(track.skin)->isUsable()) << "a free skin is no reward";
            icon = engine::format("shop/%d_block_shop_01.png", track.skin);
        }
        // Only the folder is checked here; the next test compares the exact cover with the
        // catalogues.
        if (track.song) {
            EXPECT_TRUE(track.file.starts_with("cover/")) << "a song shows its cover";
        } else {
            EXPECT_EQ(track.file, icon);
        }
        // Pictures under cover/ are left to the next test, which looks at them once a catalogue
        // has battle-pass songs.
        if (!isDrawnWithTheSongs(track.file)) {
            EXPECT_TRUE(isPicture(track.file)) << track.file;
        }
    }

    // Comparing both ways finds an item that can be won but is paid nowhere, as well as one paid
    // twice.
    std::multiset<int> wonItems;
    for (int index = 0; index < persons.getPersonCount(); ++index)
        if (persons.getPersonByIndex(index)->getUnLockType() != 0)
            wonItems.insert(persons.getPersonByIndex(index)->getID());
    EXPECT_EQ(paidItems, wonItems) << "every profile item to be won is paid once";
}

TEST_F(ShippedBattlePassTest, SongRewardsAreTheCataloguesBattlePassSongs) {
    std::set<int> paidSongs;
    std::map<int, std::string> icons;
    for (const auto& [level, track] : tracks)
        if (track.song) {
            EXPECT_TRUE(paidSongs.insert(track.song).second) << "song " << track.song << " is paid twice";
            icons[track.song] = track.file;
        }
    EXPECT_TRUE(paidSongs.contains(12072)) << "the song that the battle pass previews";

    // Every catalogue that a player can get: the default, each language's and the one of the USA.
    GameData& player = *GameData::getInstance();
    player.setIsFirstTimeZoneInUSA(true);
    // Each pair is the USA flag and the language. The first two are the default catalogue and that
    // of the USA.
    std::vector<std::pair<bool, std::string>> catalogues = {{false, ""}, {true, ""}};
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_RESOURCES) / "data")) {
        const std::string name = entry.path().filename().string();
        // The prefix has 10 characters and ".csv" has 4, which makes 14: "song_list_de.csv" has
        // 16, so 2 remain and give "de". The USA file is left out because the flag above selects
        // it, not a language.
        if (name.starts_with("song_list_") && name != "song_list_us.csv")
            catalogues.emplace_back(false, name.substr(10, name.size() - 14));
    }
    std::vector<std::pair<std::string, std::map<int, Song>>> found;
    for (const auto& [usa, language] : catalogues) {
        // Both settings have to be in place before footballSongs() reads the catalogue again.
        player.setIsTimeZoneInUSA(usa);
        player.setFirstLanguage(language);
        found.emplace_back(usa ? "us" : language, footballSongs());
    }
    // The test is skipped only if no catalogue at all has such a song. Once one has them, a
    // catalogue without them fails below.
    if (std::ranges::all_of(found, [](const auto& catalogue) { return catalogue.second.empty(); }))
        GTEST_SKIP() << "the catalogue holds no battle-pass song yet";

    for (const auto& [catalogue, songs] : found) {
        SCOPED_TRACE("catalogue " + catalogue);
        std::set<int> ids;
        for (const auto& [id, song] : songs) {
            ids.insert(id);
            // For a song that the pass does not pay, the lookup yields an empty path, so it shows
            // up as a mismatch here.
            EXPECT_EQ(icons[id], song.cover) << "song " << id;
            EXPECT_TRUE(song.locked) << "song " << id << " is earned, so it starts locked";
        }
        // Set equality catches a paid song that this catalogue lacks and a tagged song that no
        // level pays.
        EXPECT_EQ(ids, paidSongs) << "the battle-pass songs are exactly the songs that it pays";
    }
    // By now the catalogues have battle-pass songs, so the covers, those of avatars included, must
    // be there as real pictures.
    for (const auto& [level, track] : tracks) {
        if (isDrawnWithTheSongs(track.file)) {
            EXPECT_TRUE(isPicture(track.file)) << "level " << level << ": " << track.file;
        }
    }
}

} // namespace
