/*
 * Turns the input's touches and wheel turns into events on UI objects. `began` records who listens
 * to a touch in `_touches` under its id; `moved`, `ended` and `takeTouch` work from that entry and
 * ignore an id that has none. Handlers may take the touch or drop objects while they run, so the
 * loops over listeners use copies and weak references. `current` finds the root by its name in the
 * running scene, unless a `Building` is alive.
 */
#include "ui/Root.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>

namespace ui {

Root* Root::_building = nullptr;

namespace {
constexpr const char* rootName = "UIRoot";
}

engine::Ref<Root> Root::create(engine::Scene& scene, int order) {
    auto root = engine::make<Root>();
    root->setName(rootName);
    root->setSize(scene.getSize());
    scene.addChild(root, order);
    return root;
}

Root* Root::of(const engine::Scene* scene) {
    return scene ? dynamic_cast<Root*>(scene->getChildByName(rootName)) : nullptr;
}

Root* Root::current() {
    return _building ? _building : of(engine::Engine::instance().getRunningScene());
}

// Scopes nest: each puts back the root it found, so they must end in reverse order of their
// making.
Root::Building::Building(Root* root) : _previous(_building) {
    _building = root;
}

Root::Building::~Building() {
    _building = _previous;
}

void Root::onEnter() {
    Component::onEnter();
    // Entering again replaces the earlier registration instead of adding a second.
    engine::Engine::instance().input().forget(this);
    engine::Engine::instance().input().listen(
        this, engine::TouchHandlers{
                  .began = [this](const engine::Touch& touch) { return began(touch); },
                  .moved = [this](const engine::Touch& touch) { moved(touch); },
                  .ended = [this](const engine::Touch& touch) { ended(touch, false); },
                  .cancelled = [this](const engine::Touch& touch) { ended(touch, true); },
                  .wheel = [this](engine::Vec2 point, engine::Vec2 delta) { return wheel(point, delta); },
              });
}

Event Root::eventFor(Object& sender, Object* target, const engine::Touch& touch) const {
    Event event;
    event.sender = &sender;
    event.target = target;
    event.touchId = touch.id;
    event.point = touch.point;
    event.local = sender.rootToLocal(touch.point);
    return event;
}

bool Root::began(const engine::Touch& touch) {
    // A handler may drop the last other reference to this root, which must outlive the call.
    const engine::Ref<Root> keep(this);
    Object* target = hitTest(toLocal(touch.point));
    if (!target || target == this)
        return false;
    Down down{engine::WeakRef<Object>(target), {}, false};
    std::vector<engine::Ref<Object>> chain;
    // The parents are collected, and held, before any handler runs, since a handler may change the
    // tree.
    for (engine::Node* node = target; node && node != this; node = node->getParent())
        if (auto* object = dynamic_cast<Object*>(node))
            chain.emplace_back(object);
    for (const engine::Ref<Object>& object : chain)
        if (object->wantsTouch())
            down.listeners.emplace_back(object.get());
    // Stored before the handlers run, because one may call `takeTouch` at once, as a scroll pane
    // does when it catches moving content.
    _touches[touch.id] = down;
    for (const engine::Ref<Object>& object : chain) {
        Event event = eventFor(*object, target, touch);
        object->handleTouchBegin(event);
        // Stopping ends only the bubbling of the begin; listeners further up stay recorded and
        // still get moves and the end.
        if (event.stopped)
            break;
    }
    return true;
}

void Root::moved(const engine::Touch& touch) {
    const auto found = _touches.find(touch.id);
    if (found == _touches.end())
        return;
    const engine::Ref<Root> keep(this);
    // A copy, since `takeTouch` called from a handler erases from the stored listeners.
    const Down down = found->second;
    for (const auto& listener : down.listeners)
        if (const engine::Ref<Object> object = listener.lock(); object && listens(touch.id, *object)) {
            Event event = eventFor(*object, down.target.get(), touch);
            object->handleTouchMove(event);
        }
}

bool Root::listens(int touchId, const Object& object) const {
    // One that another took the touch from during this very move hears no more of it.
    const auto found = _touches.find(touchId);
    return found != _touches.end() &&
           std::ranges::any_of(found->second.listeners, [&](const auto& each) { return each.refersTo(&object); });
}

void Root::ended(const engine::Touch& touch, bool cancelled) {
    const auto found = _touches.find(touch.id);
    if (found == _touches.end())
        return;
    const engine::Ref<Root> keep(this);
    const Down down = found->second;
    // Erased before the handlers run, so during `handleTouchEnd` `isDown` is already false and a
    // call to `cancelClick` comes too late.
    _touches.erase(found);
    for (const auto& listener : down.listeners)
        if (const engine::Ref<Object> object = listener.lock()) {
            Event event = eventFor(*object, down.target.get(), touch);
            object->handleTouchEnd(event);
        }
    const engine::Ref<Object> target = down.target.lock();
    // The end handlers may have destroyed the target or taken it out of the running scene.
    if (cancelled || down.clickCancelled || !target || !target->isRunning())
        return;
    // The touch must end on the object where it began, or on something inside it.
    Object* under = hitTest(toLocal(touch.point));
    bool onTarget = false;
    // Walks up from the object under the finger: a touch that began on a row and ends on its label
    // counts, but one that began on the label and ends on the row beside it does not.
    for (engine::Node* node = under; node; node = node->getParent())
        onTarget |= node == target.get();
    if (!onTarget)
        return;
    // One object at most gets the click, and the root itself never does.
    for (engine::Node* node = target; node && node != this; node = node->getParent()) {
        auto* object = dynamic_cast<Object*>(node);
        if (!object || !object->hasClickHandlers())
            continue;
        const engine::Ref<Object> clicked(object);
        Event event = eventFor(*object, target, touch);
        object->handleClick(event);
        return;
    }
}

bool Root::wheel(engine::Vec2 point, engine::Vec2 delta) {
    const engine::Ref<Root> keep(this);
    for (engine::Node* node = hitTest(toLocal(point)); node && node != this; node = node->getParent()) {
        auto* object = dynamic_cast<Object*>(node);
        if (!object)
            continue;
        const engine::Ref<Object> hold(object);
        Event event;
        event.sender = object;
        event.point = point;
        event.local = object->rootToLocal(point);
        event.delta = delta;
        object->onWheel().emit(event);
        // An object that leaves the event unstopped passes it to its parents, so a list at its end
        // lets an outer one scroll.
        if (event.stopped)
            return true;
    }
    return false;
}

void Root::cancelClick(int touchId) {
    if (const auto found = _touches.find(touchId); found != _touches.end())
        found->second.clickCancelled = true;
}

bool Root::isClickCancelled(int touchId) const {
    const auto found = _touches.find(touchId);
    return found != _touches.end() && found->second.clickCancelled;
}

void Root::takeTouch(int touchId, Object& taker, engine::Vec2 point) {
    const auto found = _touches.find(touchId);
    if (found == _touches.end())
        return;
    const engine::Ref<Root> keep(this);
    // Set before the others get their end, so that they can tell from `isClickCancelled` that no
    // click follows.
    found->second.clickCancelled = true;
    std::vector<engine::WeakRef<Object>> others;
    // The taker is kept, not added: unless it already listens, nobody hears the rest of the touch.
    std::erase_if(found->second.listeners, [&](const engine::WeakRef<Object>& listener) {
        if (listener.refersTo(&taker))
            return false;
        others.push_back(listener);
        return true;
    });
    // Copied because the handlers below may remove the entry.
    const engine::WeakRef<Object> target = found->second.target;
    const engine::Touch touch{touchId, point, point, engine::Engine::instance().time()};
    for (const auto& listener : others)
        if (const engine::Ref<Object> object = listener.lock()) {
            Event event = eventFor(*object, target.get(), touch);
            object->handleTouchEnd(event);
        }
}

} // namespace ui
