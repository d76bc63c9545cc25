#pragma once

#include "ui/Component.h"
#include "ui/Tween.h"

#include "engine/Scheduler.h"

#include <functional>

/// A modal cover over the whole window: half-transparent black, taking every touch that reaches it, optionally with
/// a spinning wait icon and a time-out. It stays until its owner removes it, also after the time-out.
class FGUITouchLayer : public ui::Component {
public:
    using TimeOutCallBack = std::function<void(FGUITouchLayer*)>;

    /// A plain cover is (false, false); a wait is (true, true), with the spinner and a countdown of 5 s that starts
    /// at once.
    static engine::Ref<FGUITouchLayer> create(bool isLoad, bool isCountDown);

    FGUITouchLayer();
    /// Ends the countdown and every other timer of the layer: a blocker removed before its time-out never calls
    /// back.
    ~FGUITouchLayer() override;

    void handleInit() override;
    /// Stops the spinner.
    void onExit() override;

    virtual bool getIsLoad() const { return _isLoad; }
    virtual void setIsLoad(bool isLoad) { _isLoad = isLoad; }
    virtual bool getIsCountDown() const { return _isCountDown; }
    virtual void setIsCountDown(bool isCountDown) { _isCountDown = isCountDown; }

    /// Runs once, with the layer, when the countdown ends.
    void setTimeOutCallBack(TimeOutCallBack callback) { _timeOutCallBack = std::move(callback); }
    /// One frame of the countdown.
    void onProgressLoading(float dt);

private:
    void addCover(engine::Size window);
    void addSpinner(engine::Size window);

    bool _isLoad = false;
    bool _isCountDown = true;
    // Counted in double, so that the sum of a whole number of frames reaches exactly the 5 s it stands for.
    double _remaining = 5.0;
    TimeOutCallBack _timeOutCallBack;
    engine::Scheduler* _scheduler;
    engine::Ref<ui::Tween> _spin;
};
