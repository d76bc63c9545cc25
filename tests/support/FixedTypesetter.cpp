/*
 * Computes text sizes by arithmetic instead of from a font, with one helper behind both measuring
 * and rendering so that the two agree.
 */
#include "FixedTypesetter.h"

#include <cmath>

namespace support {

namespace {

engine::Size sizeOf(const engine::TextBlock& block) {
    size_t characters = 0;
    // UTF-8 continuation bytes are skipped, so "é" counts once; four characters at size 20 are 40
    // wide.
    for (const engine::TextRun& run : block.runs)
        for (const char byte : run.text)
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return {characters * block.size / 2, block.size * engine::Typesetter::lineHeight};
}

} // namespace

engine::TextMetrics FixedTypesetter::measure(const engine::TextBlock& block) {
    ++measures;
    return {sizeOf(block)};
}

engine::Bitmap FixedTypesetter::render(const engine::TextBlock& block, float scale, int margin) {
    ++renders;
    const engine::Size size = sizeOf(block);
    // The margin is added on both sides after rounding up: 40 wide at scale 1.5 with margin 2
    // gives 64 pixels.
    return engine::Bitmap(static_cast<int>(std::ceil(size.width * scale)) + 2 * margin,
                          static_cast<int>(std::ceil(size.height * scale)) + 2 * margin);
}

} // namespace support
