/*
 * Draws quads into an offscreen SDL display, reads the finished frame back and compares its pixels
 * with a function from position to expected colour. The fixture opens a display of 64 x 48 pixels
 * and collects what is logged; TearDown fails on leftover lines, so a test that provokes one has
 * to clear `logged` itself. A frame runs through beginFrame, draw and endFrame, and is read after
 * that. The decoding tests write a picture with SDL_image, pass the file's bytes to decode and
 * check the premultiplied pixels that come back.
 */
#include "backends/sdl/SdlDisplay.h"
#include "Frames.h"
#include "Scratch.h"
#include "backends/sdl/SdlPixels.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using engine::Affine;
using engine::Bitmap;
using engine::Blend;
using engine::Colour;
using engine::Quad;
using engine::Rect;
using namespace frames;

// Reads in binary, so that the bytes reach the decoder unchanged. A file that cannot be opened
// gives an empty string and no error, which then shows as an empty bitmap from decode.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

const Colour black{0, 0, 0, 1};
const Colour red{1, 0, 0, 1};
// Its three channels differ, so swapped channels would show. The expected numbers of the blend
// tests are worked out from these values.
const Colour slate = Colour::fromBytes(40, 80, 120);

class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures `this`, so it must be taken away again before the fixture is
        // destroyed.
        engine::log::setSink(
            [this](engine::log::Level level, const std::string& line) { logged.push_back(describe(level, line)); });
        // The height is a fraction on purpose: 47.5 becomes 48 rows, and the tests below count on
        // 48.
        display.open("test", {64.f, 47.5f}, {});
        // A fatal failure in SetUp keeps the test's body from running on a closed display.
        ASSERT_TRUE(display.isOpen());
    }

    void TearDown() override {
        engine::log::setSink({});
        // Checked for each test, so an unexpected warning fails it even when the pixels are right.
        EXPECT_THAT(logged, testing::IsEmpty());
    }

    /// One frame over `background` with the given quads.
    Bitmap drawn(Colour background, std::initializer_list<Quad> quads) {
        display.beginFrame(background);
        for (const Quad& quad : quads)
            display.draw(quad);
        display.endFrame();
        // Must follow endFrame: during a frame, readFrame logs an error and returns an empty
        // bitmap.
        return display.readFrame();
    }

    std::vector<std::string> logged;
    backends::SdlDisplay display = backends::SdlDisplay::offscreen();
};

TEST_F(SdlDisplayTest, FrameIsTheSizeAskedForRoundedUp) {
    EXPECT_EQ(display.frameSize(), (engine::Size{64, 48}));
    const Bitmap frame = drawn(slate, {});
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_TRUE(frameIs(frame, [](int, int) { return argb(255, 40, 80, 120); }));
}

TEST_F(SdlDisplayTest, PlainQuadCoversExactlyItsPixels) {
    const Bitmap frame = drawn(black, {plain({10, 8, 20, 12}, red)});
    EXPECT_TRUE(frameIs(frame, [](int x, int y) {
        return x >= 10 && x < 30 && y >= 8 && y < 20 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 0);
    }));
}

TEST_F(SdlDisplayTest, QuadBetweenPixelsCoversThoseWhoseCentresItHolds) {
    // Across, the centres from 10.5 to 29.5 are inside and 9.5 and 30.5 are not; down, those from 8.5, on the top
    // edge, to 19.5.
    const Bitmap frame = drawn(black, {plain({9.6f, 8.5f, 20.8f, 11.9f}, red)});
    // The right edge is at 9.6 + 20.8 = 30.4 and the bottom one at 8.5 + 11.9 = 20.4, so column 30
    // and row 20, with their centres at 30.5 and 20.5, stay black.
    EXPECT_TRUE(frameIs(frame, [](int x, int y) {
        return x >= 10 && x < 30 && y >= 8 && y < 20 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 0);
    }));
}

