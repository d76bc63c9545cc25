#pragma once

#include "game/core/FGUIBaseScene.h"

#include "ui/Component.h"
#include "ui/Loader.h"
#include "ui/ProgressBar.h"
#include "ui/TextField.h"

#include <functional>
#include <vector>

/// The first scene: the loading screen. It runs the game's initialisation one step a tick while its bar fills,
/// waits for the network, then starts the tutorial song on the very first game and opens the home scene on every
/// later one.
class FGUILoadScene : public FGUIBaseScene {
public:
    FGUILoadScene();
    ~FGUILoadScene() override;

    void onExit() override;
    void continueInit() override;

    void onChangeNetWorkState(engine::Object* payload);
    void initStepsFunc();
    void updateProgress(float seconds);

private:
    void leave();

    engine::Ref<ui::Component> _view;
    ui::ProgressBar* _progressBar = nullptr;
    ui::TextField* _percentText = nullptr;
    ui::Component* _decoration = nullptr;
    engine::Ref<ui::Loader> _background;
    std::vector<std::function<void()>> _steps;
    bool _allStepsDone = false;
    size_t _nextStep = 0;
    float _progress = 0;
    bool _networkAvailable = true;
};
