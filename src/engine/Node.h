#pragma once

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Renderer;

/// A place in the scene graph. Its position is where its anchor, a fraction of its size, lies in the parent; its
/// children are placed from its top-left corner. Scale and rotation turn about the anchor. A higher order is in
/// front; equal orders keep the order of adding.
class Node : public Object {
public:
    static Ref<Node> create() { return make<Node>(); }

    Node();
    ~Node() override;

    void addChild(Ref<Node> child, int order = 0, const std::string& name = {});
    void removeChild(Node* child);
    void removeFromParent();
    Node* getParent() const { return _parent; }
    const std::vector<Ref<Node>>& getChildren() const { return _children; }
    /// The first direct child of that name.
    Node* getChildByName(std::string_view name) const;

    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int getOrder() const { return _order; }
    void setOrder(int order);

    Vec2 getPosition() const { return _position; }
    void setPosition(Vec2 position) { _position = position; }
    Vec2 getAnchor() const { return _anchor; }
    void setAnchor(Vec2 anchor) { _anchor = anchor; }
    Size getSize() const { return _size; }
    virtual void setSize(Size size) { _size = size; }
    Vec2 getScale() const { return _scale; }
    void setScale(float scale) { _scale = {scale, scale}; }
    void setScale(Vec2 scale) { _scale = scale; }
    /// Degrees, clockwise.
    float getRotation() const { return _rotation; }
    void setRotation(float degrees) { _rotation = degrees; }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    /// From 0 to 1; children are multiplied by it.
    float getAlpha() const { return _alpha; }
    void setAlpha(float alpha) { _alpha = alpha; }
    Colour getColour() const { return _colour; }
    void setColour(Colour colour) { _colour = colour; }
    /// A clipping node shows its children only within its own box.
    bool isClipping() const { return _clips; }
    void setClipping(bool clips) { _clips = clips; }

    /// Maps this node's coordinates to its parent's.
    Affine localTransform() const;
    /// Maps this node's coordinates to those of the root of its graph.
    Affine worldTransform() const;
    Vec2 toLocal(Vec2 rootPoint) const { return worldTransform().inverse().apply(rootPoint); }
    Rect localBox() const { return {0, 0, _size.width, _size.height}; }

    bool isRunning() const { return _running; }
    /// Called when the node joins a running scene; its callbacks run from then on. Overrides call the base first.
    virtual void onEnter();
    /// Called when it leaves; its callbacks wait. Overrides call the base last.
    virtual void onExit();

    /// Timers of this node, which end with it and wait while it is not in a running scene.
    void schedule(const std::string& key, Scheduler::Callback callback, float interval = 0,
                  unsigned times = Scheduler::forever, float delay = 0);
    void scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();

    /// Draws the node's own content; `transform` maps its coordinates to frame pixels.
    virtual void draw(Renderer& renderer, const Affine& transform, float alpha);
    /// Draws the node and its children in order.
    void visit(Renderer& renderer, const Affine& parentTransform, float parentAlpha);

private:
    void sortChildren();

    Node* _parent = nullptr;
    std::vector<Ref<Node>> _children;
    bool _childrenSorted = true;
    std::string _name;
    int _order = 0;
    Vec2 _position;
    Vec2 _anchor;
    Size _size;
    Vec2 _scale{1, 1};
    float _rotation = 0;
    bool _visible = true;
    float _alpha = 1;
    Colour _colour;
    bool _clips = false;
    bool _running = false;
};

} // namespace engine