TEST_F(SdlDisplayTest, TexturedQuadShowsItsSourcePartTinted) {
    // Four 4 x 4 quarters; the quad shows the top right one, at its own size.
    Bitmap bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.at(x, y) =
                y < 4 ? (x < 4 ? argb(255, 255, 255, 255) : argb(255, 200, 160, 80)) : argb(255, 0, 0, 255);
    const auto texture = display.createTexture(bitmap);
    ASSERT_NE(texture, nullptr);

    // The source is given in fractions of the texture: 0.5, 0, 0.5, 0.5 of 8 x 8 texels is columns
    // 4 to 7 of rows 0 to 3. The tint multiplies channel by channel: 200 * 1 = 200, 160 * 0.5 =
    // 80, 80 * 0.25 = 20.
    const Quad quad{.texture = texture.get(),
                    .source = {0.5f, 0, 0.5f, 0.5f},
                    .placement = Affine::onto({6, 5, 4, 4}),
                    .tint = {1, 0.5f, 0.25f, 1}};
    EXPECT_TRUE(frameIs(
        drawn(black, {quad}),
        [](int x, int y) { return x >= 6 && x < 10 && y >= 5 && y < 9 ? argb(255, 200, 80, 20) : argb(255, 0, 0, 0); },
        1));
}

TEST_F(SdlDisplayTest, MirroredAndTurnedQuadsCarryTheirTexture) {
    const auto texture = display.createTexture(quarters());
    display.beginFrame(black);
    drawMirroredAndTurned(display, *texture);
    display.endFrame();
    // SDL's software renderer shifts a mirrored or turned texture by up to a texel.
    EXPECT_TRUE(mirroredAndTurnedAreRight(display.readFrame(), 1));
}

TEST_F(SdlDisplayTest, QuadsFarLargerThanTheFrameShowTheirPartInView) {
    // A picture tweened to a great scale, or a tile of a long hold, reaches far beyond the frame.
    const auto texture = display.createTexture(filled(8, 8, argb(255, 255, 0, 0)));
    ASSERT_NE(texture, nullptr);
    // Each placement covers the whole frame, so a single black pixel is a failure. The second is
    // just 100 wide, but from -20 to 80 it still spans the 64 columns; the third is turned about
    // the frame's centre.
    for (const Affine& place :
         {Affine::onto({-400000, -300000, 800000, 600000}), Affine::onto({-20, -900000, 100, 1800000}),
          Affine::translation({32, 24}) * Affine::rotation(10) * Affine::onto({-500000, -500000, 1000000, 1000000})}) {
        const Quad quad{.texture = texture.get(), .source = {0, 0, 1, 1}, .placement = place, .tint = {1, 1, 1, 1}};
        EXPECT_TRUE(frameIs(drawn(black, {quad}), [](int, int) { return argb(255, 255, 0, 0); }));
    }
}

TEST_F(SdlDisplayTest, TurnedQuadOfALargeTextureShowsWhole) {
    // Across a phone's frame, a turned picture of 1024 texels overflows the software renderer's sums unless it is
    // drawn in pieces.
    backends::SdlDisplay large = backends::SdlDisplay::offscreen();
    large.open("large", {720, 1280}, {});
    ASSERT_TRUE(large.isOpen());
    const auto texture = large.createTexture(filled(1024, 1024, argb(255, 255, 0, 0)));
    ASSERT_NE(texture, nullptr);
    // Kept apart from the scaling to the square, so that its inverse leads from the frame to
    // coordinates in which the square is upright and its edges lie at -600 and 600.
    const Affine turned = Affine::translation({360, 640}) * Affine::rotation(30);
    large.beginFrame(black);
    large.draw(
        {.texture = texture.get(), .placement = turned * Affine::onto({-600, -600, 1200, 1200}), .tint = {1, 1, 1, 1}});
    large.endFrame();
    const Affine back = turned.inverse();
    // The frame's corners lie outside the square, so black is tested as well as red: the corner at
    // (360, 640) from the centre turns back to x = 360 * 0.866 + 640 * 0.5 = 632, beyond 603.
    EXPECT_TRUE(frameIs(large.readFrame(), [&](int x, int y) -> Expected {
        const engine::Vec2 at = back.apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        if (std::abs(at.x) < 597 && std::abs(at.y) < 597)
            return argb(255, 255, 0, 0);
        if (std::abs(at.x) > 603 || std::abs(at.y) > 603)
            return argb(255, 0, 0, 0);
        // Within 3 pixels of an edge, from 597 to 603, either colour will do.
        return std::nullopt;
    }));
}

