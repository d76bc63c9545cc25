/*
 * Runs the display on a real SDL window, under a video driver that each test picks or leaves to
 * SDL, and compares its frames with those of an offscreen display. One Scene is drawn into both,
 * so the offscreen frame serves as the expected picture. The driver hint has to be set before the
 * display is opened, and TearDown resets it for the next test. Lines logged unexpectedly fail the
 * test, as they do for the offscreen tests.
 */
#include "Frames.h"
#include "backends/sdl/SdlDisplay.h"
#include "engine/Log.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Affine;
using engine::Bitmap;
using engine::Blend;
using engine::Colour;
using namespace frames;

/// Something of everything that a frame holds, upright and on whole pixels, so that any renderer draws it alike.
class Scene {
public:
    // The display must already be open, since the texture is made here, and it must outlive the
    // scene, which keeps a reference to it.
    explicit Scene(engine::Display& display) : _display(display) {
        Bitmap quarters(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                quarters.at(x, y) = y < 4 ? (x < 4 ? argb(255, 255, 255, 255) : argb(255, 200, 160, 80))
                                          : (x < 4 ? argb(128, 0, 128, 0) : argb(64, 64, 0, 32));
        _quarters = display.createTexture(quarters);
    }

    void draw() {
        _display.beginFrame(Colour::fromBytes(40, 80, 120));
        _display.draw({.texture = _quarters.get(),
                       .source = {0.5f, 0, 0.5f, 0.5f},
                       .placement = Affine::onto({2, 2, 4, 4}),
                       .tint = {1, 0.5f, 0.25f, 1}});
        _display.draw({.texture = _quarters.get(),
                       .source = {0, 0.5f, 1, 0.5f},
                       .placement = Affine::onto({8, 2, 8, 4}),
                       .tint = {1, 1, 1, 0.5f}});
        _display.draw(plain({18, 2, 6, 6}, {1, 0, 0, 0.5f}));
        _display.draw({.texture = _quarters.get(),
                       .source = {0, 0.5f, 1, 0.5f},
                       .placement = Affine::onto({26, 2, 8, 4}),
                       .blend = Blend::Add});
        _display.draw(plain({36, 2, 6, 6}, {0.5f, 0.25f, 0, 0.5f}, Blend::Add));
        // Turned, yet still on whole pixels: 10 x 4 after a quarter turn about (60, 2) covers
        // columns 56 to 59 and rows 2 to 11.
        _display.draw({.placement = Affine::translation({60, 2}) * Affine::rotation(90) * Affine::scaling({10, 4}),
                       .tint = {0, 1, 0, 1}});
        // Rounded outwards to columns 4 to 34 and rows 20 to 32, this cuts both quads that follow.
        // Of the 8 x 8 picture at (0, 16) only the 4 x 4 pixels from (4, 20) remain. It comes last
        // because it holds until the frame ends.
        _display.setClip({4.5f, 20.5f, 30, 12});
        _display.draw({.texture = _quarters.get(), .placement = Affine::onto({0, 16, 8, 8})});
        _display.draw(plain({10, 16, 60, 30}, {1, 1, 0, 0.75f}));
        _display.endFrame();
    }

private:
    engine::Display& _display;
    std::unique_ptr<engine::Texture> _quarters;
};

Bitmap offscreenScene() {
    auto display = backends::SdlDisplay::offscreen();
    display.open("scene", {64, 48}, {});
    // The temporary scene is destroyed with its texture at the end of this statement, before the
    // display goes.
    Scene(display).draw();
    return display.readFrame();
}

class SdlDisplayWindowTest : public testing::Test {
protected:
    void SetUp() override {
        engine::log::setSink(
            [this](engine::log::Level level, const std::string& line) { logged.push_back(describe(level, line)); });
    }

    void TearDown() override {
        engine::log::setSink({});
        // Gives the choice of driver back to the environment, which the accelerated test relies
        // on.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        EXPECT_THAT(logged, testing::IsEmpty());
    }

    /// Over whatever SDL_VIDEODRIVER says.
    static void useVideoDriver(const char* name) {
        // At a lower priority the environment variable would win over the hint. SDL reads it when
        // video starts, so call this before open.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    }

    std::vector<std::string> logged;
};

TEST_F(SdlDisplayWindowTest, WithoutVideoTheDisplayStaysClosedAndSaysWhy) {
    useVideoDriver("none-such");
    auto display = backends::SdlDisplay::window();
    display.open("Velmora", {64, 48}, {});
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(display.sdlWindow(), nullptr);
    EXPECT_EQ(display.frameSize(), (engine::Size{0, 0}));
    EXPECT_EQ(display.createTexture(filled(1, 1, 0xffffffff)), nullptr);
    // A closed display must accept a whole frame without a crash and without a further line: the
    // matcher below allows exactly one.
    display.beginFrame({});
    display.draw(plain({0, 0, 4, 4}, {}));
    display.endFrame();
    EXPECT_THAT(logged, testing::ElementsAre(testing::StartsWith("error: Cannot start SDL's video: ")));
    logged.clear();
}

TEST_F(SdlDisplayWindowTest, WindowIsResizableAndItsFrameFollowsIt) {
    useVideoDriver("dummy");
    auto display = backends::SdlDisplay::window();
    display.open("Velmora", {63.2f, 48}, {});
    ASSERT_TRUE(display.isOpen());
    ASSERT_NE(display.sdlWindow(), nullptr);
    EXPECT_NE(SDL_GetWindowFlags(display.sdlWindow()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(display.frameSize(), (engine::Size{64, 48}));

    // The size is asked for right afterwards, without handling any events in between, so the frame
    // must not keep the size it was opened with.
    SDL_SetWindowSize(display.sdlWindow(), 40, 50);
    EXPECT_EQ(display.frameSize(), (engine::Size{40, 50}));
}

TEST_F(SdlDisplayWindowTest, SoftwareWindowDrawsAsOffscreen) {
    useVideoDriver("dummy");
    auto display = backends::SdlDisplay::window();
    display.open("Velmora", {64, 48}, {});
    ASSERT_TRUE(display.isOpen());
    // Needed before the frame is drawn, because SDL leaves the contents of a window's back buffer
    // undefined once it has been presented.
    display.keepFrames(true);
    Scene(display).draw();
    const Bitmap expected = offscreenScene();
    // Compared without a tolerance, unlike the accelerated window, whose rounding may differ.
    EXPECT_TRUE(frameIs(display.readFrame(), [&](int x, int y) { return expected.at(x, y); }));
}

TEST_F(SdlDisplayWindowTest, AcceleratedWindowDrawsAsOffscreen) {
    // The dummy driver has no accelerated renderer, so this test needs a real X server and is
    // skipped without one.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    auto display = backends::SdlDisplay::window();
    display.open("Velmora", {64, 48}, {});
    ASSERT_TRUE(display.isOpen());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(SDL_GetRenderer(display.sdlWindow()), &info);
    RecordProperty("renderer", info.name);
    std::printf("renderer: %s\n", info.name);
    display.keepFrames(true);
    Scene(display).draw();
    const Bitmap expected = offscreenScene();
    EXPECT_TRUE(frameIs(
        display.readFrame(), [&](int x, int y) { return expected.at(x, y); }, 2));

    const auto texture = display.createTexture(quarters());
    display.beginFrame({0, 0, 0, 1});
    drawMirroredAndTurned(display, *texture);
    display.endFrame();
    // No shift is allowed here, where the offscreen test passes 1 for SDL's software renderer.
    EXPECT_TRUE(mirroredAndTurnedAreRight(display.readFrame(), 0));
}

} // namespace
