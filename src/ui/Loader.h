#pragma once

#include "ui/Alignment.h"
#include "ui/Object.h"

#include "engine/Textures.h"

#include <memory>
#include <string>

namespace ui {

/// Shows what a URL names inside its box: a resource picture, as "cover/1001.png", a package item, as
/// "ui://Package/item", which becomes its child, a particle effect ("particles/sparkle.plist") or a skeleton
/// ("skeletons/tutorial_tap.json", playing its first animation in a loop) at the centre. It fits a picture or an item
/// in as its fill says and places it by its alignment.
class Loader : public Object {
public:
    enum class Fill {
        /// At its own size.
        None,
        /// As large as fits inside the box, keeping its proportions.
        Scale,
        /// Over the whole box: a picture is stretched, an item is given the box's size.
        Stretch,
        /// Over the whole box, keeping its proportions; what overflows is cut off, on the side that the
        /// alignment says least about.
        Cover,
    };

    static engine::Ref<Loader> create(const std::string& url = {});
    /// `<loader url= fill= align= valign= colour=>`; it fills by `scale`, centred, unless it says otherwise.
    static engine::Ref<Object> build(Element& element);

    /// An empty URL shows nothing. A missing picture or item is reported once and shows nothing.
    void setIcon(const std::string& url) override;
    const std::string& getIcon() const override { return _url; }
    /// Shows an engine node instead of the URL, at the centre of the box; fill and alignment play no part.
    void setContent(engine::Ref<engine::Node> node) override;

    void setFill(Fill fill);
    Fill getFill() const { return _fill; }
    void setAlign(engine::TextAlign align, VerticalAlign verticalAlign);
    /// The item made from a "ui://" URL; null for a picture.
    Object* getItem() const { return _item.get(); }

    void setSize(engine::Size size) override;
    Object* hitTest(engine::Vec2 local) override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) override;

private:
    struct Placement {
        engine::Rect box;
        /// The part of the picture shown, in fractions; less than all when covering.
        engine::Rect source{0, 0, 1, 1};
    };

    void clear();
    Placement place(engine::Size natural) const;
    void layoutItem();

    std::string _url;
    std::shared_ptr<const engine::Picture> _picture;
    std::shared_ptr<const engine::Picture> _greyPicture;
    engine::Ref<Object> _item;
    engine::Size _itemSize;
    Fill _fill = Fill::Scale;
    engine::TextAlign _align = engine::TextAlign::Centre;
    VerticalAlign _verticalAlign = VerticalAlign::Middle;
};

} // namespace ui
