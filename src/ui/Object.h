#pragma once

#include "ui/Event.h"

#include "engine/Node.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Element;

/// How an object follows its parent's size. Several may be combined.
enum Pin : unsigned {
    PinNone = 0,
    /// Keeps its distance to the parent's right edge.
    PinRight = 1,
    PinBottom = 2,
    /// Grows with the parent's width, keeping both margins.
    PinWidth = 4,
    PinHeight = 8,
    /// Keeps its offset from the parent's centre.
    PinCentreX = 16,
    PinCentreY = 32,
    PinFill = PinWidth | PinHeight,
    PinCentre = PinCentreX | PinCentreY,
};

/// What a controller's page sets on an object; what a page does not set comes back to how the object was built.
struct Gear {
    std::string controller;
    int page = 0;
    std::optional<bool> visible;
    std::optional<engine::Rect> box;
    std::optional<engine::Colour> colour;
    std::optional<std::string> text;
    std::optional<std::string> icon;
};

/// An object of the UI. Its box is in its parent's coordinates with the top-left corner at (x, y), unless its pivot
/// is its anchor: then (x, y) is where the pivot lies, and so are touches in its coordinates. Its children are
/// always placed from its top-left corner. Scale and rotation turn about the pivot.
class Object : public engine::Node {
public:
    Object();

    float getX() const { return _xy.x; }
    float getY() const { return _xy.y; }
    engine::Vec2 getXY() const { return _xy; }
    void setXY(engine::Vec2 xy);
    void setX(float x) { setXY({x, _xy.y}); }
    void setY(float y) { setXY({_xy.x, y}); }
    float getWidth() const { return getSize().width; }
    float getHeight() const { return getSize().height; }
    void setSize(engine::Size size) override;
    /// The box's top-left corner and size in the parent, whatever the pivot.
    engine::Rect getBox() const;
    void setBox(const engine::Rect& box);

    engine::Vec2 getPivot() const { return getAnchor(); }
    void setPivot(engine::Vec2 pivot, bool asAnchor = false);
    bool isPivotAsAnchor() const { return _pivotAsAnchor; }

    void setSortingOrder(int order) { setOrder(order); }
    int getSortingOrder() const { return getOrder(); }
    unsigned getPins() const { return _pins; }
    void setPins(unsigned pins) { _pins = pins; }

    /// An object that is not touchable lets touches through to what is behind it, children included.
    bool isTouchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }
    /// Greyed: drawn without colour and, for buttons, not clickable.
    bool isGrayed() const { return _grayed; }
    virtual void setGrayed(bool grayed) { _grayed = grayed; }

    /// The text, icon and tint of objects that have one; elsewhere nothing happens.
    virtual const std::string& getText() const;
    virtual void setText(const std::string& text);
    virtual const std::string& getIcon() const;
    virtual void setIcon(const std::string& url);
    virtual void setTint(engine::Colour colour) { setColour(colour); }
    /// Shows an engine node, such as particles or a skeleton, inside the object, in front of its other children.
    /// The node's position is kept at the centre of the box, so an emitter or a skeleton's root sits there; null
    /// removes it. One at a time: a new one replaces the last.
    virtual void setContent(engine::Ref<engine::Node> node);
    engine::Node* getContent() const { return _content.get(); }

    /// In the coordinates of the root, and back.
    engine::Vec2 localToRoot(engine::Vec2 local) const;
    engine::Vec2 rootToLocal(engine::Vec2 root) const;
    /// Whether `local`, in this object's coordinates, is on it.
    bool contains(engine::Vec2 local) const;

    /// The front-most touchable object at `local`, this or one below it; null when none is.
    virtual Object* hitTest(engine::Vec2 local);

    Listeners& onTouchBegin() { return _touchBegin; }
    Listeners& onTouchMove() { return _touchMove; }
    Listeners& onTouchEnd() { return _touchEnd; }
    Listeners& onClickEvent() { return _click; }
    /// A mouse wheel over the object; a handler that uses it stops the event.
    Listeners& onWheel() { return _wheel; }
    /// A click: the touch ended on the object it began on, and nothing took it for a drag.
    template <class Owner>
    void onClick(Owner* owner, void (Owner::*handler)(Event&), int tag = 0) {
        _click.add(
            owner, [owner, handler](Event& event) { (owner->*handler)(event); }, tag);
    }
    void onClick(const engine::Object* owner, Listeners::Handler handler, int tag = 0) {
        _click.add(owner, std::move(handler), tag);
    }
    bool wantsTouch() const { return !_touchBegin.isEmpty() || !_touchMove.isEmpty() || !_touchEnd.isEmpty(); }
    /// Called by the root; a button, for one, shows itself pressed.
    virtual void handleTouchBegin(Event& event) { _touchBegin.emit(event); }
    virtual void handleTouchMove(Event& event) { _touchMove.emit(event); }
    virtual void handleTouchEnd(Event& event) { _touchEnd.emit(event); }
    virtual void handleClick(Event& event) { _click.emit(event); }
    virtual bool hasClickHandlers() const { return !_click.isEmpty(); }

    /// Reads the attributes that every object has.
    void setUp(Element& element);
    void addGear(Gear gear);
    /// Shows `page` of the controller by that name.
    void applyController(const std::string& controller, int page);
    /// The parent changed size from `before`; pins follow it.
    void followParent(engine::Size before, engine::Size after);

    /// A value for the game's own use, such as the song a row shows.
    int getData() const { return _data; }
    void setData(int data) { _data = data; }

private:
    void place();
    /// The box moved and grown as the pins follow a parent that has grown by `grown`, which may be negative.
    engine::Rect pinned(engine::Rect box, engine::Vec2 grown) const;

    engine::Vec2 _xy;
    bool _pivotAsAnchor = false;
    unsigned _pins = PinNone;
    /// How much the parent has grown since this object was placed in it, which its pins have followed.
    engine::Vec2 _parentGrowth;
    bool _touchable = true;
    bool _grayed = false;
    int _data = 0;
    engine::Ref<engine::Node> _content;
    Listeners _touchBegin, _touchMove, _touchEnd, _click, _wheel;

    struct Built {
        bool visible;
        engine::Rect box;
        engine::Colour colour;
        std::string text;
        std::string icon;
    };
    std::vector<Gear> _gears;
    std::optional<Built> _built;
};

} // namespace ui
