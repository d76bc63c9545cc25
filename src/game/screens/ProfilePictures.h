#pragma once

#include <string>

/// The pictures of a player's profile, wherever a profile is shown: the top bar, the leaderboards, the PK lobby, the
/// profile editor and the settings. Each answers a URL for a loader; an empty one shows nothing.
class ProfilePictures {
public:
    /// "cover/%d.png" of the avatar; avatar 0 shows the cover of the tutorial song, and nothing without its record.
    static std::string avatar(int avatarID);
    /// The player's own avatar. While it is still 0, the tutorial song's cover becomes the stored avatar.
    static std::string playerAvatar();
    /// "frame/ph_pic_%d.png"; frame 0 is the starting frame, which has a picture too.
    static std::string frame(int frameID);
    /// "banner/pf_banner_%d.png"; banner 0 is no banner.
    static std::string banner(int bannerID);
    /// "country/%s.png" of a code that has a flag. "0" and "Aearth" stand for no particular country, and so does a
    /// code without a flag or with anything but letters, digits, "-" and "_": they show "country/Aearth.jpg".
    static std::string flag(const std::string& countryCode);
};
