/*
 * Takes one ad request from the caller's callbacks to a single answer. A request stores its
 * callbacks, covers the screen and fills the advertising bridge's slots with weakly bound lambdas;
 * the bridge's report of a video's or interstitial's end arms a one-shot timer, whose method hands
 * the matching stored callback to finish. The waiting cover's countdown reaches finish without a
 * timer. Videos and interstitials share finish, which clears the timers, the cover and the
 * callbacks of both kinds before the answer runs.
 */
#include "game/platform/FGUIAdMobHandler.h"

#include "game/data/GameData.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/screens/home/FGUITouchLayer.h"

#include "ui/Root.h"

#include "engine/Engine.h"
#include "engine/devices/Clock.h"

#include <utility>

namespace {

// finish cancels the delayed answers by these keys. A further timer has to join the list there, or
// it could still fire after its request has ended.
constexpr char videoViewedTimer[] = "afterVideoAdsViewed";
constexpr char videoCanceledTimer[] = "afterVideoAdsCanceld";
constexpr char fullCanceledTimer[] = "afterFullAdsCanceled";

engine::Scheduler& scheduler() {
    return engine::Engine::instance().scheduler();
}

MobileAdsLibrary& ads() {
    return *MobileAdsLibrary::getInstance();
}

} // namespace

FGUIAdMobHandler* FGUIAdMobHandler::getInstance() {
    return engine::single<FGUIAdMobHandler>();
}

FGUIAdMobHandler::FGUIAdMobHandler() = default;

void FGUIAdMobHandler::showVideo(const Callback& rewarded, const Callback& cancel, std::string placement,
                                 const Callback& timeout, const Callback& noNetwork) {
    // Everything is stored before the bridge is asked for anything, because a load report leads to
    // showAvailableVideo, which reads _placement.
    _VideoRewardedCallback = rewarded;
    _VideoCancelCallback = cancel;
    _placement = std::move(placement);
    _VideoTimeoutCallback = timeout;
    _VideoNoNetWorkCallback = noNetwork;
    if (ads().isRewardedAdLoaded()) {
        // A request that still waited, and is replaced by this one, waits no more.
        ads().rewardedLoadedCallback = nullptr;
        showAvailableVideo();
        addTouchLayer(false);
        return;
    }
    addTouchLayer(true);
    const engine::WeakRef<FGUIAdMobHandler> self(this);
    // Set before the request goes out, so that a report coming during the call already finds it.
    // The weak reference turns a report after the handler's end into nothing.
    ads().rewardedLoadedCallback = [self] {
        if (FGUIAdMobHandler* handler = self.get())
            handler->onVideoAdsLoaded();
    };
    ads().requestRewardedAds();
}

void FGUIAdMobHandler::onVideoAdsLoaded() {
    ads().rewardedLoadedCallback = nullptr;
    // Once the video shows, the wait is over: a plain cover in place of the spinner, whose countdown would
    // otherwise run on and take away the reward of a video watched to its end.
    addTouchLayer(false);
    showAvailableVideo();
}

// Fills the slots before the show call, so that no report can come ahead of them. Viewed and
// cancelled only arm a timer of 0.5 s; the stored callback itself runs later, from finish.
void FGUIAdMobHandler::showAvailableVideo() {
    const engine::WeakRef<FGUIAdMobHandler> self(this);
    ads().rewardedViewedCallback = [self] {
        if (FGUIAdMobHandler* handler = self.get())
            handler->scheduleAnswer(videoViewedTimer, &FGUIAdMobHandler::afterVideoAdsViewed, videoAnswerDelay);
    };
    ads().rewardedCanceledCallback = [self] {
        if (FGUIAdMobHandler* handler = self.get())
            handler->scheduleAnswer(videoCanceledTimer, &FGUIAdMobHandler::afterVideoAdsCanceld, videoAnswerDelay);
    };
    ads().rewardedNoNetworkCallback = [self] {
        if (FGUIAdMobHandler* handler = self.get())
            handler->onVideoNoNetwork();
    };
    ads().showRewardedAd(_placement);
}

// finish also empties the bridge's loaded slot, so a video that arrives after the countdown no
// longer starts for this request.
void FGUIAdMobHandler::onVideoTimeOut() {
    finish(_VideoTimeoutCallback);
}

void FGUIAdMobHandler::onVideoNoNetwork() {
    finish(_VideoNoNetWorkCallback);
}

