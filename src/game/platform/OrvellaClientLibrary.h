#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <functional>
#include <string>

/// The game's side of the maker's player service, which the host reaches. It keeps the player's id at the service,
/// hands the player's leaderboard record to the host, and carries leaderboard requests and their answers.
class OrvellaClientLibrary : public engine::Object {
    PROPERTY(std::string, JavaClassName)

public:
    /// Gets the board name and the reply, or two nulls when the host could not load the board. The texts live only
    /// during the call.
    using LeaderboardCallback = std::function<void(const char* board, const char* reply)>;

    static OrvellaClientLibrary* getInstance();

    /// Asks the host to connect with the stored id ("0" before the service gave one); it reports the id back.
    void initData();
    /// The host uploads the record; nothing comes back.
    void saveOrvellaPlayerInfo(std::string record);
    /// Waits for the answer with `callback`, replacing one that still waits, so that the answer goes to the newest.
    void getLeaderboard(std::string board, std::string region, LeaderboardCallback callback);
    const std::string& getOrvellaPlayerID() const { return _playerId; }

    // What the host's events do.
    /// Keeps and stores the id; a null one changes nothing.
    void setOrvellaPlayerID(const char* id);
    /// Runs the waiting callback once, with both texts or, when either is null, with two nulls.
    void onLeaderboardFinish(const char* board, const char* reply);

private:
    friend OrvellaClientLibrary* engine::single<OrvellaClientLibrary>();

    OrvellaClientLibrary();

    std::string _playerId;
    LeaderboardCallback _leaderboardCallback;
};
