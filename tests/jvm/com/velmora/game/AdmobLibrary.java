package com.velmora.game;

/** The host's advertising class: what the game asks of it, and the events it reports. */
public final class AdmobLibrary {
    private AdmobLibrary() {}

    public static void initializeMobileAdsUIThread(boolean value) {
        Calls.record("AdmobLibrary.initializeMobileAdsUIThread " + value);
    }

    public static void requestBannerAds() {
        Calls.record("AdmobLibrary.requestBannerAds");
    }

    public static void setBannerVisible(boolean visible) {
        Calls.record("AdmobLibrary.setBannerVisible " + visible);
    }

    public static void requestFullAds() {
        Calls.record("AdmobLibrary.requestFullAds");
    }

    public static boolean isFullAdLoaded() {
        Calls.record("AdmobLibrary.isFullAdLoaded");
        return true;
    }

    public static void doShowFullAd() {
        Calls.record("AdmobLibrary.doShowFullAd");
    }

    public static void requestRewardedAds() {
        Calls.record("AdmobLibrary.requestRewardedAds");
    }

    public static boolean isRewardedAdLoaded() {
        Calls.record("AdmobLibrary.isRewardedAdLoaded");
        return true;
    }

    public static void showRewardedAd(String placement) {
        Calls.record("AdmobLibrary.showRewardedAd " + placement);
    }

    static native void onBannerShow();

    static native void onInterstitialClosed();

    static native void onInterstitialClickClosed();

    static native void onRewardedAdViewed();

    static native void onRewardedAdCanceled();

    static native void onRewardedAdLoadedFinish(int value);

    static native void onNativeAdsClosed();
}
