/*
 * Adapts the engine's network to the game's objects and encodes text for addresses. Downloads keep
 * their Downloader alive through the callbacks, while a GET request holds its owner weakly and
 * drops the reply once the owner is gone.
 */
#include "engine/Downloader.h"

#include "engine/Engine.h"
#include "engine/devices/Network.h"

#include <memory>

namespace engine {

void Downloader::createDownloadFileTask(const std::string& url, const std::string& path,
                                        const std::string& identifier) {
    auto task = std::make_shared<Task>(Task{identifier, url, path});
    // Each callback holds the downloader, so that it lives until its task ends, then lets it go.
    auto progressSoFar = std::make_shared<int64_t>(0);
    const Ref<Downloader> self(this);
    DownloadCallbacks callbacks;
    callbacks.onProgress = [self, task, progressSoFar](int64_t received, int64_t expected) {
        // The network reports running totals, while listeners also get the bytes since the last
        // report: totals of 100 and then 250 give 150.
        const int64_t now = received - *progressSoFar;
        *progressSoFar = received;
        if (self->onTaskProgress)
            self->onTaskProgress(*task, now, received, expected);
    };
    callbacks.onSuccess = [self, task] {
        if (self->onFileTaskSuccess)
            self->onFileTaskSuccess(*task);
    };
    callbacks.onError = [self, task](const DownloadError& error) {
        if (self->onTaskError)
            self->onTaskError(*task, error.code, error.innerCode, error.text);
    };
    Engine::instance().devices().network.download(url, path, std::move(callbacks));
}

void HttpClient::get(const Object* owner, const std::string& url,
                     std::function<void(bool succeeded, const std::string& body)> onReply) {
    // Without an owner the reply always comes.
    _network.get(url, [asker = WeakRef<Object>(owner), owned = owner != nullptr,
                       onReply = std::move(onReply)](const HttpReply& reply) {
        // An empty lock means either that the owner has died or that there was none; `owned` tells
        // the two apart. Holding `alive` keeps the owner through the callback.
        const Ref<Object> alive = asker.lock();
        if (alive || !owned)
            onReply(reply.succeeded, reply.body);
    });
}

std::string percentEncoded(const std::string& text, bool keepSlashes) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char letter : text) {
        // Plain char may be signed; unsigned keeps the shift below within 0 to 15 for bytes from
        // 0x80 up.
        const auto byte = static_cast<unsigned char>(letter);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || letter == '-' || letter == '_' || letter == '.' ||
                          letter == '~' || (keepSlashes && letter == '/');
        if (kept) {
            encoded += letter;
        } else {
            encoded += '%';
            // High half first: a space, 0x20, becomes %20, and a two-byte UTF-8 letter becomes two
            // such groups.
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace engine
