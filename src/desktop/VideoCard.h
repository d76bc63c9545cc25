#pragma once

#include "ui/Component.h"

#include <functional>

namespace ui {
class ProgressBar;
class TextField;
} // namespace ui

namespace desktop {

/// What the desktop shows for a rewarded video: a card over a dimmed screen that says it stands in for an ad,
/// shows the seconds to the reward, and has a close button. It only shows; its host decides when the video ends.
class VideoCard : public ui::Component {
public:
    /// How long the stand-in video plays.
    static constexpr float seconds = 3;

    /// Covers a window of `window` design pixels; `onClose` runs when the player closes it.
    static engine::Ref<VideoCard> create(engine::Size window, std::function<void()> onClose);

    /// Shows that `left` seconds of the video remain.
    void showLeft(float left);

private:
    void build(engine::Size window);
    engine::Ref<ui::TextField> addText(ui::Component& card, const char* style, const std::string& text,
                                       engine::Rect box);

    std::function<void()> _onClose;
    ui::ProgressBar* _bar = nullptr;
    ui::TextField* _left = nullptr;
};

} // namespace desktop
