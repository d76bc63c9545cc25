/*
 * Keeps a UI box in step with the engine node beneath it, which is positioned by its anchor.
 * Changes of position, size or pivot end in place, which turns (x, y) into that anchor position. A
 * change of size is also passed to child objects, which move or grow by their pins and add up how
 * far the parent has grown. applyController relies on that sum to restore or replace boxes written
 * for the parent's first size.
 */
#include "ui/Object.h"

#include "ui/Element.h"

#include "engine/Log.h"

#include <algorithm>

namespace ui {
namespace {

// getText and getIcon return references, so the empty string they share has to outlive the calls.
const std::string nothing;

} // namespace

Object::Object() = default;

void Object::setXY(engine::Vec2 xy) {
    _xy = xy;
    place();
}

void Object::setSize(engine::Size size) {
    // The old size is read before the engine takes the new one, since children need the
    // difference. The node is placed again even when (x, y) stays, because its anchor position
    // depends on the size.
    const engine::Size before = getSize();
    engine::Node::setSize(size);
    place();
    if (_content)
        _content->setPosition(size.centre());
    if (before != size)
        for (const engine::Ref<engine::Node>& child : getChildren())
            if (auto* object = dynamic_cast<Object*>(child.get()))
                object->followParent(before, size);
}

engine::Rect Object::getBox() const {
    const engine::Size size = getSize();
    if (!_pivotAsAnchor)
        return {_xy.x, _xy.y, size.width, size.height};
    const engine::Vec2 pivot = getPivot();
    // With the pivot as anchor, (x, y) = (100, 50), a size of 40 by 20 and a central pivot give a
    // box at (80, 40).
    return {_xy.x - pivot.x * size.width, _xy.y - pivot.y * size.height, size.width, size.height};
}

void Object::setBox(const engine::Rect& box) {
    // setSize is virtual, so a subclass that lays out its contents by size does so here as well.
    setSize({box.width, box.height});
    const engine::Vec2 pivot = getPivot();
    setXY(_pivotAsAnchor ? engine::Vec2{box.x + pivot.x * box.width, box.y + pivot.y * box.height}
                         : engine::Vec2{box.x, box.y});
}

void Object::setPivot(engine::Vec2 pivot, bool asAnchor) {
    // Read before the pivot and the flag change, as getBox depends on both. A box at (10, 20) of
    // 100 by 50 that takes a central pivot as anchor ends with (x, y) = (60, 45).
    const engine::Rect box = getBox();
    setAnchor(pivot);
    _pivotAsAnchor = asAnchor;
    // The box stays where it was; only what (x, y) means may change.
    setBox(box);
}

void Object::place() {
    // The engine places a node by its anchor; without the pivot as anchor, (x, y) is the top-left corner.
    const engine::Size size = getSize();
    const engine::Vec2 pivot = getPivot();
    setPosition(_pivotAsAnchor ? _xy : engine::Vec2{_xy.x + pivot.x * size.width, _xy.y + pivot.y * size.height});
}

const std::string& Object::getText() const {
    return nothing;
}

void Object::setText(const std::string&) {}

const std::string& Object::getIcon() const {
    return nothing;
}

void Object::setIcon(const std::string&) {}

void Object::setContent(engine::Ref<engine::Node> node) {
    if (_content)
        removeChild(_content);
    _content = std::move(node);
    if (!_content)
        return;
    // Far above ordinary sorting orders, so that the content stays in front of the other children.
    constexpr int inFront = 1 << 20;
    addChild(_content, inFront);
    _content->setPosition(getSize().centre());
}

engine::Vec2 Object::localToRoot(engine::Vec2 local) const {
    // With the pivot as anchor, local points count from the pivot but the engine counts from the
    // top-left corner; rootToLocal takes the same offset off again.
    if (_pivotAsAnchor)
        local = local + engine::Vec2{getPivot().x * getWidth(), getPivot().y * getHeight()};
    return worldTransform().apply(local);
}

engine::Vec2 Object::rootToLocal(engine::Vec2 root) const {
    const engine::Vec2 local = toLocal(root);
    if (!_pivotAsAnchor)
        return local;
    return local - engine::Vec2{getPivot().x * getWidth(), getPivot().y * getHeight()};
}

bool Object::contains(engine::Vec2 local) const {
    // `local` is from the top-left corner here, as the engine measures.
    return local.x >= 0 && local.y >= 0 && local.x < getWidth() && local.y < getHeight();
}

Object* Object::hitTest(engine::Vec2 local) {
    // Asks about this object alone; a class with touchable children has to look at them in its
    // override.
    return isVisible() && _touchable && contains(local) ? this : nullptr;
}

void Object::setUp(Element& element) {
    if (auto name = element.text("name"))
        setName(*name);
    // The pivot comes first because its flag decides what (x, y) means. After it, "xy" and "size"
    // override the matching parts of "box".
    if (auto pivot = element.pair("pivot"))
        setPivot(*pivot, element.flag("anchor", false));
    if (auto box = element.box("box"))
        setBox(*box);
    if (auto xy = element.pair("xy"))
        setXY(*xy);
    if (auto size = element.pair("size"))
        setSize({size->x, size->y});
    // A missing attribute falls back to the current value, so what a builder or a component has
    // set before is kept.
    setAlpha(element.number("alpha", getAlpha()));
    setVisible(element.flag("visible", isVisible()));
    setTouchable(element.flag("touchable", isTouchable()));
    setRotation(element.number("rotation", getRotation()));
    if (auto scale = element.pair("scale"))
        setScale(*scale);
    setSortingOrder(element.integer("order", getSortingOrder()));
    if (auto pins = element.text("pin")) {
        static const std::pair<const char*, unsigned> names[] = {
            {"right", PinRight}, {"bottom", PinBottom}, {"width", PinWidth},      {"height", PinHeight},
            {"fill", PinFill},   {"centre", PinCentre}, {"centre-x", PinCentreX}, {"centre-y", PinCentreY},
            {"left", PinNone},   {"top", PinNone}};
        // Words are parted by a single space and their pins are combined: "right bottom" gives 1 |
        // 2 = 3. An unknown word is reported and the others still count. The last word has no
        // space after it, so its end is cut to the length of the text.
        size_t start = 0;
        while (start < pins->size()) {
            const size_t end = std::min(pins->find(' ', start), pins->size());
            const std::string word = pins->substr(start, end - start);
            const auto found = std::ranges::find_if(names, [&](const auto& pair) { return word == pair.first; });
            if (found == std::end(names))
                element.fault("unknown pin '" + word + "'");
            else
                _pins |= found->second;
            start = end + 1;
        }
    }
    if (element.flag("grayed", false))
        setGrayed(true);
}

void Object::addGear(Gear gear) {
    _gears.push_back(std::move(gear));
}

void Object::applyController(const std::string& controller, int page) {
    // An object without a gear for this controller is left untouched, and nothing is recorded for
    // it.
    if (std::ranges::none_of(_gears, [&](const Gear& gear) { return gear.controller == controller; }))
        return;
    // Boxes, the built one as a page's, are those of the component as written; the pins move them as they moved it.
    if (!_built)
        _built = Built{isVisible(), pinned(getBox(), {-_parentGrowth.x, -_parentGrowth.y}), getColour(), getText(),
                       getIcon()};
    // Every property that some page of this controller sets returns to how it was built, then this page's apply.
    bool visible = _built->visible;
    engine::Rect box = _built->box;
    engine::Colour colour = _built->colour;
    std::string text = _built->text, icon = _built->icon;
    bool setsVisible = false, setsBox = false, setsColour = false, setsText = false, setsIcon = false;
    for (const Gear& gear : _gears) {
        if (gear.controller != controller)
            continue;
        // Gears of other pages count here too. If only page 1 hides the object, going to page 0
        // still has to set the visibility, to the built value.
        setsVisible |= gear.visible.has_value();
        setsBox |= gear.box.has_value();
        setsColour |= gear.colour.has_value();
        setsText |= gear.text.has_value();
        setsIcon |= gear.icon.has_value();
        if (gear.page != page)
            continue;
        // Where several gears serve the same page, the later one wins, property by property.
        visible = gear.visible.value_or(visible);
        box = gear.box.value_or(box);
        colour = gear.colour.value_or(colour);
        text = gear.text.value_or(text);
        icon = gear.icon.value_or(icon);
    }
    if (setsVisible)
        setVisible(visible);
    // Boxes are kept as for the parent's first size. With PinWidth and a parent that has grown by
    // 100, a written width of 200 becomes 300.
    if (setsBox)
        setBox(pinned(box, _parentGrowth));
    if (setsColour)
        setTint(colour);
    if (setsText)
        setText(text);
    if (setsIcon)
        setIcon(icon);
}

void Object::followParent(engine::Size before, engine::Size after) {
    const engine::Vec2 grown{after.width - before.width, after.height - before.height};
    // Summed even without pins, so that pins set later still find the whole growth.
    _parentGrowth = _parentGrowth + grown;
    if (_pins != PinNone)
        setBox(pinned(getBox(), grown));
}

engine::Rect Object::pinned(engine::Rect box, engine::Vec2 grown) const {
    // On each axis growing goes before the far edge, and that before the centre. If the parent
    // grows by 60, the width gains 60, or x moves by 60 or by 30. The step is linear, so the
    // negative growth undoes it exactly, which is how the built box is found.
    if (_pins & PinWidth)
        box.width += grown.x;
    else if (_pins & PinRight)
        box.x += grown.x;
    else if (_pins & PinCentreX)
        box.x += grown.x / 2;
    if (_pins & PinHeight)
        box.height += grown.y;
    else if (_pins & PinBottom)
        box.y += grown.y;
    else if (_pins & PinCentreY)
        box.y += grown.y / 2;
    return box;
}

} // namespace ui
