#pragma once

#include "engine/devices/Network.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace desktop {

/// The engine's network with a world-time service of its own. A request below `localHost` never leaves the
/// computer: it is answered on the next poll, as the service would answer it, from `now`. Everything else goes to
/// the network underneath, which the caller keeps alive.
class WorldTimeNetwork : public engine::Network {
public:
    /// The world-time host that the game is given when the player names none. Names under "invalid" never
    /// resolve, so a request that went past this network by mistake would fail rather than go out.
    static constexpr char localHost[] = "https://world-time.invalid";

    /// `now` gives the seconds since 1970 in UTC that the service tells.
    WorldTimeNetwork(engine::Network& network, std::function<int64_t()> now)
        : _network(network), _now(std::move(now)) {}

    void get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) override;
    /// The local service serves no files: a download from it fails on the next poll.
    void download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) override;
    void poll() override;
    void cancelAll() override;

    /// The reply to `path` below the local host: the time as JSON for the world-time path, a failure for any other.
    engine::HttpReply answer(const std::string& path) const;

private:
    /// The path of `url` when it is below the local host.
    static bool isLocal(const std::string& url, std::string* path = nullptr);

    engine::Network& _network;
    std::function<int64_t()> _now;
    std::deque<std::function<void()>> _replies;
    /// Counts the calls of `cancelAll`, so that a poll notices one made by a reply.
    uint64_t _cancels = 0;
};

} // namespace desktop
