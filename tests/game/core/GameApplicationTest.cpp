/*
 * Starts GameApplication inside the engine fixture and checks what its launch, its resource
 * reading and its move to the background do. A test that needs files writes them before the engine
 * starts, then reads the results through the running engine.
 */
#include "game/core/GameApplication.h"
#include "game/core/FGUILoadScene.h"

#include "EngineFixture.h"

namespace {

class GameApplicationTest : public support::EngineFixture {
protected:
    // The test's own files first, then the built resources, which the first scene needs.
    GameApplicationTest() { devices->resourceFolders.push_back(VELMORA_RESOURCES); }
    engine::Engine& engine() { return engine::Engine::instance(); }
};

TEST_F(GameApplicationTest, LaunchMakesTheViewAndAdaptsTheScreen) {
    startEngine(std::make_unique<GameApplication>(), {});
    EXPECT_EQ(display.name, "g_VelmoraMusic");
    // 768 * 9 / 16 is 432, so this frame is a hair wider than 9:16 and the design size below is
    // compared with a tolerance.
    EXPECT_EQ(display.frameSize(), (engine::Size{432.00003f, 768}));
    EXPECT_FLOAT_EQ(static_cast<float>(engine().frameInterval()), 1.0f / 60);
    EXPECT_NEAR(engine().designResolution().width, 720, 0.001f);
    EXPECT_NEAR(engine().designResolution().height, 1280, 0.001f);
    ASSERT_NE(dynamic_cast<FGUILoadScene*>(engine().getRunningScene()), nullptr);
}

TEST_F(GameApplicationTest, ScrambledAndPlainResourcesReadTheSame) {
    std::string scrambled = "id,name\n";
    for (char& byte : scrambled)
        byte = static_cast<char>(byte ^ VELMORA_SCRAMBLE_KEY);
    writeResource("data/scrambled.csv", scrambled + "dataencrypto");
    writeResource("data/plain.csv", "id,name\n");
    writeResource("data/plain.json", "{}dataencrypto");
    startEngine(std::make_unique<GameApplication>());
    EXPECT_EQ(engine().files().read("data/scrambled.csv"), "id,name\n");
    EXPECT_EQ(engine().files().read("data/plain.csv"), "id,name\n");
    // The extension decides: a json file keeps its bytes even when they end in the trailer.
    EXPECT_EQ(engine().files().read("data/plain.json"), "{}dataencrypto");
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndAsksForAPause) {
    startEngine(std::make_unique<GameApplication>());
    bool pauseAskedWhileStopped = false;
    auto observer = engine::make<engine::Object>();
    // Both conditions are sampled while the post is being delivered; a check after enterBackground
    // could not show that the loop had stopped first.
    engine().notifications().observe(observer, "show_pause_layer", [&](engine::Object* payload) {
        pauseAskedWhileStopped = payload == nullptr && !engine().isAnimating();
    });
    engine().enterBackground();
    EXPECT_TRUE(pauseAskedWhileStopped);
    engine().enterForeground();
    EXPECT_TRUE(engine().isAnimating());
}

} // namespace