TEST_F(SdlDisplayTest, NormalBlendMixesWithTheBackgroundByAlpha) {
    // Half-transparent red, once as a texture's pixels and once as the tint of plain quads.
    const auto halfRed = display.createTexture(filled(2, 2, argb(128, 128, 0, 0)));
    ASSERT_NE(halfRed, nullptr);
    const Bitmap frame =
        drawn(slate, {{.texture = halfRed.get(), .placement = Affine::onto({0, 0, 10, 10})},
                      plain({10, 0, 10, 10}, {1, 0, 0, 128 / 255.f}),
                      {.texture = halfRed.get(), .placement = Affine::onto({20, 0, 10, 10}), .tint = {1, 1, 1, 0.5f}}});
    // 128 + 40 * 127 / 255, 80 * 127 / 255, 120 * 127 / 255; then the same with a quarter of the red.
    const uint32_t half = argb(255, 148, 40, 60);
    // The tint's alpha of 0.5 scales the texture's red and alpha alike, to 64 each: 64 + 40 * 191
    // / 255 = 94, 80 * 191 / 255 = 60, 120 * 191 / 255 = 90.
    const uint32_t quarter = argb(255, 94, 60, 90);
    EXPECT_TRUE(frameIs(
        frame,
        [&](int x, int y) {
            if (y >= 10 || x >= 30)
                return argb(255, 40, 80, 120);
            return x < 20 ? half : quarter;
        },
        2));
}

TEST_F(SdlDisplayTest, AddBlendAddsTheColourTimesAlpha) {
    const auto halfGreen = display.createTexture(filled(2, 2, argb(128, 0, 128, 0)));
    ASSERT_NE(halfGreen, nullptr);
    const Bitmap frame =
        drawn(slate, {{.texture = halfGreen.get(), .placement = Affine::onto({0, 0, 10, 10}), .blend = Blend::Add},
                      plain({10, 0, 10, 10}, {1, 1, 0, 0.5f}, Blend::Add),
                      plain({20, 0, 10, 10}, {1, 1, 1, 1}, Blend::Add)});
    // Adding leaves the background at full strength. The texture gives green 80 + 128 = 208; the
    // yellow at half alpha gives red 40 + 128 = 168 and green 208; opaque white passes 255 in each
    // channel and must stop there, not wrap round.
    EXPECT_TRUE(frameIs(
        frame,
        [](int x, int y) {
            if (y >= 10 || x >= 30)
                return argb(255, 40, 80, 120);
            if (x < 10)
                return argb(255, 40, 208, 120);
            return x < 20 ? argb(255, 168, 208, 120) : argb(255, 255, 255, 255);
        },
        2));
}

TEST_F(SdlDisplayTest, ClipIsRoundedOutwardsAndLiftedByTheNextFrame) {
    display.beginFrame(black);
    // Across, 10.5 to 20.5 widens to columns 10 to 20; down, 4.2 to 9.8 widens to rows 4 to 9. It
    // is set after beginFrame, since a new frame drops the clip.
    display.setClip({10.5f, 4.2f, 10, 5.6f});
    display.draw(plain({0, 0, 64, 48}, red));
    display.endFrame();
    EXPECT_TRUE(frameIs(display.readFrame(), [](int x, int y) {
        return x >= 10 && x < 21 && y >= 4 && y < 10 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 0);
    }));

    // No clip is set here, so one left over from the frame before would show as black around the
    // red.
    EXPECT_TRUE(frameIs(drawn(black, {plain({0, 0, 64, 48}, red)}), [](int, int) { return argb(255, 255, 0, 0); }));
}

