/*
 * Shows what a URL names, fitted into this object's box. setIcon first drops what was shown, then
 * goes by the form of the URL: an engine node goes into the content slot of Object, a picture is
 * held for draw, and a package item becomes a child. place turns a natural size, the fill and the
 * alignment into a rectangle. draw asks it afresh for a picture, but an item keeps the layout it
 * was last given, so a change of size, fill or alignment has to end in layoutItem.
 */
#include "ui/Loader.h"

#include "ui/Element.h"
#include "ui/Greyed.h"
#include "ui/Package.h"

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

#include <algorithm>

namespace ui {

engine::Ref<Loader> Loader::create(const std::string& url) {
    auto loader = engine::make<Loader>();
    loader->setIcon(url);
    return loader;
}

engine::Ref<Object> Loader::build(Element& element) {
    auto loader = engine::make<Loader>();
    // The words stand in the order of the Fill values, because the index found is cast straight to
    // Fill: "cover" has index 3, which is Cover.
    if (const auto fill = readChoice(element, "fill", {"none", "scale", "stretch", "cover"}))
        loader->setFill(static_cast<Fill>(*fill));
    const auto align = readAlign(element);
    const auto verticalAlign = readVerticalAlign(element);
    loader->setAlign(align.value_or(engine::TextAlign::Centre), verticalAlign.value_or(VerticalAlign::Middle));
    if (const auto tint = element.colour("colour"))
        loader->setTint(*tint);
    // Fill and alignment are set by now, so an item made here is laid out with them at once; a
    // size read later lays it out again through setSize.
    loader->setIcon(element.text("url", ""));
    return loader;
}

void Loader::clear() {
    _url.clear();
    _picture.reset();
    _greyPicture.reset();
    if (_item)
        removeChild(_item);
    _item.reset();
    // Only layoutItem switches clipping on, and it does nothing without an item, so a clip left by
    // a covering item has to be taken off here.
    setClipping(false);
    // The call names the base class because the override in this class calls clear and would
    // recurse.
    Object::setContent(nullptr);
}

void Loader::setIcon(const std::string& url) {
    // Content rules out the shortcut: after setContent the URL is empty, and setting an empty one
    // must still remove the node. It also means that naming the same effect again starts it
    // afresh.
    if (url == _url && !getContent())
        return;
    clear();
    _url = url;
    if (url.empty())
        return;
    // Effects and skeletons are engine nodes named like files: a package can place them as it places pictures.
    if (url.ends_with(".plist")) {
        Object::setContent(engine::ParticleSystem::create(url));
        return;
    }
    if (url.starts_with("skeletons/") && url.ends_with(".json")) {
        auto skeleton = engine::Skeleton::create(url);
        if (const auto names = skeleton->animationNames(); !names.empty())
            skeleton->play(names.front(), true);
        Object::setContent(skeleton);
        return;
    }
    if (!url.starts_with("ui://")) {
        _picture = engine::Engine::instance().textures().get(url);
        return;
    }
    _item = Package::createObjectFromURL(url);
    if (!_item)
        return;
    // The natural size is kept apart, since Stretch overwrites the size of the item itself.
    _itemSize = _item->getSize();
    addChild(_item);
    layoutItem();
}

void Loader::setContent(engine::Ref<engine::Node> node) {
    clear();
    Object::setContent(std::move(node));
}

void Loader::setFill(Fill fill) {
    _fill = fill;
    layoutItem();
}

void Loader::setAlign(engine::TextAlign align, VerticalAlign verticalAlign) {
    _align = align;
    _verticalAlign = verticalAlign;
    layoutItem();
}

void Loader::setSize(engine::Size size) {
    // The base lets children follow their pins, the item included, so the layout comes after it
    // and has the last word.
    Object::setSize(size);
    layoutItem();
}

Loader::Placement Loader::place(engine::Size natural) const {
    const engine::Size room = getSize();
    // Written as a negation so that a NaN size is turned away too, before the divisions.
    if (!(natural.width > 0 && natural.height > 0))
        return {};
    const float across = room.width / natural.width, down = room.height / natural.height;
    engine::Size size = natural;
    if (_fill == Fill::Stretch)
        size = room;
    else if (_fill == Fill::Scale || _fill == Fill::Cover) {
        // In a box of 200 by 100, a picture of 100 by 100 has the ratios 2 and 1: Scale takes 1
        // and shows it at 100 by 100, Cover takes 2 and makes it 200 by 200.
        const float factor = _fill == Fill::Scale ? std::min(across, down) : std::max(across, down);
        size = {natural.width * factor, natural.height * factor};
    }
    Placement placement;
    placement.box = {alignedStart(_align, room.width, size.width),
                     alignedStart(_verticalAlign, room.height, size.height), size.width, size.height};
    if (_fill == Fill::Cover && size.width > 0 && size.height > 0) {
        // A picture shows only the part inside the box, so that it needs no clip.
        const float width = std::min(room.width / size.width, 1.f), height = std::min(room.height / size.height, 1.f);
        // The box starts at or before zero when covering. Centred, 200 by 200 in 200 by 100 starts
        // at y = -50, so the source starts at 50 / 200 = 0.25 and is 0.5 high: the middle half.
        placement.source = {-placement.box.x / size.width, -placement.box.y / size.height, width, height};
    }
    return placement;
}

void Loader::layoutItem() {
    if (!_item)
        return;
    const Placement placement = place(_itemSize);
    setClipping(_fill == Fill::Cover);
    if (_fill == Fill::Stretch) {
        _item->setScale(1);
        _item->setBox(placement.box);
        return;
    }
    // The item keeps its size and is scaled about its pivot, so its position is where the pivot lands.
    const float factor = _itemSize.width > 0 ? placement.box.width / _itemSize.width : 1;
    // Undoes the size that an earlier Stretch may have given the item; Stretch in turn resets the
    // scale.
    _item->setSize(_itemSize);
    _item->setScale(factor);
    const engine::Vec2 pivot{_item->getPivot().x * _itemSize.width, _item->getPivot().y * _itemSize.height};
    const engine::Vec2 position = engine::Vec2{placement.box.x, placement.box.y} + pivot * factor;
    // An item of 100 by 100 with a central pivot, scaled by 2 into a box at (0, -50), has its
    // pivot at (100, 50). Without the pivot as anchor, setXY wants the unscaled corner, (50, 0).
    _item->setXY(_item->isPivotAsAnchor() ? position : position - pivot);
}

Object* Loader::hitTest(engine::Vec2 local) {
    if (!isVisible() || !isTouchable())
        return nullptr;
    // An item that overflows can be hit outside the box, but not where a clip hides it.
    if (_item && (!isClipping() || contains(local)))
        if (Object* hit = _item->hitTest(_item->localTransform().inverse().apply(local)))
            return hit;
    return Object::hitTest(local);
}

void Loader::draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) {
    if (!_picture || alpha <= 0)
        return;
    const Placement placement = place(_picture->size);
    if (placement.box.isEmpty())
        return;
    auto [tint, picture] = greyed::look(*this, getColour(), *_picture, _url, _greyPicture);
    tint.alpha *= alpha;
    // When covering, the rectangle is cut to the box to match the source that place has cut
    // already; cutting only one of them would distort the picture.
    engine::Rect box = placement.box;
    if (_fill == Fill::Cover)
        box = box.intersection(localBox());
    renderer.draw({picture->texture.get(), placement.source, transform * engine::Affine::onto(box), tint});
}

} // namespace ui
