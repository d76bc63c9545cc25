package com.velmora.game;

import java.util.List;

/**
 * Drives the game's bridges against the classes of this package in a real machine: every static method that the
 * game calls, every entry point that the host calls, texts beyond the Basic Multilingual Plane both ways, and
 * methods that are missing or throw. Exits with status 1 when a check fails.
 *
 * <p>Both libraries are found on {@code java.library.path}, as a host finds the game library.
 */
public final class JvmTest {
    static final String NICKNAME = "Zoë 🎹";

    private static int failures;

    private JvmTest() {}

    public static void main(String[] arguments) {
        System.loadLibrary("velmora");
        everyEntryPointBindsToTheGameLibrary();
        System.loadLibrary("velmora_jvm_test_host");
        TestHost.start();
        try {
            Calls.take();
            check(TestHost.takeLog().isEmpty(), "the start logs nothing");
            bridgesCallTheHostWithTheirSignatures();
            hostEventsReachTheGame();
            aNullPlayerIdKeepsTheStoredOne();
            missingAndThrowingMethodsLeaveTheGameRunning();
        } finally {
            TestHost.stop();
        }
        if (failures > 0) {
            System.err.println(failures + " checks failed");
            System.exit(1);
        }
        System.out.println("every check passed");
    }

    /** Before the engine runs, each entry point is bound by name in the game library, and the event is dropped. */
    private static void everyEntryPointBindsToTheGameLibrary() {
        MyConnectivityManager.onNetworkAvailableChanged(true);
        AdmobLibrary.onBannerShow();
        AdmobLibrary.onInterstitialClosed();
        AdmobLibrary.onInterstitialClickClosed();
        AdmobLibrary.onRewardedAdViewed();
        AdmobLibrary.onRewardedAdCanceled();
        AdmobLibrary.onRewardedAdLoadedFinish(1);
        AdmobLibrary.onNativeAdsClosed();
        OrvellaClientLibrary.setOrvellaPlayerID("early");
        OrvellaClientLibrary.onLeaderboardFinish("RankWeek", "{}");
        OrvellaClientLibrary.onLeaderboardSettlementRecords("[]");
        OrvellaClientLibrary.onConfirmLeaderboardSettlementRecords(true);
    }

    private static void bridgesCallTheHostWithTheirSignatures() {
        OrvellaClientLibrary.setOrvellaPlayerID(NICKNAME);
        checkEqual(TestHost.callBridges(), normalAnswers(), "the answers of the queries");
        checkEqual(Calls.take(), everyBridgeCall("device of " + NICKNAME), "the calls of the bridges");
        checkEqual(TestHost.takeLog(), "", "the log of the bridges' calls");
    }

    private static void hostEventsReachTheGame() {
        TestHost.armAdCallbacks();
        AdmobLibrary.onRewardedAdLoadedFinish(3);
        AdmobLibrary.onRewardedAdViewed();
        AdmobLibrary.onRewardedAdViewed();
        AdmobLibrary.onRewardedAdCanceled();
        AdmobLibrary.onInterstitialClickClosed();
        checkEqual(TestHost.state(), "banner=0 clickClose=1 firstVideo=0", "after the player closed an interstitial");
        AdmobLibrary.onInterstitialClosed();
        AdmobLibrary.onBannerShow();
        AdmobLibrary.onNativeAdsClosed();
        MyConnectivityManager.onNetworkAvailableChanged(true);
        MyConnectivityManager.onNetworkAvailableChanged(false);
        String reply = "{\"rows\":[{\"name\":\"" + NICKNAME + "\"}]}";
        OrvellaClientLibrary.onLeaderboardFinish("RankWeek", reply);
        OrvellaClientLibrary.onLeaderboardFinish("RankWeek", reply);
        OrvellaClientLibrary.onLeaderboardSettlementRecords("[]");
        OrvellaClientLibrary.onConfirmLeaderboardSettlementRecords(true);

        checkEqual(TestHost.takeEvents(), "rewarded loaded\nrewarded viewed\nrewarded cancelled\ninterstitial closed\n"
                + "network up\nnetwork down\nleaderboard RankWeek " + reply + "\n", "the events that reached the game");
        checkEqual(TestHost.state(), "banner=1 clickClose=0 firstVideo=0", "after the events");
        checkEqual(Calls.take(), List.of(), "calls made by the events");
        checkEqual(TestHost.takeLog(), "", "the log of the events");
    }