TEST_F(SdlDisplayTest, RotationTurnsAQuadClockwiseAboutItsOrigin) {
    // A 20 x 10 quad turned a quarter clockwise about (40, 10) hangs down to its left.
    const Affine turned = Affine::translation({40, 10}) * Affine::rotation(90) * Affine::scaling({20, 10});
    EXPECT_TRUE(frameIs(drawn(black, {{.placement = turned, .tint = red}}), [](int x, int y) {
        return x >= 30 && x < 40 && y >= 10 && y < 30 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 0);
    }));

    // A 16 x 16 square turned an eighth about its centre (32, 24) is a diamond reaching 11.3 pixels from it along
    // the axes. SDL's software renderer places slanted edges only to about a pixel, so pixels near them may go
    // either way.
    const Affine diamond = Affine::translation({32, 24}) * Affine::rotation(45) * Affine::onto({-8, -8, 16, 16});
    EXPECT_TRUE(frameIs(drawn(black, {{.placement = diamond, .tint = red}}), [](int x, int y) -> Expected {
        // The sum of the distances along both axes is constant on a diamond's edge, here 8 * 1.414
        // = 11.3. Pixels between 10.8 and 11.8 are left open.
        const float distance = std::abs(x + 0.5f - 32) + std::abs(y + 0.5f - 24);
        if (distance < 10.8f)
            return argb(255, 255, 0, 0);
        if (distance > 11.8f)
            return argb(255, 0, 0, 0);
        return std::nullopt;
    }));
}

TEST_F(SdlDisplayTest, TurnedQuadsBlendAsUprightOnes) {
    const auto halfRed = display.createTexture(filled(2, 2, argb(128, 128, 0, 0)));
    const Affine left = Affine::translation({16, 24}) * Affine::rotation(30) * Affine::onto({-8, -8, 16, 16});
    const Affine right = Affine::translation({48, 24}) * Affine::rotation(30) * Affine::onto({-8, -8, 16, 16});
    // The order mixes turned and upright quads, textured and plain ones, and both blends, so that
    // a state left over from one draw would spoil the next.
    const Bitmap frame = drawn(slate, {{.texture = halfRed.get(), .placement = left},
                                       plain({0, 0, 1, 1}, {0, 1, 0, 0.5f}, Blend::Add),
                                       {.texture = halfRed.get(), .placement = right, .blend = Blend::Add},
                                       {.placement = right, .tint = {0, 1, 0, 0.5f}, .blend = Blend::Add}});
    EXPECT_TRUE(near(frame.at(16, 24), argb(255, 148, 40, 60), 2)) << hex(frame.at(16, 24));
    // Two additions meet here: the texture brings red to 40 + 128 = 168 and the plain green brings
    // green to 80 + 128 = 208.
    EXPECT_TRUE(near(frame.at(48, 24), argb(255, 168, 208, 120), 2)) << hex(frame.at(48, 24));
    EXPECT_TRUE(near(frame.at(0, 0), argb(255, 40, 208, 120), 2)) << hex(frame.at(0, 0));
    // A point between the two squares, which reach only 8 * (0.866 + 0.5) = 10.9 pixels from their
    // centres, to 26.9 and from 37.1: the background must be untouched.
    EXPECT_EQ(hex(frame.at(32, 24)), hex(argb(255, 40, 80, 120)));
}

TEST_F(SdlDisplayTest, TextureMayGoBeforeTheFrameEnds) {
    auto texture = display.createTexture(filled(1, 1, argb(255, 0, 255, 0)));
    display.beginFrame(black);
    display.draw({.texture = texture.get(), .placement = Affine::onto({0, 0, 4, 4})});
    // The quad holds a plain pointer and does not keep the texture alive. What was drawn from it
    // must still appear, and a later quad of the same frame must draw as usual.
    texture.reset();
    display.draw(plain({4, 0, 4, 4}, red));
    display.endFrame();
    EXPECT_TRUE(frameIs(display.readFrame(), [](int x, int y) {
        if (y >= 4 || x >= 8)
            return argb(255, 0, 0, 0);
        return x < 4 ? argb(255, 0, 255, 0) : argb(255, 255, 0, 0);
    }));
}

TEST_F(SdlDisplayTest, EmptyBitmapMakesNoTexture) {
    EXPECT_EQ(display.createTexture(Bitmap()), nullptr);
}

/// A PNG of every kind of alpha, written by SDL_image itself.
class SdlDisplayDecodeTest : public SdlDisplayTest {
protected:
    // Straight, not premultiplied, colours as PNG stores them, in two rows of three. The alphas
    // include both ends and 1, where rounding is coarsest.
    static constexpr uint32_t straight[] = {argb(255, 10, 200, 30), argb(128, 255, 128, 0), argb(64, 40, 80, 250),
                                            argb(1, 255, 255, 255), argb(0, 90, 90, 90),    argb(200, 0, 0, 0)};

