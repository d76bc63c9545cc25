/*
 * Looks up each static Java call in a table and runs the member function found there. What a call
 * has to report afterwards goes through `later`, which queues it on the engine's scheduler under
 * one owner object, so that the destructor can cancel everything at once. A rewarded video passes
 * through `showRewardedAd`, `playCard`, `endCard` and `reportVideo`, with `_cardPlaying` making
 * sure that a card ends once. The device id and the player service draw from the same random
 * generator.
 */
#include "desktop/DesktopJavaHost.h"

#include "desktop/AlertToast.h"
#include "desktop/VideoCard.h"

#include "game/platform/JavaExports.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "ui/Root.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <unordered_map>

namespace desktop {
namespace {

constexpr char recordsFile[] = "player-service.json";
constexpr char cardCountdown[] = "videoCard";

// Throws when the argument is missing or is no string. The result refers into the argument list,
// so whatever runs later must capture a copy.
const std::string& text(const std::vector<engine::JavaValue>& arguments, size_t index) {
    return std::get<std::string>(arguments.at(index));
}

} // namespace

// Members are set up in the order of their declaration: `_setup` comes first because the others
// read it, and `_random` precedes `_service`, whose callback draws from it.
DesktopJavaHost::DesktopJavaHost(Setup setup)
    : _setup(std::move(setup)), _owner(engine::make<engine::Object>()), _random(_setup.seed),
      _service(_setup.dataFolder / recordsFile, [this] { return randomHex(24); }) {}

DesktopJavaHost::~DesktopJavaHost() {
    // Queued reports and the countdown may hold `this`, so they must not outlive the host. Once
    // the engine has stopped there is no scheduler to ask.
    if (engine::Engine::isStarted())
        engine::Engine::instance().scheduler().unscheduleAll(_owner.get());
}

engine::JavaValue DesktopJavaHost::callStatic(const engine::JavaCall& call) {
    // By class, method and signature, as the virtual machine finds them.
    static const std::unordered_map<std::string, Method> methods = {
        {"com/velmora/game/DeviceLibrary.init()V", &DesktopJavaHost::nothing},
        {"com/velmora/game/DeviceLibrary.getMemoryFree()J", &DesktopJavaHost::memoryFree},
        {"com/velmora/game/FunctionLibrary.doShake(I)V", &DesktopJavaHost::nothing},
        {"com/velmora/game/FunctionLibrary.alert(Ljava/lang/String;)V", &DesktopJavaHost::alert},
        {"com/velmora/game/FunctionLibrary.openWebUrl(Ljava/lang/String;)V", &DesktopJavaHost::openWebUrl},
        {"com/velmora/game/FunctionLibrary.getDeviceModelDelayTime()I", &DesktopJavaHost::audioDelay},
        {"com/velmora/game/FunctionLibrary.getDeviceModelStartTime()I", &DesktopJavaHost::audioDelay},
        {"com/velmora/game/FunctionLibrary.getThinkingDeviceId()Ljava/lang/String;", &DesktopJavaHost::deviceId},
        {"com/velmora/game/FunctionLibrary.deleteUserDefault()V", &DesktopJavaHost::deleteUserDefault},
        {"com/velmora/game/FunctionLibrary.isNetworkConnect()Z", &DesktopJavaHost::networkConnected},
        // No banners and no interstitials on the desktop.
        {"com/velmora/game/FunctionLibrary.isExcludedDevice()Z", &DesktopJavaHost::yes},
        {"com/velmora/game/FunctionLibrary.isTimeZoneInUSA()Z", &DesktopJavaHost::timeZoneInUsa},
        {"com/velmora/game/AdmobLibrary.initializeMobileAdsUIThread(Z)V", &DesktopJavaHost::nothing},
        {"com/velmora/game/AdmobLibrary.requestBannerAds()V", &DesktopJavaHost::nothing},
        {"com/velmora/game/AdmobLibrary.setBannerVisible(Z)V", &DesktopJavaHost::nothing},
        {"com/velmora/game/AdmobLibrary.requestFullAds()V", &DesktopJavaHost::nothing},
        {"com/velmora/game/AdmobLibrary.isFullAdLoaded()Z", &DesktopJavaHost::no},
        {"com/velmora/game/AdmobLibrary.doShowFullAd()V", &DesktopJavaHost::showFullAd},
        {"com/velmora/game/AdmobLibrary.requestRewardedAds()V", &DesktopJavaHost::requestRewardedAds},
        {"com/velmora/game/AdmobLibrary.isRewardedAdLoaded()Z", &DesktopJavaHost::rewardedAdLoaded},
        {"com/velmora/game/AdmobLibrary.showRewardedAd(Ljava/lang/String;)V", &DesktopJavaHost::showRewardedAd},
        {"com/velmora/game/OrvellaClientLibrary.initData(Ljava/lang/String;)V", &DesktopJavaHost::connectPlayer},
        {"com/velmora/game/OrvellaClientLibrary.saveOrvellaPlayerInfo(Ljava/lang/String;)V",
         &DesktopJavaHost::uploadRecord},
        {"com/velmora/game/OrvellaClientLibrary.getLeaderboard(Ljava/lang/String;Ljava/lang/String;)V",
         &DesktopJavaHost::leaderboard},
    };
    // The signature is part of the key, as in "com/velmora/game/DeviceLibrary.getMemoryFree()J",
    // so the same name with other parameters or another result is not found.
    const std::string key = call.className + "." + call.method + call.signature();
    const auto found = methods.find(key);
    if (found == methods.end()) {
        engine::log::error("The Java method " + key + " is missing from the desktop's host");
        return call.zero;
    }
    return (this->*found->second)(call.arguments);
}

void DesktopJavaHost::later(std::function<void()> report, float delay) {
    // Without a running engine the report is dropped, not kept for a later start.
    if (!engine::Engine::isStarted())
        return;
    // A key of its own for each report, so that none replaces another; all end with the engine's scheduler.
    engine::Engine::instance().scheduler().scheduleOnce(
        _owner.get(), "report" + std::to_string(++_reports), [report = std::move(report)](float) { report(); }, delay);
}

void DesktopJavaHost::setNetworkAvailable(bool available) {
    // The query answers with the new state at once, before the report has reached the game.
    _networkAvailable = available;
    later([available] {
        Java_com_velmora_game_MyConnectivityManager_onNetworkAvailableChanged(nullptr, nullptr,
                                                                              available ? JNI_TRUE : JNI_FALSE);
    });
}

engine::JavaValue DesktopJavaHost::memoryFree(const Arguments&) {
    // Both branches give 64 bits, to match the J in the method's signature; the audio delay is 32
    // bits for its I.
    return _setup.freeMemory ? _setup.freeMemory() : int64_t{0};
}

engine::JavaValue DesktopJavaHost::audioDelay(const Arguments&) {
    return int32_t{_setup.audioDelay ? _setup.audioDelay() : 0};
}

engine::JavaValue DesktopJavaHost::alert(const Arguments& arguments) {
    later([this, message = text(arguments, 0)] { showToast(message); });
    return {};
}

void DesktopJavaHost::showToast(const std::string& message) {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    // At most one toast is up: a new message replaces the earlier one instead of queueing behind
    // it.
    if (engine::Node* earlier = root->getChildByName(toastName))
        earlier->removeFromParent();
    if (auto toast = AlertToast::create(root->getWidth(), message)) {
        toast->setName(toastName);
        root->addChild(toast, toastOrder);
    }
}

engine::JavaValue DesktopJavaHost::openWebUrl(const Arguments& arguments) {
    if (_setup.openPage)
        _setup.openPage(text(arguments, 0));
    return {};
}

engine::JavaValue DesktopJavaHost::deviceId(const Arguments&) {
    // Made at the first request and then kept for the life of this host. The same seed with the
    // same order of draws gives the same id.
    if (_deviceId.empty()) {
        // As a version 4 UUID.
        std::string hex = randomHex(32);
        // Digit 12 opens the third group and holds the version; digit 16 opens the fourth and
        // holds the variant, which must be 8, 9, a or b. The cuts below give groups of 8, 4, 4, 4
        // and 12 digits.
        hex[12] = '4';
        hex[16] = "89ab"[std::uniform_int_distribution<int>(0, 3)(_random)];
        _deviceId = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
                    "-" + hex.substr(20);
    }
    return _deviceId;
}

engine::JavaValue DesktopJavaHost::deleteUserDefault(const Arguments&) {
    // At once: the game asks to end right after, and nothing may come back.
    if (_setup.eraseData)
        _setup.eraseData();
    _service.erase();
    return {};
}

engine::JavaValue DesktopJavaHost::showFullAd(const Arguments&) {
    // The game asks for none, this device being excluded; should it, the close it waits for comes all the same.
    later([] { Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(nullptr, nullptr); });
    return {};
}

engine::JavaValue DesktopJavaHost::requestRewardedAds(const Arguments&) {
    if (_setup.videos == VideoAnswer::None)
        return {};
    later([this] {
        // Set together with the report, so that a query made before it still says that nothing is
        // loaded.
        _videoLoaded = true;
        Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(nullptr, nullptr, 0);
    });
    return {};
}

engine::JavaValue DesktopJavaHost::rewardedAdLoaded(const Arguments&) {
    // The answer can be switched to None after a video has loaded, hence the second test.
    return _videoLoaded && _setup.videos != VideoAnswer::None;
}

engine::JavaValue DesktopJavaHost::showRewardedAd(const Arguments&) {
    // One load serves one showing; the game has to request the next video.
    _videoLoaded = false;
    switch (_setup.videos) {
    case VideoAnswer::Card: later([this] { playCard(); }); break;
    case VideoAnswer::Watched: reportVideo(true); break;
    case VideoAnswer::Cancelled:
    case VideoAnswer::None: reportVideo(false); break;
    }
    return {};
}

void DesktopJavaHost::playCard() {
    // A card that is still up ends as cancelled first, so that its showing gets a report as well.
    if (_cardPlaying)
        endCard(false);
    _cardPlaying = true;
    _cardLeft = VideoCard::seconds;
    // Without a UI root there is no card to see, but the countdown below still runs and the video
    // counts as watched at its end.
    if (ui::Root* root = ui::Root::current()) {
        auto card = VideoCard::create(root->getSize(), [this] { endCard(false); });
        card->setName(cardName);
        root->addChild(card, cardOrder);
        // Held weakly: the card may vanish with the UI, and the countdown then goes on without it.
        _card = card.get();
    }
    engine::Engine::instance().scheduler().schedule(_owner.get(), cardCountdown, [this](float seconds) {
        _cardLeft -= seconds;
        if (VideoCard* card = _card.get())
            card->showLeft(_cardLeft);
        if (_cardLeft <= 0)
            endCard(true);
    });
}

void DesktopJavaHost::endCard(bool watched) {
    // The first ending wins. If the player closes the card, a later call finds the flag cleared
    // and sends no second report.
    if (!_cardPlaying)
        return;
    _cardPlaying = false;
    // Uses the same owner and key as `playCard`; otherwise the countdown would go on after the
    // card.
    engine::Engine::instance().scheduler().unschedule(_owner.get(), cardCountdown);
    if (VideoCard* card = _card.get())
        card->removeFromParent();
    _card = nullptr;
    reportVideo(watched);
}

void DesktopJavaHost::reportVideo(bool watched) {
    later([watched] {
        if (watched)
            Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
        else
            Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr);
    });
}

