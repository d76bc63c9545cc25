/*
 * Keeps a tree of nodes and walks it to draw and to start and stop timers. A parent holds its
 * children by counted references, while a child points back with a plain pointer that is cleared
 * when the two part. Running spreads down through onEnter and onExit, which addChild and
 * removeChild call when the parent is running. visit carries transform and alpha down the tree and
 * sorts a child list that was marked as unsorted.
 */
#include "engine/Node.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <algorithm>

namespace engine {

Node::Node() {
    // A node's timers wait until it joins a running scene.
    Engine::instance().scheduler().pause(this);
}

Node::~Node() {
    // A child held by another Ref outlives this node, so its back pointer must not be left
    // dangling.
    for (const Ref<Node>& child : _children)
        child->_parent = nullptr;
    if (Engine::isStarted()) {
        Engine::instance().scheduler().unscheduleAll(this);
        Engine::instance().notifications().forgetAll(this);
    }
}

void Node::addChild(Ref<Node> child, int order, const std::string& name) {
    if (!child || child->_parent == this)
        return;
    // A node has one parent at a time, so it leaves the old one first; the Ref argument keeps it
    // alive meanwhile.
    if (child->_parent)
        child->removeFromParent();
    child->_parent = this;
    child->_order = order;
    if (!name.empty())
        child->_name = name;
    _children.push_back(child);
    _childrenSorted = false;
    if (_running)
        child->onEnter();
}

void Node::removeChild(Node* child) {
    const auto found = std::ranges::find_if(_children, [&](const Ref<Node>& each) { return each.get() == child; });
    if (found == _children.end())
        return;
    // The child may be in the middle of its own handler: it lives until the step ends.
    child->keepUntilStepEnds();
    if (child->_running)
        child->onExit();
    child->_parent = nullptr;
    // onExit may have changed the list and made the earlier iterator invalid, so the child is
    // looked up again.
    _children.erase(std::ranges::find_if(_children, [&](const Ref<Node>& each) { return each.get() == child; }));
}

void Node::removeFromParent() {
    if (_parent)
        _parent->removeChild(this);
}

Node* Node::getChildByName(std::string_view name) const {
    const auto found = std::ranges::find_if(_children, [&](const Ref<Node>& each) { return each->_name == name; });
    return found == _children.end() ? nullptr : found->get();
}

void Node::setOrder(int order) {
    _order = order;
    if (_parent)
        _parent->_childrenSorted = false;
}

Affine Node::localTransform() const {
    // Factors apply from right to left, so the pivot is moved to zero before scaling and turning.
    // With position (100, 50), anchor (0.5, 0.5), size 40 by 20 and scale 2, the corner (0, 0)
    // becomes (-20, -10), then (-40, -20), then (60, 30).
    const Vec2 pivot{_anchor.x * _size.width, _anchor.y * _size.height};
    Affine transform = Affine::translation(_position);
    if (_rotation != 0)
        transform = transform * Affine::rotation(_rotation);
    if (_scale.x != 1 || _scale.y != 1)
        transform = transform * Affine::scaling(_scale);
    return transform * Affine::translation({-pivot.x, -pivot.y});
}

Affine Node::worldTransform() const {
    Affine transform = localTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        transform = ancestor->localTransform() * transform;
    return transform;
}

void Node::onEnter() {
    // Set before the children are visited: a child that a handler adds meanwhile enters through
    // addChild, and the check on _running below keeps it from entering twice.
    _running = true;
    Engine::instance().scheduler().resume(this);
    // A copy: a child's onEnter may change the list.
    const std::vector<Ref<Node>> children = _children;
    for (const Ref<Node>& child : children)
        if (child->_parent == this && !child->_running)
            child->onEnter();
}

void Node::onExit() {
    const std::vector<Ref<Node>> children = _children;
    for (const Ref<Node>& child : children)
        if (child->_parent == this && child->_running)
            child->onExit();
    Engine::instance().scheduler().pause(this);
    _running = false;
}

void Node::schedule(const std::string& key, Scheduler::Callback callback, float interval, unsigned times, float delay) {
    Engine::instance().scheduler().schedule(this, key, std::move(callback), interval, times, delay);
}

void Node::scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay) {
    Engine::instance().scheduler().scheduleOnce(this, key, std::move(callback), delay);
}

void Node::unschedule(const std::string& key) {
    Engine::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Engine::instance().scheduler().unscheduleAll(this);
}

void Node::draw(Renderer&, const Affine&, float) {}

void Node::sortChildren() {
    if (_childrenSorted)
        return;
    std::ranges::stable_sort(_children, std::less{}, [](const Ref<Node>& child) { return child->_order; });
    _childrenSorted = true;
}

void Node::visit(Renderer& renderer, const Affine& parentTransform, float parentAlpha) {
    if (!_visible)
        return;
    const Affine transform = parentTransform * localTransform();
    const float alpha = parentAlpha * _alpha;
    // When pushClip returns false the whole subtree is skipped, and popClip with it, so that the
    // two stay paired.
    if (_clips && !renderer.pushClip(transform.bounds(localBox())))
        return;
    draw(renderer, transform, alpha);
    sortChildren();
    for (const Ref<Node>& child : _children)
        child->visit(renderer, transform, alpha);
    if (_clips)
        renderer.popClip();
}

} // namespace engine
