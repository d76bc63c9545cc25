package com.velmora.game;

/** The host's side of the player service: what the game asks of it, and the answers it reports. */
public final class OrvellaClientLibrary {
    private OrvellaClientLibrary() {}

    public static void initData(String playerId) {
        Calls.record("OrvellaClientLibrary.initData " + playerId);
    }

    public static void saveOrvellaPlayerInfo(String record) {
        Calls.record("OrvellaClientLibrary.saveOrvellaPlayerInfo " + record);
    }

    public static void getLeaderboard(String board, String region) {
        Calls.record("OrvellaClientLibrary.getLeaderboard " + board + " " + region);
    }

    static native void setOrvellaPlayerID(String id);

    static native void onLeaderboardFinish(String board, String reply);

    static native void onLeaderboardSettlementRecords(String records);

    static native void onConfirmLeaderboardSettlementRecords(boolean confirmed);
}
