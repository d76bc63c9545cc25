#pragma once

#include "engine/Scene.h"

/// What a start shows until the game's data is loaded: the backdrop, the logo in a sparkle, and a word of welcome.
class SplashScene : public engine::Scene {
public:
    static engine::Ref<SplashScene> create();

    void onEnter() override;
};
