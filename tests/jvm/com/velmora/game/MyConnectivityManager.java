package com.velmora.game;

/** The host's connectivity watcher, which tells the game of changes. */
public final class MyConnectivityManager {
    private MyConnectivityManager() {}

    static native void onNetworkAvailableChanged(boolean available);
}
