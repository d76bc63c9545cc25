/*
 * Sends ad commands to the host as static Java calls and turns its reports into callbacks. Whoever
 * wants a report fills the public slot before giving the command; the matching report method then
 * empties the slot and runs what was in it, at most once per filling. The interstitial's two close
 * reports share one slot and differ only in the flag that they set first.
 */
#include "game/platform/MobileAdsLibrary.h"

#include "game/data/GameData.h"

#include "engine/JavaCalls.h"

#include <utility>

namespace {

/// Empties the slot before the call, so that a callback that stores a new one keeps it, and a second report of
/// the same event finds nothing to run.
void takeOutAndRun(MobileAdsLibrary::Callback& slot) {
    const MobileAdsLibrary::Callback callback = std::exchange(slot, nullptr);
    if (callback)
        callback();
}

} // namespace

MobileAdsLibrary* MobileAdsLibrary::getInstance() {
    return engine::single<MobileAdsLibrary>();
}

MobileAdsLibrary::MobileAdsLibrary() {
    _JavaClassName = "com/velmora/game/AdmobLibrary";
}

void MobileAdsLibrary::initializeMobileAdsUIThread(bool value) {
    engine::callStaticMethod(_JavaClassName, "initializeMobileAdsUIThread", value);
}

void MobileAdsLibrary::requestBannerAds() {
    engine::callStaticMethod(_JavaClassName, "requestBannerAds");
}

void MobileAdsLibrary::setBannerVisible(bool visible) {
    engine::callStaticMethod(_JavaClassName, "setBannerVisible", visible);
}

void MobileAdsLibrary::requestFullAds() {
    engine::callStaticMethod(_JavaClassName, "requestFullAds");
}

bool MobileAdsLibrary::isFullAdLoaded() {
    return engine::callStaticMethod<bool>(_JavaClassName, "isFullAdLoaded");
}

void MobileAdsLibrary::doShowFullAd() {
    // Lowered before each show, so that a value left by an earlier interstitial does not pass for
    // this one's.
    _IsClickCloseFinish = false;
    engine::callStaticMethod(_JavaClassName, "doShowFullAd");
}

void MobileAdsLibrary::requestRewardedAds() {
    engine::callStaticMethod(_JavaClassName, "requestRewardedAds");
}

bool MobileAdsLibrary::isRewardedAdLoaded() {
    return engine::callStaticMethod<bool>(_JavaClassName, "isRewardedAdLoaded");
}

void MobileAdsLibrary::showRewardedAd(std::string placement) {
    engine::callStaticMethod(_JavaClassName, "showRewardedAd", std::move(placement));
}

// Despite the name, the interstitial's slot is emptied as well. A callback may lead here while it
// runs, because takeOutAndRun has already moved it into a local.
void MobileAdsLibrary::cleanRewardedCallbacks() {
    fullAdClosedCallback = nullptr;
    rewardedViewedCallback = nullptr;
    rewardedCanceledCallback = nullptr;
    rewardedNoNetworkCallback = nullptr;
    rewardedLoadedCallback = nullptr;
}

void MobileAdsLibrary::onBannerShow() {
    _IsBannerShow = true;
}

void MobileAdsLibrary::onInterstitialClosed() {
    // Set before the callback runs, so that the callback and whatever it starts see how this ad
    // was closed. FGUIAdMobHandler reads the flag later still, when its answer timer fires.
    _IsClickCloseFinish = false;
    takeOutAndRun(fullAdClosedCallback);
}

void MobileAdsLibrary::onInterstitialClickClosed() {
    _IsClickCloseFinish = true;
    takeOutAndRun(fullAdClosedCallback);
}

void MobileAdsLibrary::onRewardedAdViewed() {
    takeOutAndRun(rewardedViewedCallback);
}

void MobileAdsLibrary::onRewardedAdCanceled() {
    takeOutAndRun(rewardedCanceledCallback);
}

void MobileAdsLibrary::onRewardedAdLoaded(int) {
    // The waiting request goes first and may show the video from within this call. The game data's
    // flag is then lowered whether or not a request was waiting, and further reports skip the
    // setter once it is false.
    takeOutAndRun(rewardedLoadedCallback);
    GameData* data = GameData::getInstance();
    if (data->getIsFirstVideoFinish())
        data->setIsFirstVideoFinish(false);
}
