#pragma once

#include "game/core/Property.h"
#include "game/core/SortingOrders.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <functional>
#include <string>

/// The one entry through which screens show a rewarded video or an interstitial. A request covers the screen with
/// the touch blocker "TouchLayer" until it ends, and ends in exactly one answer to the caller, given the host reports
/// the ad's end; then every callback is cleared, the advertising bridge's included. No answer runs inside an ad
/// event: each comes from a one-shot timer of the engine's scheduler. Every answer gets the handler itself.
class FGUIAdMobHandler : public engine::Object {
public:
    using Callback = std::function<void(engine::Object*)>;

    /// The blocker's name and sorting order on the UI root.
    static constexpr char touchLayerName[] = "TouchLayer";
    /// Blockers go where popups go.
    static constexpr int touchLayerOrder = popupOrder;
    /// How long after the host's report the answer comes.
    static constexpr float videoAnswerDelay = 0.5f;
    static constexpr float fullAnswerDelay = 0.5f;
    static constexpr float noFullAnswerDelay = 0.05f;

    /// The rewarded video was closed before its reward.
    PROPERTY(Callback, VideoCancelCallback)
    /// The reward was earned.
    PROPERTY(Callback, VideoRewardedCallback)
    /// No rewarded video became available in time.
    PROPERTY(Callback, VideoTimeoutCallback)
    /// Stored and cleared, never run: the host reports no missing network.
    PROPERTY(Callback, VideoNoNetWorkCallback)
    /// The single answer to an interstitial request, whether one was shown or not.
    PROPERTY(Callback, FullCancelCallback)

public:
    static FGUIAdMobHandler* getInstance();

    /// Shows a rewarded video at once when one is loaded; otherwise asks for one and waits up to 5 s with a spinner,
    /// answering `timeout` when none came. A new request replaces the callbacks of an open one.
    void showVideo(const Callback& rewarded, const Callback& cancel, std::string placement, const Callback& timeout,
                   const Callback& noNetwork);
    /// Shows an interstitial when the device gets them and one is loaded; answers in any case.
    void showFull(const Callback& fullCancel);
    /// Forgets every answer, here and in the advertising bridge, so that none reaches a scene that has gone.
    void cleanVideoCallbacks();
    /// Removes the blocker from the UI root, if it has one.
    static void cleanTouchLayer();

    /// The placement of the current rewarded request, "Unknown" before the first.
    const std::string& getPlacement() const { return _placement; }

private:
    friend FGUIAdMobHandler* engine::single<FGUIAdMobHandler>();

    FGUIAdMobHandler();

    void showAvailableVideo();
    void onVideoAdsLoaded();
    void showAvailableFull();
    void afterVideoAdsViewed(float);
    void afterVideoAdsCanceld(float);
    void afterFullAdsCanceled(float);
    /// The waiting blocker's countdown ran out.
    void onVideoTimeOut();
    void onVideoNoNetwork();
    /// Ends the request with `answer`, which runs last, so that it may start another request.
    void finish(Callback answer);
    /// Puts up the blocker, in place of one already there: a plain cover, or one that waits with a spinner and a
    /// countdown.
    void addTouchLayer(bool waits);
    void scheduleAnswer(const char* key, void (FGUIAdMobHandler::*answer)(float), float delay);

    std::string _placement = "Unknown";
};
