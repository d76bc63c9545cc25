#pragma once

#include "ui/Object.h"

#include "engine/Textures.h"

#include <memory>

namespace ui {

/// A plain rectangle, a rounded one or an ellipse over the box, filled with the object's colour and stroked inside
/// its edge. A plain rectangle is drawn as coloured quads; the others are drawn into a picture of their own at the
/// pixel density of the frame, made again only when their look or that density changes.
class Shape : public Object {
public:
    enum class Kind { Rect, Ellipse };

    struct Look {
        Kind kind = Kind::Rect;
        engine::Size size;
        float radius = 0;
        engine::Colour fill;
        engine::Colour stroke{1, 1, 1, 0};
        float strokeWidth = 0;

        friend bool operator==(const Look&, const Look&) = default;
    };

    static engine::Ref<Shape> create(Kind kind = Kind::Rect);
    /// `<shape type= fill= stroke= stroke-width= radius=>`; without a fill it is only its stroke.
    static engine::Ref<Object> build(Element& element);
    /// The shape drawn into `width` x `height` pixels, premultiplied, its edges smoothed over a pixel.
    static engine::Bitmap paint(const Look& look, int width, int height);

    void setKind(Kind kind) { _kind = kind; }
    Kind getKind() const { return _kind; }
    /// Of the corners of a rectangle, at most half its shorter side.
    void setRadius(float radius) { _radius = radius; }
    void setStroke(engine::Colour colour, float width);
    /// The fill; `setTint` sets it too.
    void setFill(engine::Colour colour) { setColour(colour); }

    void draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) override;

private:
    Look look() const;
    void drawPlain(engine::Renderer& renderer, const engine::Affine& transform, const Look& look, float alpha);
    void drawPainted(engine::Renderer& renderer, const engine::Affine& transform, const Look& look, float alpha);

    Kind _kind = Kind::Rect;
    float _radius = 0;
    engine::Colour _stroke{1, 1, 1, 0};
    float _strokeWidth = 1;

    /// What the picture was painted for: the look, with the fill left white when the fill is a tint.
    std::shared_ptr<const engine::Picture> _picture;
    Look _painted;
    float _paintedDensity = 0;
};

} // namespace ui
