#include "desktop/WorldTimeNetwork.h"

#include "desktop/HostPath.h"

#include "game/data/activity/ActivityManager.h"

#include <utility>

namespace desktop {

bool WorldTimeNetwork::isLocal(const std::string& url, std::string* path) {
    const std::optional<std::string> below = pathBelow(url, localHost);
    if (below && path)
        *path = *below;
    return below.has_value();
}

engine::HttpReply WorldTimeNetwork::answer(const std::string& path) const {
    if (path != ActivityManager::worldTimePath)
        return {};
    return {true, "{\"timezone\":\"Etc/UTC\",\"unixtime\":" + std::to_string(_now()) + "}"};
}

void WorldTimeNetwork::get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) {
    std::string path;
    if (!isLocal(url, &path)) {
        _network.get(url, std::move(onReply));
        return;
    }
    // The time is read when the reply comes, as a service far away would read it.
    _replies.push_back([this, path, onReply = std::move(onReply)] { onReply(answer(path)); });
}

void WorldTimeNetwork::download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) {
    if (!isLocal(url)) {
        _network.download(url, path, std::move(callbacks));
        return;
    }
    _replies.push_back([onError = std::move(callbacks.onError)] {
        if (onError)
            onError({engine::DownloadError::HttpStatus, 404, "The world-time service serves no files"});
    });
}

void WorldTimeNetwork::poll() {
    // Only what was asked before this poll; a reply may ask again, and that waits for the next.
    std::deque<std::function<void()>> due;
    due.swap(_replies);
    const uint64_t cancels = _cancels;
    while (!due.empty() && cancels == _cancels) {
        const std::function<void()> reply = std::move(due.front());
        due.pop_front();
        reply();
    }
    _network.poll();
}

void WorldTimeNetwork::cancelAll() {
    ++_cancels;
    _replies.clear();
    _network.cancelAll();
}

} // namespace desktop
