/*
 * Turns the avatar, frame, banner and country values of a profile into picture paths, with 0 as
 * the special case for avatars and banners. An avatar of 0 falls back to the cover of the tutorial
 * song, or to an empty string when the catalogue lacks that song.
 */
#include "game/screens/home/ProfilePictures.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/SongPictures.h"

#include "engine/Log.h"

namespace {

/// The tutorial song, whose cover is the avatar of a player who has not chosen one.
constexpr int tutorialSongID = 19002;

/// 0 when the catalogue has no tutorial song.
int tutorialCover() {
    const SongRecordModel* record = SongRecordManager::getInstance()->getRecord(tutorialSongID);
    return record ? record->getCoverID() : 0;
}

} // namespace

std::string ProfilePictures::avatar(int avatarID) {
    if (avatarID != 0)
        return coverUrl(avatarID);
    const int coverID = tutorialCover();
    return coverID != 0 ? coverUrl(coverID) : std::string();
}

// Reading the avatar can write to the profile: a stored 0 is replaced by the tutorial cover first,
// so later calls find a real number.
std::string ProfilePictures::playerAvatar() {
    GameData* data = GameData::getInstance();
    if (data->getPlayerProFileID() == 0)
        if (const int coverID = tutorialCover(); coverID != 0)
            data->setPlayerProFileID(coverID);
    return avatar(data->getPlayerProFileID());
}

std::string ProfilePictures::frame(int frameID) {
    return engine::format("frame/ph_pic_%d.png", frameID);
}

std::string ProfilePictures::banner(int bannerID) {
    return bannerID == 0 ? std::string() : engine::format("banner/pf_banner_%d.png", bannerID);
}

std::string ProfilePictures::flag(const std::string& countryCode) {
    // The fallback picture is a .jpg, while the flags are .png, so it can't go through the common
    // path below.
    if (countryCode == "0" || countryCode == "Aearth")
        return "country/Aearth.jpg";
    return "country/" + countryCode + ".png";
}