    std::string png() {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        // One copy fills both rows, which works because three 4-byte pixels make a row of 12 bytes
        // with no padding.
        std::copy(std::begin(straight), std::end(straight), static_cast<uint32_t*>(surface->pixels));
        // The += appends the extension to the name itself, where /= would start a new path
        // component.
        const std::filesystem::path path = support::scratchPath("decode") += ".png";
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a string.
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(surface);
        return readFile(path);
    }
};

TEST_F(SdlDisplayDecodeTest, PngKeepsEveryPixelPremultiplied) {
    const Bitmap bitmap = display.decode(png());
    ASSERT_EQ(bitmap.width, 3);
    ASSERT_EQ(bitmap.height, 2);
    // Each channel is multiplied by alpha / 255 and rounded: 250 * 64 / 255 = 62.7 gives 63, and
    // 128 * 128 / 255 = 64.25 gives 64. The fully transparent pixel loses its grey and becomes 0.
    const uint32_t expected[] = {
        argb(255, 10, 200, 30), argb(128, 128, 64, 0), argb(64, 10, 20, 63), argb(1, 1, 1, 1), 0, argb(200, 0, 0, 0)};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(hex(bitmap.pixels[index]), hex(expected[index])) << "pixel " << index;
}

TEST_F(SdlDisplayDecodeTest, DamagedBytesGiveAnEmptyBitmapQuietly) {
    const std::string whole = png();
    // Half a PNG still begins with a valid header, so this fails in the middle of the data, unlike
    // the next two, which have no header at all. The fixture's check of the log is what tests for
    // quietness.
    EXPECT_TRUE(display.decode(whole.substr(0, whole.size() / 2)).isEmpty());
    EXPECT_TRUE(display.decode("not a picture at all, only some words").isEmpty());
    EXPECT_TRUE(display.decode("").isEmpty());
}

TEST_F(SdlDisplayTest, JpegDecodesOpaque) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    // One flat colour, so that the lossy compression changes it by very little. JPEG stores no
    // alpha, so the decoder has to supply 255.
    SDL_FillRect(surface, nullptr, argb(255, 200, 100, 50));
    const std::filesystem::path path = support::scratchPath("decode") += ".jpg";
    ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 95), 0) << SDL_GetError();
    SDL_FreeSurface(surface);

    const Bitmap bitmap = display.decode(readFile(path));
    ASSERT_EQ(bitmap.width, 16);
    EXPECT_TRUE(frameIs(
        bitmap, [](int, int) { return argb(255, 200, 100, 50); }, 3));
}

TEST_F(SdlDisplayTest, SavedPngIsTheFrameUnpremultiplied) {
    const auto halfRed = display.createTexture(filled(1, 1, argb(128, 128, 0, 0)));
    // A transparent background lets the frame keep partial alpha, without which unpremultiplying
    // would change nothing.
    display.beginFrame({0, 0, 0, 0});
    display.draw({.texture = halfRed.get(), .placement = Affine::onto({0, 0, 32, 48})});
    display.draw(plain({32, 0, 32, 48}, slate));
    display.endFrame();
    const std::filesystem::path path = support::scratchPath("frame") += ".png";
    ASSERT_TRUE(display.savePng(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    const Bitmap saved = backends::pixels::copy(*loaded);
    SDL_FreeSurface(loaded);
    // On the left the frame holds alpha 128 and red 128, which is saved as 128 * 255 / 128 = 255.
    // The right half is opaque and keeps its values.
    EXPECT_TRUE(frameIs(
        saved, [](int x, int) { return x < 32 ? argb(128, 255, 0, 0) : argb(255, 40, 80, 120); }, 1));
}

TEST_F(SdlDisplayTest, FrameCannotBeReadDuringAFrame) {
    display.beginFrame(black);
    EXPECT_TRUE(display.readFrame().isEmpty());
    display.endFrame();
    EXPECT_THAT(logged, testing::ElementsAre("error: A frame can be read only between frames"));
    // The line was expected; left in place it would fail the check in TearDown.
    logged.clear();
}

} // namespace