    private static void aNullPlayerIdKeepsTheStoredOne() {
        OrvellaClientLibrary.setOrvellaPlayerID(null);
        TestHost.callBridges();
        check(Calls.take().contains("OrvellaClientLibrary.initData " + NICKNAME), "the stored id is kept");
        check(TestHost.takeLog().startsWith("warning: "), "a null id is logged");
        OrvellaClientLibrary.onLeaderboardFinish("RankMonth", null);
        checkEqual(TestHost.takeEvents(), "leaderboard null null\n", "a board that failed to load");
    }

    private static void missingAndThrowingMethodsLeaveTheGameRunning() {
        checkEqual(TestHost.callMissing(), 0, "the answer of a missing method");
        String log = TestHost.takeLog();
        for (String missing : List.of("FunctionLibrary.getMissingNumber()I", "com/velmora/game/MissingLibrary",
                "FunctionLibrary.alert(I)V"))
            check(log.contains(missing), "the log names " + missing + ":\n" + log);
        checkEqual(log.lines().filter(line -> line.startsWith("error: ")).count(), 3L, "errors logged:\n" + log);

        Calls.failing.add("DeviceLibrary.getMemoryFree");
        Calls.failing.add("FunctionLibrary.getThinkingDeviceId");
        checkEqual(TestHost.callBridges(), normalAnswers().replace("memory=6000000000", "memory=0"),
                "the answers when two methods throw");
        checkEqual(Calls.take(), everyBridgeCall(""), "the calls when two methods throw");
        log = TestHost.takeLog();
        checkEqual(log.lines().filter(line -> line.contains("IllegalStateException: the host failed in")).count(), 2L,
                "the exceptions logged:\n" + log);

        checkEqual(TestHost.callBridges(), normalAnswers(), "the answers once the host works again");
        checkEqual(TestHost.takeLog(), "", "the log once the host works again");
        Calls.take();
    }

    private static String normalAnswers() {
        return "memory=6000000000 delay=120 start=80 network=1 excluded=1 usa=1 full=1 rewarded=1";
    }

    private static List<String> everyBridgeCall(String deviceId) {
        return List.of("DeviceLibrary.init", "DeviceLibrary.getMemoryFree", "FunctionLibrary.doShake 25",
                "FunctionLibrary.getThinkingDeviceId", "FunctionLibrary.alert " + deviceId,
                "FunctionLibrary.openWebUrl https://example.invalid/terms", "FunctionLibrary.getDeviceModelDelayTime",
                "FunctionLibrary.getDeviceModelStartTime", "FunctionLibrary.deleteUserDefault",
                "FunctionLibrary.isNetworkConnect", "FunctionLibrary.isExcludedDevice",
                "FunctionLibrary.isTimeZoneInUSA", "AdmobLibrary.initializeMobileAdsUIThread false",
                "AdmobLibrary.requestBannerAds", "AdmobLibrary.setBannerVisible true", "AdmobLibrary.requestFullAds",
                "AdmobLibrary.isFullAdLoaded", "AdmobLibrary.doShowFullAd", "AdmobLibrary.requestRewardedAds",
                "AdmobLibrary.isRewardedAdLoaded", "AdmobLibrary.showRewardedAd relive",
                "OrvellaClientLibrary.initData " + NICKNAME,
                "OrvellaClientLibrary.saveOrvellaPlayerInfo {\"name\":\"" + NICKNAME + "\"}",
                "OrvellaClientLibrary.getLeaderboard RankWeek en");
    }

    private static void check(boolean holds, String what) {
        if (!holds) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    private static void checkEqual(Object actual, Object expected, String what) {
        check(actual.equals(expected), what + "\n  expected: " + expected + "\n  actual:   " + actual);
    }
}
