#pragma once

/// Posted when the host reports that the network came or went, with a `CCCBool` that is true while it is up.
inline constexpr char notifyNetworkAvailableChanged[] = "onNetworkAvailableChanged";

/// The game's side of the host's connectivity watcher, which reports changes through an exported entry point.
class MyConnectivityManager {
public:
    /// Tells the game's observers; it runs on the calling thread, which must be the engine's.
    static void onNetworkAvailableChanged(bool available);
};
