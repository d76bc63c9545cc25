/*
 * Checks the conversion between straight and premultiplied ARGB pixels, by a round trip and by
 * worked values.
 */
#include "backends/sdl/SdlPixels.h"

#include <gtest/gtest.h>

namespace {

using backends::pixels::premultiply;
using backends::pixels::unpremultiply;

TEST(SdlPixelsTest, EveryPremultipliedColourSurvivesUnpremultiplying) {
    int wrong = 0;
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (uint32_t value = 0; value <= alpha; ++value) {
            // A premultiplied channel cannot exceed its alpha, so `value` stops there. Alpha 200
            // with value 50 gives red 50, green 150 and blue 25, three different cases in one
            // pixel.
            const uint32_t pixel = alpha << 24 | value << 16 | (alpha - value) << 8 | value / 2;
            wrong += premultiply(unpremultiply(pixel)) != pixel;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(SdlPixelsTest, PremultiplyingRoundsToTheNearest) {
    // 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25, 1 * 128 / 255 = 0.502, 3 * 85 / 255 = 1
    EXPECT_EQ(premultiply(0x80ff8001), 0x80804001u);
    EXPECT_EQ(premultiply(0x55030303), 0x55010101u);
    EXPECT_EQ(premultiply(0x00ffffff), 0u);
    EXPECT_EQ(premultiply(0xff123456), 0xff123456u);
    EXPECT_EQ(unpremultiply(0x00123456), 0u);
}

} // namespace
