#include "engine/TextCache.h"

#include <cstring>

namespace engine {
namespace {

template <class Value>
void append(std::string& key, const Value& value) {
    char bytes[sizeof(Value)];
    std::memcpy(bytes, &value, sizeof(Value));
    key.append(bytes, sizeof(Value));
}

/// Every field of the block, so that two blocks share a key only when they are set alike.
std::string keyOf(const TextBlock& block) {
    std::string key;
    for (const TextRun& run : block.runs) {
        append(key, run.text.size());
        key += run.text;
        append(key, run.colour);
    }
    append(key, block.runs.size());
    append(key, block.size);
    append(key, block.weight);
    append(key, block.maxWidth);
    append(key, block.maxHeight);
    append(key, block.wrap);
    append(key, block.align);
    return key;
}

} // namespace

TextMetrics TextCache::measure(const TextBlock& block) {
    const std::string key = keyOf(block);
    if (const TextMetrics* found = _metrics.find(key))
        return *found;
    return _metrics.add(key, _typesetter.measure(block));
}

std::shared_ptr<const Picture> TextCache::picture(const TextBlock& block, float scale, int margin) {
    std::string key = keyOf(block);
    append(key, scale);
    append(key, margin);
    if (const auto* found = _pictures.find(key))
        return *found;
    std::shared_ptr<const Picture> made = _textures.make(_typesetter.render(block, scale, margin));
    // A block that draws nothing is asked for again, and costs nothing to keep out.
    return made ? _pictures.add(key, std::move(made)) : nullptr;
}

void TextCache::clear() {
    _metrics.clear();
    _pictures.clear();
}

} // namespace engine
