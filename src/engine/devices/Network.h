#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct HttpReply {
    /// The whole body arrived with a status of success.
    bool succeeded = false;
    std::string body;
};

struct DownloadError {
    enum Code { Transfer = -1, HttpStatus = -2, File = -3 };

    Code code = Transfer;
    /// The transport's own error number, the HTTP status or `errno`, according to `code`.
    int innerCode = 0;
    std::string text;
};

/// Exactly one of `onSuccess` and `onError` ends a download.
struct DownloadCallbacks {
    /// `expected` is 0 while the length is unknown.
    std::function<void(int64_t received, int64_t expected)> onProgress;
    std::function<void()> onSuccess;
    std::function<void(const DownloadError&)> onError;
};

/// Callbacks run only inside `poll`, and may start further requests.
class Network {
public:
    virtual ~Network() = default;

    virtual void get(const std::string& url, std::function<void(const HttpReply&)> onReply) = 0;
    /// The file appears at `path`, replacing any other, only once it is whole. Its folder must exist.
    virtual void download(const std::string& url, const std::string& path, DownloadCallbacks callbacks) = 0;
    /// Moves the transfers on without blocking; the engine calls it in every step.
    virtual void poll() = 0;
    /// Drops every transfer without a callback; the engine calls it when it shuts down.
    virtual void cancelAll() = 0;
};

} // namespace engine
