/*
 * Prepares the engine at launch and ties its frame loop to the application's move into and out of
 * the background. The launch goes from file decoding through the view and the design size to the
 * first scene, and that order matters because the scene relies on all of them.
 */
#include "game/core/GameApplication.h"

#include "game/core/DataDecode.h"
#include "game/core/GameConfig.h"
#include "game/core/Navigation.h"
#include "game/gameplay/RunNotifications.h"

#include "engine/Engine.h"

namespace {

/// The scrambling key of the resource build; only its low byte takes part.
constexpr int scrambleKey = VELMORA_SCRAMBLE_KEY;

} // namespace

GameApplication::~GameApplication() = default;

bool GameApplication::onLaunched() {
    engine::Engine& engine = engine::Engine::instance();
    engine::Files& files = engine.files();
    files.setDataDecodeFun(vok_DataDecodeFun);
    for (const char* extension : {"png", "jpg", "csv", "mc"})
        files.setEnableDataCrypto(extension, scrambleKey);

    // A view that exists already is kept, so this name and size apply only when none has been
    // made.
    if (!engine.hasView())
        engine.createView("g_VelmoraMusic", {432.00003f, 768});
    engine.setShowStatistics(false);
    engine.setFrameInterval(1.0f / 60);
    engine.setClearColour(engine::Colour::fromBytes(54, 59, 68, 255));

    // The design size has to be set before `getInstance`, which computes the scales from it on its
    // first use in a run. `adpativeScreen` then gives the result to the engine.
    GameConfig::setDesignDeviceSize({720, 1280});
    GameConfig::getInstance();
    GameConfig::adpativeScreen();

    navigation::openFirstScene();
    return true;
}

void GameApplication::onEnterBackground() {
    engine::Engine& engine = engine::Engine::instance();
    engine.stopAnimation();
    engine.notifications().post(notifyShowPauseLayer);
}

void GameApplication::onEnterForeground() {
    engine::Engine::instance().startAnimation();
}

engine::SurfaceFormat GameApplication::surfaceFormat() const {
    return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
}
