#pragma once

#include "ui/Component.h"
#include "ui/ProgressBar.h"

/// The run's progress bar with its three stars, as the play field's head-up display and the relive offer show it:
/// the bar "n0", whose head "n3" sparkles, the star icons "n1" to "n3" and the controller "star".
class SongProgressPanel {
public:
    /// Finds the parts of `panel` and lights the head of the bar.
    explicit SongProgressPanel(ui::Component& panel);

    /// From 0 to 1.
    void setProgress(float fraction);
    /// With `celebrate`, the star just won pops.
    void setStars(int stars, bool celebrate);

private:
    ui::Component& _panel;
    ui::ProgressBar* _bar = nullptr;
};
