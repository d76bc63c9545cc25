package com.velmora.game;

/** The test's native half: the game's engine on recording devices, reaching this machine through JNI. */
final class TestHost {
    private TestHost() {}

    static native void start();

    static native void stop();

    /** Every operation of every bridge once; the answers of the queries. */
    static native String callBridges();

    /** A callback in every slot of the advertising bridge, each reporting itself as an event. */
    static native void armAdCallbacks();

    static native String state();

    /** Calls a missing method, a method of a missing class and a method by a wrong signature; the first answer. */
    static native int callMissing();

    /** What reached the game since the last time, one line an event. */
    static native String takeEvents();

    static native String takeLog();
}
