/*
 * Measures a text block when it is set, and draws it from a picture made on the first draw that
 * needs one. A new block discards that picture.
 */
#include "engine/Label.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/devices/Typesetter.h"

#include <cmath>

namespace engine {

Ref<Label> Label::create(TextBlock block) {
    Ref<Label> label = make<Label>();
    label->setBlock(std::move(block));
    return label;
}

void Label::setBlock(TextBlock block) {
    _block = std::move(block);
    _metrics = Engine::instance().texts().measure(_block);
    setSize(_metrics.size);
    _picture.reset();
}

void Label::setText(const std::string& text) {
    TextBlock block = _block;
    // The first run's colour carries over to the new text; a block without runs gives opaque
    // white.
    const Colour colour = block.runs.empty() ? Colour{} : block.runs.front().colour;
    block.runs = {{text, colour}};
    setBlock(std::move(block));
}

void Label::draw(Renderer& renderer, const Affine& transform, float alpha) {
    if (_block.runs.empty() || alpha <= 0)
        return;
    // Pixels to a design pixel, as the frame shows this label; text that is turned or stretched uses the mean.
    const float scale = std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c));
    if (scale <= 0)
        return;
    // Small changes of scale reuse the picture: one made at scale 2 serves from about 1.98 to
    // 2.02.
    if (!_picture || std::abs(scale - _renderedScale) > 0.01f * _renderedScale) {
        _picture = Engine::instance().texts().picture(_block, scale, margin);
        _renderedScale = scale;
    }
    if (!_picture)
        return;
    // Pixels are turned back into design units by the scale the picture was made at, not the
    // current one. At scale 2 the margin of 4 pixels is 2 units, so the box starts at (-2, -2).
    const float border = margin / _renderedScale;
    const Rect box{-border, -border, _picture->size.width / _renderedScale, _picture->size.height / _renderedScale};
    Colour tint = getColour();
    tint.alpha *= alpha;
    renderer.draw({_picture->texture.get(), {0, 0, 1, 1}, transform * Affine::onto(box), tint});
}

} // namespace engine
