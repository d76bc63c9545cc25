/*
 * Checks that the d, f, j and k keys act as fingers on the playing field and give way to typing
 * while a text field has the focus. The fixture starts the engine, puts up a scene and registers a
 * listener that turns touches into strings. Keys go in through press() and come out in touches, so
 * the tests compare both the returned bool and the written lines.
 */
#include "desktop/LaneKeys.h"

#include "ui/TextInput.h"

#include "engine/Scene.h"

#include "EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

/// The lane keys on the engine of a running scene whose one listener writes down every touch it gets.
class LaneKeysTest : public support::EngineFixture {
protected:
    LaneKeysTest() {
        // The engine is started first because LaneKeys is built on its instance and the scene is
        // put into it.
        startEngine();
        keys = std::make_unique<desktop::LaneKeys>(engine::Engine::instance());
        scene = engine::Scene::create();
        engine::Engine::instance().replaceScene(scene);
        step(1.0 / 60);
        engine::Engine::instance().input().listen(
            scene,
            engine::TouchHandlers{
                .began =
                    [this](const engine::Touch& touch) {
                        // %g drops an empty fraction, so a touch at 90.0 and 832.0 on finger 100
                        // is written as "down 100 90,832".
                        touches.push_back(engine::format("down %d %g,%g", touch.id, touch.point.x, touch.point.y));
                        return true;
                    },
                .ended = [this](const engine::Touch& touch) { touches.push_back(engine::format("up %d", touch.id)); },
            });
    }

    /// A key as the window's loop hands it on: typing while the game has text input on.
    bool press(SDL_Keycode key, bool down) { return keys->handle(key, down, display.textInput); }

    engine::Ref<engine::Scene> scene;
    std::unique_ptr<desktop::LaneKeys> keys;
    std::vector<std::string> touches;
};

TEST_F(LaneKeysTest, EachLaneKeyIsAFingerOnTheJudgeLineOfItsLane) {
    for (const SDL_Keycode key : {SDLK_d, SDLK_f, SDLK_j, SDLK_k})
        EXPECT_TRUE(press(key, true));
    for (const SDL_Keycode key : {SDLK_k, SDLK_d})
        EXPECT_TRUE(press(key, false));
    EXPECT_FALSE(press(SDLK_a, true)) << "another letter is a key";
    EXPECT_FALSE(press(SDLK_ESCAPE, true));
    EXPECT_FALSE(press(SDLK_k, false)) << "up already";
    // Counting lanes from 0, lane n has finger 100 + n at x = 90 + 180 * n, so j on lane 2 gives
    // finger 102 at 450. The refused keys add no line, and f and j are still down at the end.
    EXPECT_EQ(touches, (std::vector<std::string>{"down 100 90,832", "down 101 270,832", "down 102 450,832",
                                                 "down 103 630,832", "up 103", "up 100"}));
}

TEST_F(LaneKeysTest, WhileATextFieldHasTheFocusTheLaneKeysAreLetters) {
    const auto field = ui::TextInput::create();
    field->focus();
    ASSERT_TRUE(display.textInput) << "the focus turns text input on";
    for (const SDL_Keycode key : {SDLK_d, SDLK_f, SDLK_j, SDLK_k}) {
        EXPECT_FALSE(press(key, true));
        EXPECT_FALSE(press(key, false));
    }
    EXPECT_TRUE(touches.empty());

    field->blur();
    EXPECT_TRUE(press(SDLK_j, true)) << "fingers again once the focus is gone";
    EXPECT_EQ(touches, (std::vector<std::string>{"down 102 450,832"}));
}

TEST_F(LaneKeysTest, AFingerThatWasDownBeforeTheFocusCameStillLifts) {
    const auto field = ui::TextInput::create();
    EXPECT_TRUE(press(SDLK_f, true));
    field->focus();
    // Text input is on by now, yet f is handled because its press had already put finger 101 down.
    // The d that follows has no such finger and is refused.
    EXPECT_TRUE(press(SDLK_f, false)) << "the finger lifts rather than staying down for ever";
    EXPECT_FALSE(press(SDLK_d, true));
    field->blur();
    EXPECT_FALSE(press(SDLK_d, false)) << "a letter going up is no finger";
    EXPECT_EQ(touches, (std::vector<std::string>{"down 101 270,832", "up 101"}));
}

} // namespace
