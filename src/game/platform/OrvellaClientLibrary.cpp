/*
 * Passes the game's requests to the host's Java class and takes the answers back. Two pieces of
 * state link the directions: the player id, read from the store at construction and rewritten when
 * the host reports one, and the single waiting leaderboard callback.
 */
#include "game/platform/OrvellaClientLibrary.h"

#include "engine/Engine.h"
#include "engine/JavaCalls.h"
#include "engine/Log.h"

#include <utility>

namespace {

constexpr char playerIdKey[] = "orvella_player_id";

} // namespace

OrvellaClientLibrary* OrvellaClientLibrary::getInstance() {
    return engine::single<OrvellaClientLibrary>();
}

OrvellaClientLibrary::OrvellaClientLibrary() {
    _JavaClassName = "com/velmora/game/OrvellaClientLibrary";
    _playerId = engine::Engine::instance().store().getString(playerIdKey, "0");
}

void OrvellaClientLibrary::initData() {
    engine::callStaticMethod(_JavaClassName, "initData", _playerId);
}

void OrvellaClientLibrary::saveOrvellaPlayerInfo(std::string record) {
    engine::callStaticMethod(_JavaClassName, "saveOrvellaPlayerInfo", std::move(record));
}

void OrvellaClientLibrary::getLeaderboard(std::string board, std::string region, LeaderboardCallback callback) {
    // Stored before the request goes out, so that an answer arriving during the call already finds
    // it.
    _leaderboardCallback = std::move(callback);
    engine::callStaticMethod(_JavaClassName, "getLeaderboard", std::move(board), std::move(region));
}

void OrvellaClientLibrary::setOrvellaPlayerID(const char* id) {
    if (!id) {
        engine::log::warning("The player service reported no player id; the stored one is kept");
        return;
    }
    _playerId = id;
    engine::Engine::instance().store().setString(playerIdKey, _playerId);
}

void OrvellaClientLibrary::onLeaderboardFinish(const char* board, const char* reply) {
    // The slot is emptied before the callback runs, so a callback that asks for another board
    // keeps its new entry, and a repeated answer finds nothing to run.
    const LeaderboardCallback callback = std::exchange(_leaderboardCallback, nullptr);
    if (!callback)
        return;
    if (board && reply)
        callback(board, reply);
    else
        callback(nullptr, nullptr);
}
