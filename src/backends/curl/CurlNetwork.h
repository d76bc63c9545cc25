#pragma once

#include "engine/devices/Network.h"

#include <curl/curl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backends {

/// HTTP and HTTPS on libcurl's multi interface. Nothing blocks: the main loop calls `poll`, and every callback runs
/// there. Certificates are always verified. A transfer that receives no byte for `stallSeconds` fails, and so does
/// one that cannot connect within that time.
class CurlNetwork : public engine::Network {
public:
    struct Options {
        /// The only certificates trusted; empty means the system's.
        std::string caBundle;
        long stallSeconds = 30;
    };

    CurlNetwork();
    explicit CurlNetwork(Options options);
    ~CurlNetwork() override;
    CurlNetwork(const CurlNetwork&) = delete;
    CurlNetwork& operator=(const CurlNetwork&) = delete;

    void get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) override;
    /// Writes to a temporary file beside `path`, which is removed on any failure and on `cancelAll`.
    void download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) override;
    void poll() override;
    void cancelAll() override;

private:
    struct Transfer;
    using Id = uint64_t;

    void start(const std::string& url, std::unique_ptr<Transfer> transfer);
    void failEarly(std::unique_ptr<Transfer> transfer, const engine::DownloadError& error);
    void deliverEarlyFailures();
    void reportProgress();
    void finish(CURL* easy, CURLcode result);

    Options _options;
    CURLM* _multi;
    Id _nextId = 1;
    std::map<Id, std::unique_ptr<Transfer>> _transfers;
    /// Requests that failed before they began; their callbacks wait for the next poll.
    std::vector<std::function<void()>> _earlyFailures;
    /// Counts the calls of `cancelAll`, so that a poll notices one made by a callback.
    uint64_t _cancels = 0;
};

} // namespace backends
