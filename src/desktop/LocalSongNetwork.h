#pragma once

#include "engine/devices/Network.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace desktop {

/// The engine's network with a song host of its own, so that a desktop without one still plays every song. A
/// download below `localHost` never leaves the computer: it is served from a folder laid out as a song host's,
/// "mp3/" + name + ".mp3", a piece on each of the next polls with the progress of each, and the file appears whole
/// at the end. A file that the folder does not have fails as a host fails a missing one. Everything else goes to
/// the network underneath, which the caller keeps alive.
class LocalSongNetwork : public engine::Network {
public:
    /// The song host that the game is given when the player names none. Names under "invalid" never resolve, so a
    /// request that went past this network by mistake would fail rather than go out.
    static constexpr char localHost[] = "https://songs.invalid";
    /// A file comes in this many pieces, one a poll, as a transfer over a network would.
    static constexpr int64_t pieces = 24;

    LocalSongNetwork(engine::Network& network, std::filesystem::path folder);
    ~LocalSongNetwork() override;

    /// The local host serves only files: a GET of it fails on the next poll.
    void get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) override;
    void download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) override;
    void poll() override;
    void cancelAll() override;

private:
    class Transfer;

    /// The served file that a path below the local host names; empty when it names none, or one outside the folder.
    std::filesystem::path servedFile(const std::string& path) const;

    engine::Network& _network;
    std::filesystem::path _folder;
    std::deque<std::unique_ptr<Transfer>> _transfers;
    std::deque<std::function<void(const engine::HttpReply&)>> _failedGets;
    /// Counts the calls of `cancelAll`, so that a poll notices one made by a callback.
    uint64_t _cancels = 0;
};

} // namespace desktop
