#include "RecordingDevices.h"

namespace support {

bool MemoryStorage::commit(const engine::StoredValues& changes) {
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
    const std::string className = call.className.substr(call.className.rfind('/') + 1);
    const auto found = answers.find(className + "." + call.method);
    return found != answers.end() && found->second.index() == call.zero.index() ? found->second : call.zero;
}

void RecordingDisplay::open(const std::string& viewName, engine::Size frameSize, const engine::SurfaceFormat&) {
    name = viewName;
    _frame = frameSize;
    _open = true;
}

engine::Bitmap RecordingDisplay::decode(std::string_view file) {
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
