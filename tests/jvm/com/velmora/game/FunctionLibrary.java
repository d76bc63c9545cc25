package com.velmora.game;

/** The host's general functions, as the game calls them. */
public final class FunctionLibrary {
    private FunctionLibrary() {}

    public static void doShake(int strength) {
        Calls.record("FunctionLibrary.doShake " + strength);
    }

    public static void alert(String text) {
        Calls.record("FunctionLibrary.alert " + text);
    }

    public static void openWebUrl(String url) {
        Calls.record("FunctionLibrary.openWebUrl " + url);
    }

    public static int getDeviceModelDelayTime() {
        Calls.record("FunctionLibrary.getDeviceModelDelayTime");
        return 120;
    }

    public static int getDeviceModelStartTime() {
        Calls.record("FunctionLibrary.getDeviceModelStartTime");
        return 80;
    }

    public static String getThinkingDeviceId() {
        Calls.record("FunctionLibrary.getThinkingDeviceId");
        return "device of " + JvmTest.NICKNAME;
    }

    public static void deleteUserDefault() {
        Calls.record("FunctionLibrary.deleteUserDefault");
    }

    public static boolean isNetworkConnect() {
        Calls.record("FunctionLibrary.isNetworkConnect");
        return true;
    }

    public static boolean isExcludedDevice() {
        Calls.record("FunctionLibrary.isExcludedDevice");
        return true;
    }

    public static boolean isTimeZoneInUSA() {
        Calls.record("FunctionLibrary.isTimeZoneInUSA");
        return true;
    }
}
