/*
 * Looks up children by name or dotted path, decides which object a touch lands on, and keeps the
 * component's controllers and transitions. The wiring calls that take a path go through `child`,
 * which resolves it with `findPath` and warns when that fails, so on a missing name they log and
 * change nothing. The full-size views are made from a package item, sized against the current root
 * where there is one, and only then added.
 */
#include "ui/Component.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Transition.h"

#include "engine/Engine.h"

#include <algorithm>
#include <deque>

namespace ui {

Component::Component() = default;
Component::~Component() = default;

void Component::addChild(engine::Ref<Object> child, int sortingOrder) {
    engine::Node::addChild(child, sortingOrder);
}

Object* Component::getChild(const std::string& name) const {
    // Breadth first, so that the nearest of several of one name wins.
    std::deque<const engine::Node*> waiting{this};
    while (!waiting.empty()) {
        const engine::Node* node = waiting.front();
        waiting.pop_front();
        for (const engine::Ref<engine::Node>& child : node->getChildren()) {
            if (child->getName() == name)
                if (auto* object = dynamic_cast<Object*>(child.get()))
                    return object;
            // Every child that did not end the search is queued, plain engine nodes too, so an
            // object that sits below a node of another kind is still found.
            waiting.push_back(child.get());
        }
    }
    return nullptr;
}

Object* Component::findPath(const std::string& path) const {
    const Component* within = this;
    Object* found = nullptr;
    size_t start = 0;
    // `<=` gives the name after the last dot its pass. For "a.b" the passes start at 0 and 2, then
    // `start` is 4, past the size of 3. An empty path also gets one pass, which looks for a child
    // with an empty name.
    while (start <= path.size()) {
        const size_t dot = std::min(path.find('.', start), path.size());
        if (!within)
            return nullptr;
        found = within->getChild(path.substr(start, dot - start));
        if (!found)
            return nullptr;
        // Null when the object found is no component. That matters only if another name follows,
        // so the last name of a path may be any kind of object.
        within = dynamic_cast<Component*>(found);
        start = dot + 1;
    }
    return found;
}

void Component::warnMissing(const std::string& path, const char* kind) const {
    engine::log::warning("The child '" + path + "' of " + (_url.empty() ? getName() : _url) + " is " + kind);
}

void Component::setText(const std::string& path, const std::string& text) {
    if (Object* object = child(path))
        object->setText(text);
}

void Component::setPicture(const std::string& path, const std::string& url) {
    if (Object* object = child(path))
        object->setIcon(url);
}

void Component::setVisible(const std::string& path, bool visible) {
    if (Object* object = child(path))
        object->setVisible(visible);
}

// `local` is in this component's own coordinates. A hidden or untouchable component shuts out its
// whole subtree, while children that reach beyond the box can be hit unless it clips.
Object* Component::hitTest(engine::Vec2 local) {
    if (!isVisible() || !isTouchable())
        return nullptr;
    const bool inside = contains(local);
    if (isClipping() && !inside)
        return nullptr;
    const auto& children = getChildren();
    // Front to back: the reverse of drawing, which is by sorting order and then the order of adding.
    std::vector<engine::Node*> order;
    order.reserve(children.size());
    for (const engine::Ref<engine::Node>& child : children)
        order.push_back(child.get());
    // Stable, so that children of equal order keep the order of adding. With A, B, C of orders 0,
    // 1, 0 the sorted list is A, C, B, and the walk from its end tries B, C, A.
    std::ranges::stable_sort(order, std::less{}, &engine::Node::getOrder);
    for (auto node = order.rbegin(); node != order.rend(); ++node) {
        auto* object = dynamic_cast<Object*>(*node);
        if (!object)
            continue;
        const engine::Vec2 inChild = object->localTransform().inverse().apply(local);
        if (Object* hit = object->hitTest(inChild))
            return hit;
    }
    // The component itself comes last, after every child has declined the point.
    return _opaque && inside ? this : nullptr;
}

Controller* Component::addController(const std::string& name, std::vector<std::string> pages) {
    _controllers.push_back(engine::make<Controller>(*this, name, std::move(pages)));
    return _controllers.back();
}

// The first added wins when two share a name.
Controller* Component::getController(const std::string& name) const {
    const auto found = std::ranges::find_if(_controllers, [&](const auto& each) { return each->getName() == name; });
    return found == _controllers.end() ? nullptr : found->get();
}

void Component::addTransition(engine::Ref<Transition> transition) {
    _transitions.push_back(std::move(transition));
}

Transition* Component::getTransition(const std::string& name) const {
    const auto found = std::ranges::find_if(_transitions, [&](const auto& each) { return each->getName() == name; });
    return found == _transitions.end() ? nullptr : found->get();
}

// `onComplete` is handed to the transition, so it is not called when the transition is missing.
void Component::playTransition(const std::string& name, std::function<void()> onComplete) {
    if (Transition* transition = getTransition(name))
        transition->play(1, 0, std::move(onComplete));
    else
        engine::log::warning("Missing transition '" + name + "' of " + (_url.empty() ? getName() : _url));
}

engine::Ref<Component> Component::addFullScreen(const std::string& package, const std::string& item) {
    // The cast gives null for an item that is not a component as well as for none at all. What
    // `createObject` returned lives until the end of this statement, so the new reference takes
    // hold before that one lets go.
    engine::Ref<Component> view =
        engine::Ref<Component>(dynamic_cast<Component*>(Package::createObject(package, item).get()));
    if (!view)
        return nullptr;
    const Root* root = Root::current();
    // Without a root it takes this component's own size.
    view->setBox({0, 0, root ? root->getWidth() : getWidth(), root ? root->getHeight() : getHeight()});
    addChild(view);
    return view;
}

engine::Ref<Component> Component::addFullWidth(const std::string& package, const std::string& item) {
    engine::Ref<Component> view =
        engine::Ref<Component>(dynamic_cast<Component*>(Package::createObject(package, item).get()));
    if (!view)
        return nullptr;
    const Root* root = Root::current();
    // Only the width is replaced, by the design width when there is no root; the height stays as
    // made.
    view->setSize({root ? root->getWidth() : engine::Engine::instance().designResolution().width, view->getHeight()});
    addChild(view);
    setSize(view->getSize());
    return view;
}

} // namespace ui
