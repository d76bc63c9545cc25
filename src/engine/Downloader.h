#pragma once

#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Network;

/// `text` as part of an address: every byte but the unreserved characters (letters, digits and "-_.~") as %XX, and
/// the slashes too unless `keepSlashes`.
std::string percentEncoded(const std::string& text, bool keepSlashes = false);

/// One file download of the engine's network. It keeps itself alive until its task has ended, and its callbacks
/// run on the main loop.
class Downloader : public Object {
public:
    struct Task {
        std::string identifier;
        std::string url;
        std::string path;
    };

    static Ref<Downloader> create() { return make<Downloader>(); }

    std::function<void(const Task&)> onFileTaskSuccess;
    std::function<void(const Task&, int64_t bytesReceived, int64_t totalReceived, int64_t totalExpected)>
        onTaskProgress;
    std::function<void(const Task&, int errorCode, int innerCode, const std::string& text)> onTaskError;

    /// The file appears at `path` only when whole; its folder must exist.
    void createDownloadFileTask(const std::string& url, const std::string& path, const std::string& identifier);
};

/// GET requests whose replies end with the object that asked.
class HttpClient {
public:
    explicit HttpClient(Network& network) : _network(network) {}

    void get(const Object* owner, const std::string& url,
             std::function<void(bool succeeded, const std::string& body)> onReply);

private:
    Network& _network;
};

} // namespace engine
