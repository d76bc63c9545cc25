#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <functional>
#include <string>

/// The game's side of the host's advertising class. The game asks for ads by static calls; the host reports what
/// happened through exported entry points, each of which runs at most once the callback stored for it. The ad
/// presentation handler fills the slots; an assignment replaces what a slot held.
class MobileAdsLibrary : public engine::Object {
    PROPERTY(bool, IsBannerShow)
    PROPERTY(std::string, JavaClassName)

public:
    using Callback = std::function<void()>;

    Callback fullAdClosedCallback;
    Callback rewardedLoadedCallback;
    Callback rewardedViewedCallback;
    Callback rewardedCanceledCallback;
    /// Stored and cleared like the others; no host event runs it.
    Callback rewardedNoNetworkCallback;

    /// True when the player closed the last interstitial with its close control.
    PROPERTY(bool, IsClickCloseFinish)

public:
    static MobileAdsLibrary* getInstance();

    void initializeMobileAdsUIThread(bool value);
    void requestBannerAds();
    void setBannerVisible(bool visible);
    /// Preloads an interstitial.
    void requestFullAds();
    bool isFullAdLoaded();
    /// The host reports the close through one of the two close events.
    void doShowFullAd();
    /// The host reports the end of loading through the loaded event.
    void requestRewardedAds();
    bool isRewardedAdLoaded();
    /// The host reports either viewed or cancelled; the placement is for its reporting.
    void showRewardedAd(std::string placement);

    void cleanRewardedCallbacks();

    // What the host's events do.
    void onBannerShow();
    void onInterstitialClosed();
    void onInterstitialClickClosed();
    void onRewardedAdViewed();
    void onRewardedAdCanceled();
    /// Runs the loaded callback, then marks that a rewarded video has loaded once.
    void onRewardedAdLoaded(int value);

private:
    friend MobileAdsLibrary* engine::single<MobileAdsLibrary>();

    MobileAdsLibrary();
};
