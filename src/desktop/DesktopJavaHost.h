#pragma once

#include "desktop/LocalPlayerService.h"

#include "engine/Object.h"
#include "engine/devices/JavaHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace desktop {

class VideoCard;

/// How the stand-in answers a rewarded video.
enum class VideoAnswer {
    /// Shows a card of three seconds, which the player may close early.
    Card,
    /// Watched to the end, without a card.
    Watched,
    /// Closed before the end, without a card.
    Cancelled,
    /// No video ever loads.
    None,
};

/// Stands in for the phone's Java host, so that the whole game runs on this computer with no account, server or
/// internet. It answers the static calls at once; what the Java side would report later through the library's
/// entry points, it reports from the engine's scheduler on a later step, never inside the call.
///
/// The device is this computer. An alert is a toast, a page opens in the browser, and deleting the data deletes
/// it. A rewarded video is a card that says what it stands in for; there are no banners or interstitials. The
/// player service issues an id, keeps the uploaded records in the data folder and answers the boards from them.
class DesktopJavaHost : public engine::JavaHost {
public:
    struct Setup {
        /// Where the player service keeps its records.
        std::filesystem::path dataFolder;
        /// Deletes the saved data, spare copy included; false, having said why, when it could not.
        std::function<bool()> eraseData;
        /// In MiB.
        std::function<int64_t()> freeMemory;
        /// The audio output delay in milliseconds.
        std::function<int()> audioDelay;
        bool timeZoneInUsa = false;
        /// Opens a page in the browser; without it pages are not opened.
        std::function<void(const std::string& url)> openPage;
        VideoAnswer videos = VideoAnswer::Card;
        /// Of the device and player ids.
        uint32_t seed = 0;
    };

    /// The name of the toast on the UI root, and the sorting orders of the toast and the card: in front of the
    /// game's popups, its blocker and its overlays, and the toast in front of the card.
    static constexpr char toastName[] = "AlertToast";
    static constexpr char cardName[] = "VideoCard";
    static constexpr int cardOrder = 10001;
    static constexpr int toastOrder = 10002;

    explicit DesktopJavaHost(Setup setup);
    ~DesktopJavaHost() override;

    /// A method that the phone's host does not have is logged, and gives the zero value, as there.
    engine::JavaValue callStatic(const engine::JavaCall& call) override;

    /// How rewarded videos are answered from now on.
    void setVideoAnswer(VideoAnswer answer) { _setup.videos = answer; }
    /// The reply to every leaderboard request from now on, in place of the player service's; none gives the
    /// service back.
    void setBoardReply(std::optional<std::string> reply) { _boardReply = std::move(reply); }
    /// How many seconds after a leaderboard request its reply comes from now on; at the next step at first.
    void setBoardDelay(float seconds) { _boardDelay = seconds; }
    /// Reports that the network came or went, and answers the network query so from now on.
    void setNetworkAvailable(bool available);
    bool isNetworkAvailable() const { return _networkAvailable; }

private:
    using Arguments = std::vector<engine::JavaValue>;
    using Method = engine::JavaValue (DesktopJavaHost::*)(const Arguments&);

    /// Runs `report` from the engine's scheduler `delay` seconds from now, at the earliest on the next step.
    void later(std::function<void()> report, float delay = 0);

    engine::JavaValue nothing(const Arguments&) { return {}; }
    engine::JavaValue no(const Arguments&) { return false; }
    engine::JavaValue yes(const Arguments&) { return true; }
    engine::JavaValue memoryFree(const Arguments&);
    engine::JavaValue alert(const Arguments& arguments);
    engine::JavaValue openWebUrl(const Arguments& arguments);
    engine::JavaValue audioDelay(const Arguments&);
    engine::JavaValue deviceId(const Arguments&);
    engine::JavaValue deleteUserDefault(const Arguments&);
    engine::JavaValue networkConnected(const Arguments&) { return _networkAvailable; }
    engine::JavaValue timeZoneInUsa(const Arguments&) { return _setup.timeZoneInUsa; }
    engine::JavaValue showFullAd(const Arguments&);
    engine::JavaValue requestRewardedAds(const Arguments&);
    engine::JavaValue rewardedAdLoaded(const Arguments&);
    engine::JavaValue showRewardedAd(const Arguments&);
    engine::JavaValue connectPlayer(const Arguments& arguments);
    engine::JavaValue uploadRecord(const Arguments& arguments);
    engine::JavaValue leaderboard(const Arguments& arguments);

    void showToast(const std::string& text);
    void playCard();
    /// The card's video ends, watched to its end or not.
    void endCard(bool watched);
    void reportVideo(bool watched);
    std::string randomHex(int digits);

    Setup _setup;
    /// The owner of the reports and of the card's countdown.
    engine::Ref<engine::Object> _owner;
    unsigned _reports = 0;
    std::mt19937_64 _random;
    std::string _deviceId;
    LocalPlayerService _service;
    std::optional<std::string> _boardReply;
    float _boardDelay = 0;
    bool _networkAvailable = true;
    bool _videoLoaded = false;
    bool _cardPlaying = false;
    float _cardLeft = 0;
    engine::WeakRef<VideoCard> _card;
};

} // namespace desktop
