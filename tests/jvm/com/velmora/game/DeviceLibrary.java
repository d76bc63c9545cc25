package com.velmora.game;

/** The host's device queries, as the game calls them. */
public final class DeviceLibrary {
    private DeviceLibrary() {}

    public static void init() {
        Calls.record("DeviceLibrary.init");
    }

    public static long getMemoryFree() {
        Calls.record("DeviceLibrary.getMemoryFree");
        return 6_000_000_000L;
    }
}
