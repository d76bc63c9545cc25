#pragma once

#include "engine/Geometry.h"
#include "engine/Object.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;
class Scene;

enum class KeyCode { Unknown = 0, Back = 6, Enter, Backspace, Left, Right, Home, End, Delete };

/// One finger. Points are in the coordinates of the running scene's root.
struct Touch {
    int id = 0;
    Vec2 point;
    Vec2 start;
    /// Seconds of play clock at which it happened.
    double time = 0;
};

struct TouchHandlers {
    /// True takes the touch: its moves and its end come to this listener alone.
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    /// A mouse wheel turned over `point` by `delta` design pixels; true takes it.
    std::function<bool(Vec2 point, Vec2 delta)> wheel;
};

struct KeyHandlers {
    std::function<void(KeyCode)> pressed;
    std::function<void(KeyCode)> released;
    /// Typed text while text input is on, as UTF-8.
    std::function<void(const std::string&)> typed;
};

/// Hands touches and keys to the listeners of the running scene, front-most node first. A listener ends with its
/// node. The scene that is being replaced gets nothing more.
class Input {
public:
    void listen(Node* node, TouchHandlers handlers);
    void listen(Node* node, KeyHandlers handlers);
    void forget(const Node* node);

    void touchDown(Scene* scene, int id, Vec2 point, double time);
    void touchMove(int id, Vec2 point, double time);
    void touchUp(int id, Vec2 point, double time);
    /// Goes to the front-most listener that takes it.
    void wheel(Scene* scene, Vec2 point, Vec2 delta);
    /// Ends every touch without its end, as when the game goes to the background.
    void cancelAll();
    bool isDown(int id) const { return _touches.contains(id); }

    void keyDown(Scene* scene, KeyCode key);
    void keyUp(Scene* scene, KeyCode key);
    void text(Scene* scene, const std::string& text);

    void clear();

private:
    template <class Handlers>
    struct Listener {
        WeakRef<Node> node;
        std::shared_ptr<Handlers> handlers;
    };
    struct Owned {
        Touch touch;
        WeakRef<Node> node;
        std::shared_ptr<TouchHandlers> handlers;
    };

    template <class Handlers>
    std::vector<Listener<Handlers>> inFront(Scene* scene, std::vector<Listener<Handlers>>& listeners);
    void finish(int id, Vec2 point, double time, bool cancelled);

    std::vector<Listener<TouchHandlers>> _touchListeners;
    std::vector<Listener<KeyHandlers>> _keyListeners;
    std::map<int, Owned> _touches;
};

} // namespace engine
