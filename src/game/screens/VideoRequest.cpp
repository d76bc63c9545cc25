/*
 * Turns two plain callbacks into the four that the ad handler takes. A cancel and both alerts end
 * in `notWatched`, so the caller has one path for every video that was not watched.
 */
#include "game/screens/VideoRequest.h"

#include "game/data/CStrinCfg.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/FunctionLibrary.h"

namespace {

/// Tells the player why no video plays, then goes on as after a cancel.
FGUIAdMobHandler::Callback alerting(const char* key, std::function<void()> notWatched) {
    // Only the pointer `key` is captured, so its text must outlive the callback, as the string
    // literals passed below do.
    return [key, notWatched = std::move(notWatched)](engine::Object*) {
        FunctionLibrary::getInstance()->doAlert(getLocalString(key));
        if (notWatched)
            notWatched();
    };
}

} // namespace

void requestRewardedVideo(const std::string& placement, std::function<void()> watched,
                          std::function<void()> notWatched) {
    auto cancelled = [notWatched](engine::Object*) {
        if (notWatched)
            notWatched();
    };
    // `watched` runs without a test and so must not be empty; `notWatched` may be.
    FGUIAdMobHandler::getInstance()->showVideo([watched = std::move(watched)](engine::Object*) { watched(); },
                                               cancelled, placement, alerting("Tips_NoAds", notWatched),
                                               alerting("Event_network", notWatched));
}