engine::JavaValue DesktopJavaHost::connectPlayer(const Arguments& arguments) {
    // The service is asked during the call; only the telling of the id waits for a later step.
    const std::string id = _service.connect(text(arguments, 0));
    // The entry point reads a Java string; here the text goes straight to what it calls.
    later([id] { OrvellaClientLibrary::getInstance()->setOrvellaPlayerID(id.c_str()); });
    return {};
}

engine::JavaValue DesktopJavaHost::uploadRecord(const Arguments& arguments) {
    _service.upload(text(arguments, 0));
    return {};
}

engine::JavaValue DesktopJavaHost::leaderboard(const Arguments& arguments) {
    // The region selects nothing: every player of this computer is on every board.
    const std::string board = text(arguments, 0);
    // The reply is settled now, not when it is delivered, so a record uploaded during the delay is
    // not in it.
    const std::string reply = _boardReply ? *_boardReply : _service.board(board);
    // Both texts are captured by value, because the pointers passed on must stay valid during the
    // delayed call.
    later([board, reply] { OrvellaClientLibrary::getInstance()->onLeaderboardFinish(board.c_str(), reply.c_str()); },
          _boardDelay);
    return {};
}

// Each digit is one draw from the shared generator, so every call shifts the ids that follow.
std::string DesktopJavaHost::randomHex(int digits) {
    std::uniform_int_distribution<int> digit(0, 15);
    std::string hex;
    for (int index = 0; index < digits; ++index)
        hex += "0123456789abcdef"[digit(_random)];
    return hex;
}

} // namespace desktop
