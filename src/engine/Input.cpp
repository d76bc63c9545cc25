/*
 * Keeps touch and key listeners by node and delivers events to those whose node is running and
 * visible in the given scene. A new touch is offered from front to back; the listener that takes
 * it is stored under the touch's id, and later moves and the end go straight to it without another
 * search. Keys and text are not taken by one listener but go down the whole list. Handlers may
 * change the listeners or touches while they run, so delivery works on copies.
 */
#include "engine/Input.h"

#include "engine/Scene.h"

#include <algorithm>

namespace engine {
namespace {

/// The nodes of a graph from front to back: the reverse of the order they are drawn in.
void collectFrontToBack(Node* node, std::vector<Node*>& order) {
    // A hidden node takes its whole subtree out of the search.
    if (!node->isVisible())
        return;
    std::vector<Node*> children;
    for (const Ref<Node>& child : node->getChildren())
        children.push_back(child.get());
    // Children of equal order keep their sequence, so after the reversal the later one comes
    // first: A, B and C with orders 0, 1 and 0 are visited as B, C, A.
    std::ranges::stable_sort(children, std::less{}, &Node::getOrder);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        collectFrontToBack(*child, order);
    order.push_back(node);
}

} // namespace

void Input::listen(Node* node, TouchHandlers handlers) {
    _touchListeners.push_back({WeakRef<Node>(node), std::make_shared<TouchHandlers>(std::move(handlers))});
}

void Input::listen(Node* node, KeyHandlers handlers) {
    _keyListeners.push_back({WeakRef<Node>(node), std::make_shared<KeyHandlers>(std::move(handlers))});
}

void Input::forget(const Node* node) {
    // Touches the node already owns are left alone; they hold the handlers through their own
    // shared pointer.
    std::erase_if(_touchListeners, [&](const auto& listener) { return listener.node.refersTo(node); });
    std::erase_if(_keyListeners, [&](const auto& listener) { return listener.node.refersTo(node); });
}

template <class Handlers>
std::vector<Input::Listener<Handlers>> Input::inFront(Scene* scene, std::vector<Listener<Handlers>>& listeners) {
    std::erase_if(listeners, [](const auto& listener) { return listener.node.expired(); });
    if (!scene || listeners.empty())
        return {};
    std::vector<Node*> order;
    collectFrontToBack(scene, order);
    std::vector<Listener<Handlers>> chosen;
    for (Node* node : order)
        for (const auto& listener : listeners)
            if (listener.node.get() == node && node->isRunning())
                chosen.push_back(listener);
    return chosen;
}

void Input::touchDown(Scene* scene, int id, Vec2 point, double time) {
    // An id that goes down again before its end is cancelled first, so the old owner is told
    // before the id changes hands.
    if (_touches.contains(id))
        finish(id, point, time, true);
    const Touch touch{id, point, point, time};
    for (const auto& listener : inFront(scene, _touchListeners)) {
        // A handler called earlier in this loop may have destroyed the node, so it is locked
        // again, and held for the length of the call.
        const Ref<Node> node = listener.node.lock();
        if (node && listener.handlers->began && listener.handlers->began(touch)) {
            // Stored only after `began` has returned true, so a listener without that handler gets
            // no moves and no end.
            _touches[id] = {touch, listener.node, listener.handlers};
            return;
        }
    }
}

void Input::touchMove(int id, Vec2 point, double time) {
    const auto found = _touches.find(id);
    if (found == _touches.end())
        return;
    found->second.touch.point = point;
    found->second.touch.time = time;
    // Copied because the handler may cancel touches and so erase the entry that `found` points to.
    const Owned owned = found->second;
    if (const Ref<Node> node = owned.node.lock(); node && owned.handlers->moved)
        owned.handlers->moved(owned.touch);
}

void Input::wheel(Scene* scene, Vec2 point, Vec2 delta) {
    for (const auto& listener : inFront(scene, _touchListeners)) {
        const Ref<Node> node = listener.node.lock();
        if (node && listener.handlers->wheel && listener.handlers->wheel(point, delta))
            return;
    }
}

void Input::touchUp(int id, Vec2 point, double time) {
    finish(id, point, time, false);
}

void Input::finish(int id, Vec2 point, double time, bool cancelled) {
    const auto found = _touches.find(id);
    if (found == _touches.end())
        return;
    Owned owned = found->second;
    // Erased before the handler runs, so `isDown` is already false inside it and a nested
    // `cancelAll` does not finish this touch twice.
    _touches.erase(found);
    owned.touch.point = point;
    owned.touch.time = time;
    const Ref<Node> node = owned.node.lock();
    if (!node)
        return;
    const auto& handler = cancelled ? owned.handlers->cancelled : owned.handlers->ended;
    if (handler)
        handler(owned.touch);
}

void Input::cancelAll() {
    // The first entry is looked up afresh each time, since a handler may itself add or end touches
    // and leave a kept iterator dangling.
    while (!_touches.empty()) {
        const Touch touch = _touches.begin()->second.touch;
        finish(touch.id, touch.point, touch.time, true);
    }
}

void Input::keyDown(Scene* scene, KeyCode key) {
    for (const auto& listener : inFront(scene, _keyListeners))
        if (const Ref<Node> node = listener.node.lock(); node && listener.handlers->pressed)
            listener.handlers->pressed(key);
}

void Input::keyUp(Scene* scene, KeyCode key) {
    for (const auto& listener : inFront(scene, _keyListeners))
        if (const Ref<Node> node = listener.node.lock(); node && listener.handlers->released)
            listener.handlers->released(key);
}

void Input::text(Scene* scene, const std::string& text) {
    for (const auto& listener : inFront(scene, _keyListeners))
        if (const Ref<Node> node = listener.node.lock(); node && listener.handlers->typed)
            listener.handlers->typed(text);
}

void Input::clear() {
    // Unlike `cancelAll`, this drops touches without calling their `cancelled` handlers.
    _touches.clear();
    _touchListeners.clear();
    _keyListeners.clear();
}

} // namespace engine
