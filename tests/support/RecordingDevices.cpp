/*
 * Stands in for storage, network, Java and display with objects that keep what the game did in
 * public members for tests to inspect. Network requests queue up until `poll` pairs them with
 * scripted answers, while Java calls are answered at once from a table. Pictures become blank
 * bitmaps of the right size, and textures keep nothing but that size.
 */
#include "RecordingDevices.h"

namespace support {

bool MemoryStorage::commit(const engine::StoredValues& changes) {
    // A refused commit leaves both the values and the count as they were.
    if (refuses)
        return false;
    for (const auto& [key, value] : changes)
        values.insert_or_assign(key, value);
    ++commits;
    return true;
}

void ScriptedNetwork::get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) {
    urls.push_back(url);
    requests.push_back({url, {}, std::move(onReply), {}});
}

void ScriptedNetwork::download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) {
    urls.push_back(url);
    requests.push_back({url, path, {}, std::move(callbacks)});
}

void ScriptedNetwork::poll() {
    // Either queue may wait for the other: an answer without a request stays for a later poll.
    // Both entries leave their queues before the answer runs, so a callback may safely add
    // requests or cancel the rest, and a request it adds can be answered in this same poll.
    while (!_answers.empty() && !requests.empty()) {
        Request request = std::move(requests.front());
        requests.pop_front();
        const auto answer = std::move(_answers.front());
        _answers.pop_front();
        answer(request);
    }
}

engine::JavaValue RecordingJavaHost::callStatic(const engine::JavaCall& call) {
    calls.push_back(call);
    // "org/game/Foo" becomes "Foo"; without a slash, `npos + 1` wraps to 0 and the whole name is
    // kept.
    const std::string className = call.className.substr(call.className.rfind('/') + 1);
    const auto found = answers.find(className + "." + call.method);
    // An answer counts only if it holds the same variant type as the call's zero value, so the
    // caller gets the type it asked for.
    return found != answers.end() && found->second.index() == call.zero.index() ? found->second : call.zero;
}

void RecordingDisplay::open(const std::string& viewName, engine::Size frameSize, const engine::SurfaceFormat&) {
    name = viewName;
    _frame = frameSize;
    _open = true;
}

engine::Bitmap RecordingDisplay::decode(std::string_view file) {
    ++decoded;
    // A real PNG gives its size from its header, so that tests can run on the built resources.
    constexpr std::string_view pngSignature = "\x89PNG\r\n\x1a\n";
    if (file.starts_with(pngSignature) && file.size() >= 24) {
        const auto byteAt = [&](size_t index) {
            return static_cast<uint32_t>(static_cast<unsigned char>(file[index]));
        };
        const auto wordAt = [&](size_t index) {
            return static_cast<int>(byteAt(index) << 24 | byteAt(index + 1) << 16 | byteAt(index + 2) << 8 |
                                    byteAt(index + 3));
        };
        // Width and height are big-endian words at bytes 16 and 20, hence the 24 bytes required
        // above; a value with the top bit set turns negative and is rejected.
        if (wordAt(16) > 0 && wordAt(20) > 0)
            return engine::Bitmap(wordAt(16), wordAt(20));
        return {};
    }
    // A test picture is its size as text, "WxH".
    int width = 0, height = 0;
    if (std::sscanf(std::string(file).c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return {};
    return engine::Bitmap(width, height);
}

std::unique_ptr<engine::Texture> RecordingDisplay::createTexture(engine::Bitmap bitmap) {
    if (bitmap.isEmpty())
        return nullptr;
    auto texture = std::make_unique<RecordedTexture>();
    texture->size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    return texture;
}

} // namespace support
