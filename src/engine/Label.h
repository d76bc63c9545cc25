#pragma once

#include "engine/Node.h"
#include "engine/Textures.h"
#include "engine/devices/Typesetter.h"

namespace engine {

/// Set text. Its size is the measured size of the block; it is drawn at the pixel density of the frame, so that
/// it stays sharp at any window size.
class Label : public Node {
public:
    static Ref<Label> create(TextBlock block = {});

    const TextBlock& getBlock() const { return _block; }
    void setBlock(TextBlock block);
    /// One run in the block's colour.
    void setText(const std::string& text);
    const TextMetrics& getMetrics() const { return _metrics; }

    void draw(Renderer& renderer, const Affine& transform, float alpha) override;

private:
    static constexpr int margin = 4;

    TextBlock _block;
    TextMetrics _metrics;
    std::shared_ptr<const Picture> _picture;
    float _renderedScale = 0;
};

} // namespace engine