void FGUIAdMobHandler::afterVideoAdsViewed(float) {
    finish(_VideoRewardedCallback);
}

void FGUIAdMobHandler::afterVideoAdsCanceld(float) {
    finish(_VideoCancelCallback);
}

void FGUIAdMobHandler::showFull(const Callback& fullCancel) {
    _FullCancelCallback = fullCancel;
    if (FunctionLibrary::getInstance()->isExcludedDevice()) {
        // An excluded device gets neither cover nor ad, but its caller is still answered through
        // finish, 0.05 s later and not from inside showFull.
        scheduleAnswer(fullCanceledTimer, &FGUIAdMobHandler::afterFullAdsCanceled, noFullAnswerDelay);
        return;
    }
    addTouchLayer(false);
    showAvailableFull();
}

void FGUIAdMobHandler::showAvailableFull() {
    if (!ads().isFullAdLoaded()) {
        // The cover is already up at this point; the short timer leads to finish, which takes it
        // down again.
        scheduleAnswer(fullCanceledTimer, &FGUIAdMobHandler::afterFullAdsCanceled, noFullAnswerDelay);
        return;
    }
    const engine::WeakRef<FGUIAdMobHandler> self(this);
    ads().fullAdClosedCallback = [self] {
        if (FGUIAdMobHandler* handler = self.get())
            handler->scheduleAnswer(fullCanceledTimer, &FGUIAdMobHandler::afterFullAdsCanceled, fullAnswerDelay);
    };
    ads().doShowFullAd();
}

void FGUIAdMobHandler::afterFullAdsCanceled(float) {
    if (ads().getIsClickCloseFinish())
        GameData::getInstance()->setShowFullFinishTime(engine::Engine::instance().devices().clock.wallTime());
    finish(_FullCancelCallback);
}

// The answer is taken by value because cleanVideoCallbacks empties the very member it came from;
// through a reference there would be nothing left to run.
void FGUIAdMobHandler::finish(Callback answer) {
    // The timers of a request all end with its first answer: a second report of the same ad, viewed after
    // cancelled, finds nothing to run, not even when the answer has started a new request meanwhile.
    for (const char* timer : {videoViewedTimer, videoCanceledTimer, fullCanceledTimer})
        scheduler().unschedule(this, timer);
    cleanTouchLayer();
    cleanVideoCallbacks();
    if (answer)
        answer(this);
}

// Clears both ends of the chain. If the bridge kept its slots, a late report would arm a timer for
// a request that is already over.
void FGUIAdMobHandler::cleanVideoCallbacks() {
    ads().cleanRewardedCallbacks();
    _VideoCancelCallback = nullptr;
    _VideoRewardedCallback = nullptr;
    _VideoTimeoutCallback = nullptr;
    _VideoNoNetWorkCallback = nullptr;
    _FullCancelCallback = nullptr;
}

// Finds the blocker by name alone. Removing one is enough for the layers made here, since
// addTouchLayer calls this before it adds the next.
void FGUIAdMobHandler::cleanTouchLayer() {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    if (engine::Node* layer = root->getChildByName(touchLayerName))
        layer->removeFromParent();
}

// The timeout reaches the handler only through the layer, so a waiting request depends on the
// layer being created and added to the root.
void FGUIAdMobHandler::addTouchLayer(bool waits) {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    cleanTouchLayer();
    const engine::Ref<FGUITouchLayer> layer = FGUITouchLayer::create(waits, waits);
    if (!layer)
        return;
    // Without this name cleanTouchLayer could not find the layer, and the cover would stay over
    // the screen.
    layer->setName(touchLayerName);
    if (waits) {
        const engine::WeakRef<FGUIAdMobHandler> self(this);
        layer->setTimeOutCallBack([self](FGUITouchLayer*) {
            if (FGUIAdMobHandler* handler = self.get())
                handler->onVideoTimeOut();
        });
    }
    root->addChild(layer, touchLayerOrder);
}

// Registers the timer under this object and the key, the same pair that finish uses to cancel it.
// With videoViewedTimer, afterVideoAdsViewed and 0.5, for example, the rewarded callback runs half
// a second after the report.
void FGUIAdMobHandler::scheduleAnswer(const char* key, void (FGUIAdMobHandler::*answer)(float), float delay) {
    scheduler().scheduleOnce(
        this, key, [this, answer](float seconds) { (this->*answer)(seconds); }, delay);
}
