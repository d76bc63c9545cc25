#pragma once

#include "engine/Application.h"

/// The game's side of the application's life: it readies the engine at launch and follows the background.
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;
    bool onLaunched() override;
    /// Stops the frame loop and asks a running song to pause; the music itself plays on.
    void onEnterBackground() override;
    void onEnterForeground() override;
    engine::SurfaceFormat surfaceFormat() const override;
};
