#pragma once

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/ProgressBar.h"
#include "ui/TextField.h"

/// The offer to go on with a run whose last life is lost, lying over the failed tile at the judge line. The very
/// first offer of an installation is free; every later one asks for a rewarded video before a 5 s countdown runs
/// out. It answers "change_relivegame" once, granted or refused, and shows the run's progress and stars meanwhile.
class FGUIReliveLayer : public ui::Component {
public:
    static constexpr float countdownSeconds = 5.0f;

    static engine::Ref<FGUIReliveLayer> create();

    /// Adds the packages and takes the free offer if it is still there.
    FGUIReliveLayer();
    ~FGUIReliveLayer() override;

    /// Builds and arms the offer; from now on the free offer is used up.
    void handleInit() override;

    void onClickReliveBtn(ui::Event& event);
    /// One frame of the countdown.
    void updateOne(float dt);

private:
    void placeButton();
    void showRunSummary();
    void setCaption();
    void startCountdown();
    void stopCountdown();
    void resumeOffer();
    /// The run goes on: the counter of hits starts again, for the first ten are perfect+ after a restart.
    void grant();
    void refuse();

    engine::Ref<ui::Component> _main;
    ui::Button* _reliveBtn = nullptr;
    ui::Component* _face = nullptr;
    ui::ProgressBar* _countdownBar = nullptr;
    ui::TextField* _caption = nullptr;
    ui::TextField* _number = nullptr;
    ui::Object* _decoration1 = nullptr;
    ui::Object* _decoration2 = nullptr;
    // Counted in double, so that a whole number of frames reaches each second exactly.
    double _remaining = countdownSeconds;
    int _shownNumber = 5;
    bool _free;
};
