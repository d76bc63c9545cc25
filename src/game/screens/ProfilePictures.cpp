#include "game/screens/ProfilePictures.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/SongPictures.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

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
    // Codes come from other players too and become a file name, so only a plain code may name a flag.
    const bool plain = !countryCode.empty() && std::ranges::all_of(countryCode, [](unsigned char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') ||
               (letter >= '0' && letter <= '9') || letter == '-' || letter == '_';
    });
    if (plain && countryCode != "0" && countryCode != "Aearth") {
        std::string picture = "country/" + countryCode + ".png";
        if (engine::Engine::instance().files().exists(picture))
            return picture;
    }
    return "country/Aearth.jpg";
}
