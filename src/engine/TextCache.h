#pragma once

#include "engine/Textures.h"
#include "engine/devices/Typesetter.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

/// The layouts and the pictures of the texts set lately. A list row that shows a text again, as a fling brings the
/// row back, neither lays the text out nor draws it anew.
class TextCache {
public:
    /// How many layouts, and how many pictures, are kept.
    static constexpr size_t kept = 256;

    TextCache(Typesetter& typesetter, Textures& textures) : _typesetter(typesetter), _textures(textures) {}

    TextMetrics measure(const TextBlock& block);
    /// The block as `Typesetter::render` draws it, `scale` pixels to a design pixel, with `margin` pixels around.
    std::shared_ptr<const Picture> picture(const TextBlock& block, float scale, int margin);
    void clear();

private:
    /// The most recently used values by key, the least recent dropped past `kept`.
    template <class Value>
    class Recent {
    public:
        const Value* find(const std::string& key) {
            const auto found = _values.find(key);
            if (found == _values.end())
                return nullptr;
            _order.splice(_order.begin(), _order, found->second.second);
            return &found->second.first;
        }
        const Value& add(const std::string& key, Value value) {
            if (_values.size() >= kept) {
                _values.erase(_order.back());
                _order.pop_back();
            }
            _order.push_front(key);
            return _values.emplace(key, std::make_pair(std::move(value), _order.begin())).first->second.first;
        }
        void clear() {
            _values.clear();
            _order.clear();
        }

    private:
        std::list<std::string> _order;
        std::unordered_map<std::string, std::pair<Value, std::list<std::string>::iterator>> _values;
    };

    Typesetter& _typesetter;
    Textures& _textures;
    Recent<TextMetrics> _metrics;
    Recent<std::shared_ptr<const Picture>> _pictures;
};

} // namespace engine
